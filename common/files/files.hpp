// The save layer: every output of the suite (drawings, the corner report, the conversion log)
// is written through replace and append_line.
//
// The save contract: after a save, the target holds either its old bytes or the complete new
// bytes, and the message box says which. A save that returns has written the complete new
// bytes and made them durable; a save that throws has left the old bytes (or no file, when
// there was none), except where its description says otherwise: the new bytes are in place
// but the folder could not be synced ("not yet safe on disk", thrown as not_yet_safe), a
// clean-up failed after the failure, or a save written in place (see replace) whose old bytes
// could not be put back.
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
// A symbolic link is followed only as the kernel would let this process follow it: with
// fs.protected_symlinks on, a link in a sticky folder that all may write to, made by neither
// this user nor the folder's owner (one planted by another user), is refused and the file it
// points to is left untouched.
//
// This file is Qt-free; the OS layer below it is POSIX, or Win32 under _WIN32.
#pragma once

#include "common/core/failures.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace suite::files {

// A save whose new bytes are in place (or whose line is in the log) but whose folder could
// not be synced: the entry may still be lost to a power cut.
struct not_yet_safe : file_error {
    using file_error::file_error;
};

// Replaces (or creates) the file at `path` with `bytes`.
//
// Atomic (a crash leaves the old bytes or the new ones, never a mix): a new file, and an
// existing one that a rename can replace without changing what it is. The new bytes go to a
// temporary file beside the target (on Linux one without a name, which can't outlive a crash,
// named only just before the rename), every write checked, synced, renamed over the target,
// and the folder synced; any failure removes the temporary file and leaves the target
// untouched. Where a rename won't replace an existing name (sshfs to a server without the
// posix-rename extension), the old file is moved aside ("<name>.sheet-tools-*.old"), the new
// one renamed in and the old one removed: the old bytes are whole at every moment, under
// their own name or, for the moment between the two renames, under the one beside it; where
// even that is refused, the old file keeps its name and bytes and the save fails. A temporary
// file has a name from the start where the file system has no unnamed files (every FUSE file
// system: FAT, exFAT and NTFS through FUSE, sshfs) and on Windows; it is hidden while written
// where the file system keeps a hidden mark (FAT, NTFS). Its name
// (".sheet-tools-<12>.partial") carries its writer's boot and process: the next save of any
// kind into the folder (a replace, an append, a save in place) removes one whose writer is
// known to be gone (same boot, same process namespace, the process ended), and any one
// untouched for an hour (a writer on another machine of a network share, or before a
// restart); it never removes one of a save still running. An old file moved aside is removed
// once its writer is known to be gone, or gets its name back when that writer died before the
// new one took the name.
// A symbolic link stays a link: the file it points to is replaced, its temporary file made
// beside that file. The new file is given the old one's owner, group, permission bits and
// extended attributes. An existing target that the user can't write is refused, as a
// read-only mark is meant to protect it; so is one without any write permission bit (chmod
// a-w, FAT's and NTFS's read-only attribute) even where the system would let this process
// write it (root, or sshfs without default_permissions, which leaves the check to the server).
//
// What a file system can't keep is not kept, and can't be noticed from here: FAT and exFAT
// have no owner, permission bits or extended attributes (every file shows the mount's); sshfs
// reports one name per file, so a hard-linked drawing on sshfs is replaced by a rename and its
// other names keep the old bytes; davfs2 sends a synced file to its server after a delay of
// its own, so a save it reports durable can still be lost with the machine.
//
// Written in place, not atomic (a crash in the middle tears the file), wherever a rename
// would change the file or can't be made, so that its owner keeps it:
// - the file has other names (hard links), which a rename would leave with the old bytes;
// - the new file can't be given the old one's owner, group or permission bits (a colleague's
//   save of a file in a group folder: only root may give a file away);
// - the folder takes no new entries (no write permission, or immutable) or, under the
//   kernel's rule for sticky folders, refuses the rename over a file that belongs to neither
//   this user nor the folder's owner, but the file itself is writable; the complete, synced
//   temporary file is removed only once the overwrite is synced too.
// On Windows only the first and third apply (Windows has no sticky folders). In place, the
// file is held under the same exclusive lock as the log, so that two such saves at once can't
// mix their bytes; all its old bytes are read first; the file is grown to its new length (a
// full disk or a size limit shows here, and the growth is cut off again), then overwritten,
// cut to the new length and synced. A failure after that writes every old byte back; if even
// that fails, the description says that the file is incomplete.
void replace(const std::string& path, std::string_view bytes);

// Appends one whole line to the log at `path`, creating it when missing. The log is held
// under an exclusive lock (flock, or LockFileEx) from before the write until after the sync or
// the cut-back, so that several programs appending to one log never interleave within a line:
// a line that can't be written whole (a full disk, a size limit) is cut off again, back to the
// log's end before it, which under the lock is nobody else's line, and the failure is reported.
// Every byte already in the log is kept, but for one case: a last line whose pages a crash
// lost (it holds runs of NUL bytes that end where a disk block or the log ends) holds a write
// of this layer's that was never reported saved, and under the lock that write is cut off
// from its first NUL byte on. A log whose last line has no line end (text the user added and
// saved without a final line end, as Notepad does, the start of a line that a kill or a crash
// broke off) is kept as it is, and the new line gets the platform's line end (CR LF on
// Windows, LF elsewhere) in front, so that every line reported saved is a line of its own; so
// does a log that can't be cut, such as an append-only file. A new log's entry is synced
// in the folder where it was made, the folder of the file a link leads to.
void append_line(const std::string& path, std::string_view line);

// Whether something is at `path` (links followed), retrying interrupted calls. A path that
// can't be examined, or that the platform can't name a file by, counts as missing.
bool exists(const std::string& path);

// Whether `path` names a folder (links followed); as exists, a path that can't be examined
// is none.
bool is_folder(const std::string& path);

// The outputs of one run, saved in order. A save whose new bytes are in place but whose
// folder could not be synced doesn't stop the ones after it: they are written too, and
// finish() then throws that failure (the first one's). Any other failure is thrown at once,
// so that an output after a failed one keeps its old bytes and the box names the failed one.
class output_set {
  public:
    void replace(const std::string& path, std::string_view bytes);
    void finish();

  private:
    std::optional<not_yet_safe> unsynced_;
};

} // namespace suite::files
