// The OS layer under the save layer (files.cpp): a move-only file handle and the few calls the
// replace and append algorithms are built from, written once for POSIX (os_posix.cpp) and
// once for Win32 (os_windows.cpp). A call that can fail returns the platform's error code
// (errno, or GetLastError()), 0 on success; the algorithm turns a code into a message once.
// Calls that an interruption can break off are retried here, so EINTR never reaches the
// algorithm. Internal to common/files/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suite::files::os {

#ifdef _WIN32
using error = unsigned long; // DWORD
using native_handle = void*; // HANDLE
#else
using error = int;
using native_handle = int;
#endif

// Codes of this layer's own, outside the platform's range.
inline constexpr error wrong_type = static_cast<error>(-2); // not a regular file
inline constexpr error no_unnamed_files = static_cast<error>(-3);
// A link in a shared folder that the kernel would not let this process follow.
inline constexpr error link_not_followed = static_cast<error>(-4);
// A file marked read-only (the read-only attribute on Windows), which the user must clear first.
inline constexpr error read_only = static_cast<error>(-5);

// An open file, closed when the handle goes; move-only.
class file_handle {
  public:
    file_handle() = default;
    explicit file_handle(native_handle native) : native_(native) {}
    file_handle(file_handle&& other) noexcept : native_(other.release()) {}
    file_handle& operator=(file_handle&& other) noexcept {
        if (this != &other) {
            close();
            native_ = other.release();
        }
        return *this;
    }
    file_handle(const file_handle&) = delete;
    file_handle& operator=(const file_handle&) = delete;
    ~file_handle() { close(); }

    bool is_open() const { return native_ != invalid(); }
    native_handle native() const { return native_; }
    // Closes the file now. The result is returned but the file is closed whatever it says:
    // a failed close is never retried (on Linux the descriptor is gone either way).
    error close();

  private:
    native_handle release() {
        const native_handle held = native_;
        native_ = invalid();
        return held;
    }
    static native_handle invalid() {
#ifdef _WIN32
        return reinterpret_cast<native_handle>(-1); // INVALID_HANDLE_VALUE
#else
        return -1;
#endif
    }
    native_handle native_ = invalid();
};

// A call's error together with what it made when it succeeded.
template <class value_type> struct result {
    value_type value{};
    error code = 0;
};

// What a path names, links followed.
struct file_facts {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    error denied = 0;        // why the file may not be written, or 0
    std::uint64_t links = 1; // the names the file has (hard links)
};

std::string error_text(error code);
bool is_missing(error code);
// The access asked for is refused (no permission, or immutable).
bool is_denied(error code);
// The folder refuses a new entry: a denial, where the access asked for is a new name in it.
inline bool is_refused_entry(error code) {
    return is_denied(code);
}
bool is_taken(error code);

// What the path names, following links, without opening it for reading or writing.
result<file_facts> examine(const std::string& path);
// The file a link leads to (through any chain of links), or `path` itself. A link that the
// kernel would refuse to follow for this process (fs.protected_symlinks: a link in a sticky,
// world-writable folder, made by neither this user nor the folder's owner) gives
// link_not_followed.
result<std::string> resolve_link(const std::string& path);

// A new file with no name in `folder` that vanishes with the process unless it is named
// (POSIX O_TMPFILE); no_unnamed_files where the platform or the file system has none.
result<file_handle> create_unnamed(const std::string& folder);
// Gives an unnamed file the name `path`, which must not exist yet.
error name_unnamed(const file_handle& file, const std::string& path);
// A new file at `path`, which must not exist yet.
result<file_handle> create_new(const std::string& path);
// Gives `file` what it may of the file at `original`: owner, group, permission bits, extended
// attributes (ACLs among them). Where the process may not set one of them, it is left out;
// the value says whether the new file now has the original's owner, group and permission
// bits, which a rename over the original must keep.
result<bool> copy_metadata(const file_handle& file, const std::string& original);

// An existing regular file opened for writing, and for reading as well when `for_reading`;
// anything else gives wrong_type, and a pipe is never waited on.
result<file_handle> open_existing(const std::string& path, bool for_reading);
// The file at `path` opened for appending, and for reading as well when `for_reading`,
// created when missing; wrong_type unless it is a regular file, and a pipe is never waited on.
result<file_handle> open_for_appending(const std::string& path, bool for_reading);
// Waits for the one exclusive lock on the file; it lasts until the handle closes.
error lock_exclusive(const file_handle& file);
result<std::uint64_t> end_offset(const file_handle& file);

// Writes all of `bytes` at `offset`, continuing short writes.
error write_at(const file_handle& file, std::uint64_t offset, std::string_view bytes);
// Reads up to bytes.size() bytes at `offset`; `bytes` is cut to what was there.
error read_at(const file_handle& file, std::uint64_t offset, std::string& bytes);
error set_size(const file_handle& file, std::uint64_t size);
error sync(const file_handle& file);

error rename_over(const std::string& from, const std::string& to);
// Whether the kernel's rule for sticky folders keeps this process from renaming over the file
// at `path` or removing it: the folder is sticky and the file belongs to neither this user nor
// the folder's owner. Never so on Windows.
bool sticky_protected(const std::string& path);
error remove(const std::string& path);
// Makes the entries just made or renamed in `folder` durable where the platform needs that.
error sync_folder(const std::string& folder);

// Marks the file hidden, or not, where the file system keeps such a mark (FAT's and NTFS's
// attribute); nothing elsewhere.
void set_hidden(const file_handle& file, bool hidden);
// Gives the file the hidden mark the file at `original` has, none when there is none; whether
// that changed the file (never where the file system keeps no such mark).
bool show_as(const file_handle& file, const std::string& original);

// What tells this boot of this machine (and, on Linux, its process namespace) from every other
// one, 0 when that can't be told; and this process's id.
std::uint64_t boot_identity();
std::uint64_t process_id();
// Whether the process `id` of this boot has ended.
bool process_gone(std::uint64_t id);

// The names of the files in `folder`; empty when it can't be read.
std::vector<std::string> list_folder(const std::string& folder);
// Seconds since the file at `path` last changed; negative when that can't be told.
double age_seconds(const std::string& path);

} // namespace suite::files::os
