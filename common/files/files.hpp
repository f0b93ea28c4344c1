// The one save path of the suite, below Qt: every output (drawings, the corner report, the
// conversion log) is written through these two functions.
//
// The save contract: after a save, the target holds either its old bytes or the complete new
// bytes, and the message box says which. A save that returns has written the complete new
// bytes and synced them; a save that throws has left the old bytes (or no file, when there
// was none), except in the one case described at replace.
//
// Both functions take the path as UTF-8, exactly as the user gave it, and throw file_error
// whose description is the system's description, or the reason the path was refused, followed
// by the path once: "No space left on device: '/maps/plan.dxf'". Nothing is written before the
// path is checked: a path that holds a character the platform can't put in a file name (a
// NUL; on Windows also control characters and < > : " | ? *) is refused, and so is a target
// that exists and is not a regular file (a pipe, a device, a socket, a folder). Such a
// target is never opened, so a pipe without a reader can't block the program.
//
// This file is Qt-free; the platform calls are POSIX, or Win32 under _WIN32.
#pragma once

#include <string>
#include <string_view>

namespace suite::files {

// Replaces (or creates) the file at `path` with `bytes`: writes a temporary file beside the
// target, checks every write, syncs, and renames it over the target; any failure removes the
// temporary file and leaves the target untouched. A symbolic link stays a link: the file it
// points to is replaced, its temporary file made beside that file. The replaced file keeps its
// permission bits. An existing target that the user can't write is refused, as a read-only
// mark is meant to protect it.
//
// When the folder takes no new entries (a folder without write permission, or an immutable
// one) but the existing file itself is writable, the file is written in place, the only case
// where the replacement can't be atomic: the file is first grown to its new length (a full
// disk or a size limit shows here, and the growth is cut off again, old bytes kept), then
// overwritten and cut to the new length, then synced. A failure during the overwrite, which
// would need an I/O error at that point, writes the old bytes back; if even that fails, the
// description says that the file is incomplete.
void replace(const std::string& path, std::string_view bytes);

// Appends `bytes` (one whole line) to the file at `path`, creating it when missing, in one
// write to a file opened for appending, so that several processes appending to one log never
// interleave within a line. A line that can't be written whole (a full disk, a size limit) is
// cut off again: the file gets back the length it had before the attempt, and the failure is
// reported.
void append_line(const std::string& path, std::string_view bytes);

} // namespace suite::files
