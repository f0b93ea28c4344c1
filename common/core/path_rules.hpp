// Folder part of a path, joining a folder with a file name, and why a path can't name a file,
// by the rules of a platform. Pure: both rule sets work on any platform; the programs use the
// one they were built for.
#pragma once

#include <string>
#include <string_view>

namespace suite {

enum class path_style { posix, windows };

#ifdef _WIN32
inline constexpr path_style native_path_style = path_style::windows;
#else
inline constexpr path_style native_path_style = path_style::posix;
#endif

// Everything before the last separator ('/', and '\' on Windows), with separators at its end
// removed except the one that makes a root folder ("/x" gives "/", "C:/x" gives "C:/").
// On Windows a bare drive prefix is a folder part ("C:x" gives "C:"). Empty when the path has
// neither a separator nor a drive prefix.
std::string folder_part(std::string_view path, path_style style = native_path_style);

// folder + the platform's separator + name; no separator when folder is empty, already ends
// with a separator, or (on Windows) is a bare drive prefix.
std::string join_path(std::string_view folder, std::string_view name,
                      path_style style = native_path_style);

// Why a file can't be named by `path` (UTF-8) on the platform, or empty when it can. Refused
// everywhere: a NUL anywhere. On Windows also:
// - the control characters 1 to 31 and < > : " | ? * outside the drive prefix ("C:", or
//   "\\?\C:" in the long form; "\\?\" itself is allowed at the start);
// - a file or folder named like a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in
//   any case, with any extension: "con.dxf", "Lpt1.tar.gz"), which would open the device;
// - a file or folder name ending in a dot or a space, which Windows drops from the name.
// The text describes the failure, "Invalid character in the path" for the characters.
// A path that fails is refused before anything is opened.
std::string path_refusal(std::string_view path, path_style style = native_path_style);

// The form of a full Windows path that the Win32 calls take whatever its length, the
// extended-length form: "C:\maps\x.dxf" gives "\\?\C:\maps\x.dxf", "\\server\share\x.dxf"
// gives "\\?\UNC\server\share\x.dxf" (a bare share gets the separator of its root folder,
// as C:\ has). The path must be absolute and normal, backslashes only and no "." or ".."
// names (what GetFullPathNameW gives), since the system cleans no name of this form up. A
// path in this form or the device form ("\\.\") already, or one without a drive or share,
// is given back as it is.
std::string extended_form(std::string_view full_path);

// The usual form of a path that extended_form or the system gave in the extended form:
// "\\?\C:\x" gives "C:\x", "\\?\UNC\server\share\x" gives "\\server\share\x". Any other
// path is given back as it is.
std::string usual_form(std::string_view path);

// `path` taken as the system takes it when `base`, an absolute folder, is the current one: a
// path without a folder or with a relative one ("x.dxf", "maps/x.dxf", "../x.dxf") lies in
// base; on Windows one rooted without a drive ("\x.dxf") on base's drive or share, and one
// relative to base's drive ("C:x.dxf" where base is on C:) in base as well. An absolute path,
// an empty one, and (on Windows) one relative to another drive, whose current folder only the
// system knows, are given back as they are.
std::string resolved_in(std::string_view path, std::string_view base,
                        path_style style = native_path_style);

} // namespace suite
