// The OS layer of the save layer for POSIX systems (Linux first: O_TMPFILE, flock).
#include "common/files/os.hpp"

#include "common/core/path_rules.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace suite::files::os {
namespace {

// Runs a call until an interruption no longer breaks it off; its result, with errno set.
template <class call_type> auto retried(call_type call) {
    auto outcome = call();
    while (outcome < 0 && errno == EINTR) {
        outcome = call();
    }
    return outcome;
}

error last_error() {
    return errno == 0 ? EIO : errno;
}

const char* folder_or_here(const std::string& folder) {
    return folder.empty() ? "." : folder.c_str();
}

// The type of the open file checked once more (the path may have changed since it was
// examined), then O_NONBLOCK, which kept a pipe from blocking the open, taken off again.
error check_opened(const file_handle& file) {
    struct stat info{};
    if (retried([&] { return ::fstat(file.native(), &info); }) != 0) {
        return last_error();
    }
    if (!S_ISREG(info.st_mode)) {
        return wrong_type;
    }
    const int flags = retried([&] { return ::fcntl(file.native(), F_GETFL); });
    if (flags < 0 ||
        retried([&] { return ::fcntl(file.native(), F_SETFL, flags & ~O_NONBLOCK); }) < 0) {
        return last_error();
    }
    return 0;
}

result<file_handle> open_checked(const std::string& path, int flags, mode_t mode = 0) {
    file_handle file(retried([&] { return ::open(path.c_str(), flags, mode); }));
    if (!file.is_open()) {
        return {{}, last_error()};
    }
    if (const error code = check_opened(file)) {
        return {{}, code};
    }
    return {std::move(file), 0};
}

void copy_attributes(int file, const std::string& original) {
    const ssize_t length = retried([&] { return ::listxattr(original.c_str(), nullptr, 0); });
    if (length <= 0) {
        return;
    }
    std::string names(static_cast<std::size_t>(length), '\0');
    if (retried([&] { return ::listxattr(original.c_str(), names.data(), names.size()); }) !=
        length) {
        return;
    }
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t size =
            retried([&] { return ::getxattr(original.c_str(), name, nullptr, 0); });
        std::string value(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
        if (size < 0 || retried([&] {
                            return ::getxattr(original.c_str(), name, value.data(), value.size());
                        }) != size) {
            continue;
        }
        retried([&] { return ::fsetxattr(file, name, value.data(), value.size(), 0); });
    }
}

} // namespace

error file_handle::close() {
    if (!is_open()) {
        return 0;
    }
    // Not retried: after an interrupted close on Linux the descriptor is already released,
    // and a second close could close a descriptor that another thread has just opened.
    return ::close(release()) == 0 ? 0 : last_error();
}

std::string error_text(error code) {
    return std::strerror(code);
}

bool is_missing(error code) {
    return code == ENOENT;
}

bool is_denied(error code) {
    return code == EACCES || code == EPERM;
}

bool is_taken(error code) {
    return code == EEXIST;
}

result<file_facts> examine(const std::string& path) {
    struct stat info{};
    if (retried([&] { return ::stat(path.c_str(), &info); }) != 0) {
        return {{}, errno == ENOENT ? 0 : last_error()};
    }
    file_facts facts;
    facts.exists = true;
    facts.regular = S_ISREG(info.st_mode);
    facts.folder = S_ISDIR(info.st_mode);
    facts.links = static_cast<std::uint64_t>(info.st_nlink);
    if (retried([&] { return ::access(path.c_str(), W_OK); }) != 0) {
        facts.denied = last_error();
    } else if (facts.regular && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        // Marked read-only for everyone: a mark the user set (chmod a-w, or the read-only
        // attribute of FAT and NTFS), which access() does not report for root, nor on a
        // network file system that leaves permissions to its server (sshfs by default).
        facts.denied = read_only;
    }
    return {facts, 0};
}

// Whether the kernel refuses to follow links that others planted in shared folders
// (fs.protected_symlinks); where the setting can't be read, Linux's default, on.
bool kernel_protects_links() {
    const file_handle setting(
        retried([] { return ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC); }));
    char value = '1';
    if (setting.is_open()) {
        retried([&] { return ::read(setting.native(), &value, 1); });
    }
    return value != '0';
}

// The kernel's rule for following the link `link` (whose facts are `info`): in a folder that
// is both sticky and writable by all, only a link made by this user or by the folder's owner
// is followed.
bool may_follow(const std::string& link, const struct stat& info) {
    if (info.st_uid == ::geteuid() || !kernel_protects_links()) {
        return true;
    }
    struct stat folder{};
    if (retried([&] { return ::stat(folder_or_here(folder_part(link)), &folder); }) != 0) {
        return true; // the kernel's own lookup then decides
    }
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || folder.st_uid == info.st_uid;
}

// A link to a missing file leads to the path where that file would be made, as a link's
// target is created there. The layer follows links itself, so that a link stays a link;
// it follows them only as the kernel would.
result<std::string> resolve_link(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info{};
        if (retried([&] { return ::lstat(current.c_str(), &info); }) != 0 ||
            !S_ISLNK(info.st_mode)) {
            return {current, 0};
        }
        if (!may_follow(current, info)) {
            return {current, link_not_followed};
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) {
            return {current, 0};
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/') {
            const std::string folder = folder_part(current);
            target = folder.empty() ? target : join_path(folder, target);
        }
        current = target;
    }
    return {current, 0};
}

result<file_handle> create_unnamed(const std::string& folder) {
#ifdef O_TMPFILE
    file_handle file(retried(
        [&] { return ::open(folder_or_here(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }));
    if (file.is_open()) {
        return {std::move(file), 0};
    }
    // A file system without unnamed files says so in one of several ways.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        return {{}, no_unnamed_files};
    }
    return {{}, last_error()};
#else
    (void)folder;
    return {{}, no_unnamed_files};
#endif
}

error name_unnamed(const file_handle& file, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.native());
    if (retried([&] {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        }) == 0) {
        return 0;
    }
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) {
        return last_error();
    }
    // Without /proc the descriptor itself is linked, which needs the right to do so.
    return retried([&] {
               return ::linkat(file.native(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
           }) == 0
               ? 0
               : last_error();
}

result<file_handle> create_new(const std::string& path) {
    file_handle file(retried([&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }));
    if (!file.is_open()) {
        return {{}, last_error()};
    }
    return {std::move(file), 0};
}

// Owner first, as a change of owner clears the set-user-ID and set-group-ID bits that the
// mode then puts back. A user who may not give the file away may still give it the group,
// when they are in it.
result<bool> copy_metadata(const file_handle& file, const std::string& original) {
    struct stat info{};
    if (retried([&] { return ::stat(original.c_str(), &info); }) != 0) {
        return {false, last_error()};
    }
    struct stat made{};
    if (retried([&] { return ::fstat(file.native(), &made); }) != 0) {
        return {false, last_error()};
    }
    if (made.st_uid != info.st_uid || made.st_gid != info.st_gid) {
        if (retried([&] { return ::fchown(file.native(), info.st_uid, info.st_gid); }) != 0 &&
            made.st_gid != info.st_gid) {
            retried([&] { return ::fchown(file.native(), static_cast<uid_t>(-1), info.st_gid); });
        }
    }
    retried([&] { return ::fchmod(file.native(), info.st_mode & 07777); });
    copy_attributes(file.native(), original);
    if (retried([&] { return ::fstat(file.native(), &made); }) != 0) {
        return {false, last_error()};
    }
    return {made.st_uid == info.st_uid && made.st_gid == info.st_gid &&
                (made.st_mode & 07777) == (info.st_mode & 07777),
            0};
}

result<file_handle> open_existing(const std::string& path, bool for_reading) {
    const int access = for_reading ? O_RDWR : O_WRONLY;
    return open_checked(path, access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

result<file_handle> open_for_appending(const std::string& path, bool for_reading) {
    const int access = for_reading ? O_RDWR : O_WRONLY;
    return open_checked(path, access | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
}

error lock_exclusive(const file_handle& file) {
    return retried([&] { return ::flock(file.native(), LOCK_EX); }) == 0 ? 0 : last_error();
}

result<std::uint64_t> end_offset(const file_handle& file) {
    struct stat info{};
    if (retried([&] { return ::fstat(file.native(), &info); }) != 0) {
        return {0, last_error()};
    }
    return {static_cast<std::uint64_t>(info.st_size), 0};
}

// A write that stops short (a full disk, a size limit) is continued; the error that ends it
// (ENOSPC, EFBIG, EIO) is returned. On a file opened for appending the offset is ignored and
// every piece goes to the end, which is where the caller, holding the lock, wants it.
error write_at(const file_handle& file, std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = retried([&] {
            return ::pwrite(file.native(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        });
        if (written < 0) {
            return last_error();
        }
        if (written == 0) {
            return ENOSPC;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return 0;
}

error read_at(const file_handle& file, std::uint64_t offset, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = retried([&] {
            return ::pread(file.native(), bytes.data() + done, bytes.size() - done,
                           static_cast<off_t>(offset + done));
        });
        if (got < 0) {
            return last_error();
        }
        if (got == 0) {
            bytes.resize(done);
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

error set_size(const file_handle& file, std::uint64_t size) {
    return retried([&] { return ::ftruncate(file.native(), static_cast<off_t>(size)); }) == 0
               ? 0
               : last_error();
}

error sync(const file_handle& file) {
    return retried([&] { return ::fsync(file.native()); }) == 0 ? 0 : last_error();
}

error rename_over(const std::string& from, const std::string& to) {
    return retried([&] { return ::rename(from.c_str(), to.c_str()); }) == 0 ? 0 : last_error();
}

bool sticky_protected(const std::string& path) {
    struct stat file{};
    struct stat folder{};
    if (retried([&] { return ::stat(path.c_str(), &file); }) != 0 ||
        retried([&] { return ::stat(folder_or_here(folder_part(path)), &folder); }) != 0) {
        return false;
    }
    const uid_t self = ::geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && self != 0 && file.st_uid != self &&
           file.st_uid != folder.st_uid;
}

error remove(const std::string& path) {
    return retried([&] { return ::unlink(path.c_str()); }) == 0 ? 0 : last_error();
}

error sync_folder(const std::string& folder) {
    const file_handle handle(retried(
        [&] { return ::open(folder_or_here(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!handle.is_open()) {
        return last_error();
    }
    return sync(handle);
}

namespace {

// NTFS's attributes as ntfs-3g shows them, big-endian; the hidden one.
constexpr char ntfs_attributes[] = "system.ntfs_attrib_be";
constexpr std::uint32_t ntfs_hidden = 0x2;

// The file's hidden mark: 1, 0, or -1 where the file system keeps none (FAT's through the
// kernel's ioctl, NTFS's through ntfs-3g's attribute).
int hidden_mark(int file) {
    std::uint32_t attributes = 0;
    if (::ioctl(file, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0) {
        return (attributes & ATTR_HIDDEN) != 0 ? 1 : 0;
    }
    unsigned char bytes[4] = {};
    if (::fgetxattr(file, ntfs_attributes, bytes, sizeof bytes) == sizeof bytes) {
        return (bytes[3] & ntfs_hidden) != 0 ? 1 : 0;
    }
    return -1;
}

void mark_hidden(int file, bool hidden) {
    std::uint32_t attributes = 0;
    if (::ioctl(file, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0) {
        attributes = hidden ? attributes | ATTR_HIDDEN : attributes & ~std::uint32_t{ATTR_HIDDEN};
        retried([&] { return ::ioctl(file, FAT_IOCTL_SET_ATTRIBUTES, &attributes); });
        return;
    }
    unsigned char bytes[4] = {};
    if (::fgetxattr(file, ntfs_attributes, bytes, sizeof bytes) == sizeof bytes) {
        bytes[3] =
            static_cast<unsigned char>(hidden ? bytes[3] | ntfs_hidden : bytes[3] & ~ntfs_hidden);
        ::fsetxattr(file, ntfs_attributes, bytes, sizeof bytes, 0);
    }
}

} // namespace

void set_hidden(const file_handle& file, bool hidden) {
    mark_hidden(file.native(), hidden);
}

bool show_as(const file_handle& file, const std::string& original) {
    const int mark = hidden_mark(file.native());
    if (mark < 0) {
        return false;
    }
    const file_handle old(retried(
        [&] { return ::open(original.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC); }));
    const bool hidden = old.is_open() && hidden_mark(old.native()) == 1;
    if ((mark == 1) == hidden) {
        return false;
    }
    mark_hidden(file.native(), hidden);
    return true;
}

// The kernel's boot id with the process namespace: a process id means something only within
// both.
std::uint64_t boot_identity() {
    std::string identity(64, '\0');
    const file_handle boot(
        retried([] { return ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC); }));
    const ssize_t length =
        boot.is_open() ? retried([&] { return ::read(boot.native(), identity.data(), 36); }) : -1;
    if (length < 32) {
        return 0;
    }
    identity.resize(static_cast<std::size_t>(length));
    std::string space(64, '\0');
    const ssize_t named = ::readlink("/proc/self/ns/pid", space.data(), space.size());
    if (named <= 0) {
        return 0;
    }
    identity.append(space, 0, static_cast<std::size_t>(named));
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char letter : identity) {
        hash = (hash ^ static_cast<unsigned char>(letter)) * 1099511628211ull;
    }
    return hash == 0 ? 1 : hash;
}

std::uint64_t process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

bool process_gone(std::uint64_t id) {
    if (id == 0 || id > static_cast<std::uint64_t>(INT_MAX)) {
        return false;
    }
    return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

std::vector<std::string> list_folder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder_or_here(folder));
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

double age_seconds(const std::string& path) {
    struct stat info{};
    if (retried([&] { return ::lstat(path.c_str(), &info); }) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return std::difftime(std::time(nullptr), info.st_mtime);
}

} // namespace suite::files::os
