// The save layer: every output of the suite (drawings, the corner report, the conversion log)
// is written through these two functions.
//
// The save contract: after a save, the target holds either its old bytes or the complete new
// bytes, and the message box says which. A save that returns has written the complete new
// bytes and made them durable; a save that throws has left the old bytes (or no file, when
// there was none), except where its description says otherwise: the new bytes are in place
// but the folder could not be synced ("not yet safe on disk"), a clean-up failed after the
// failure, or the one case described at replace.
//
// Both functions take the path as UTF-8, exactly as the user gave it, and throw file_error
// whose description is the system's description, or the reason the path was refused, followed
// by the path once: "No space left on device: '/maps/plan.dxf'". Nothing is written before the
// path is checked: a path the platform can't name a file by (see path_refusal) is refused, and
// so is a target that exists and is not a regular file (a pipe, a device, a socket, a folder).
// Such a target is never opened, so a pipe without a reader can't block the program.
// Interrupted system calls are retried; a step that fails after the data is durable (a close)
// does not turn the save into a failure.
//
// This file is Qt-free; the OS layer below it is POSIX, or Win32 under _WIN32.
#pragma once

#include <string>
#include <string_view>

namespace suite::files {

// Replaces (or creates) the file at `path` with `bytes`: writes a temporary file beside the
// target (on Linux one without a name, which can't outlive a crash, named only just before
// the rename), checks every write, syncs, renames it over the target and syncs the folder; any
// failure removes the temporary file and leaves the target untouched. Temporary files that a
// crash left in the folder (named ".sheet-tools-*.partial", and untouched for an hour) are
// removed when the next save into that folder begins. A symbolic link stays a link: the file
// it points to is replaced, its temporary file made beside that file. The replaced file keeps
// what the process may give it of the old one: permission bits, owner, extended attributes.
// An existing target that the user can't write is refused, as a read-only mark is meant to
// protect it.
//
// When the folder takes no new entries (a folder without write permission, or an immutable
// one) but the existing file itself is writable, the file is written in place, the only case
// where the replacement can't be atomic (a crash in the middle tears it): all its old bytes
// are read first; the file is grown to its new length (a full disk or a size limit shows
// here, and the growth is cut off again), then overwritten, cut to the new length and synced.
// A failure after that writes every old byte back; if even that fails, the description says
// that the file is incomplete.
void replace(const std::string& path, std::string_view bytes);

// Appends one whole line to the log at `path`, creating it when missing. The log is held
// under an exclusive lock (flock, or LockFileEx) from before the write until after the sync or
// the cut-back, so that several programs appending to one log never interleave within a line:
// a line that can't be written whole (a full disk, a size limit) is cut off again, back to the
// log's end before it, which under the lock is nobody else's line, and the failure is reported.
void append_line(const std::string& path, std::string_view line);

} // namespace suite::files
