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

} // namespace suite
