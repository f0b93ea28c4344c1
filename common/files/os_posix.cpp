// The platform layer of the save path for POSIX systems.
#include "common/files/files.hpp"
#include "common/files/os.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {
namespace platform {

std::string error_text(error_code code) {
    return code == wrong_type ? not_regular : std::strerror(code);
}

bool is_missing(error_code code) {
    return code == ENOENT;
}

bool is_refused_entry(error_code code) {
    return code == EACCES || code == EPERM;
}

bool is_taken(error_code code) {
    return code == EEXIST;
}

error_code examine(const std::string& path, file_facts& facts) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    facts.exists = true;
    facts.regular = S_ISREG(info.st_mode);
    facts.folder = S_ISDIR(info.st_mode);
    facts.denied = ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
    facts.size = static_cast<std::uint64_t>(info.st_size);
    facts.mode = info.st_mode & 07777;
    return 0;
}

// The file a symbolic link leads to, through any chain of links; a link to a missing file
// leads to the path where that file would be made, as a link's target is created there.
std::string resolve_link(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) {
            return current;
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/') {
            const std::string folder = folder_part(current);
            target = folder.empty() ? target : join_path(folder, target);
        }
        current = target;
    }
    return current;
}

error_code create_new(const std::string& path, const file_facts& replaced, handle& file) {
    const mode_t mode = replaced.exists ? static_cast<mode_t>(replaced.mode) : 0666;
    file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (file < 0) {
        return errno;
    }
    // The replaced file's permission bits, which the process's umask may have narrowed.
    if (replaced.exists && ::fchmod(file, static_cast<mode_t>(replaced.mode)) != 0) {
        const error_code code = errno;
        ::close(file);
        file = -1;
        ::unlink(path.c_str());
        return code;
    }
    return 0;
}

error_code open_existing(const std::string& path, bool for_reading, handle& file) {
    // O_NONBLOCK: should the path have become a pipe since it was examined, opening it must
    // not wait for a reader; the type is checked once more on the open file.
    const int access = for_reading ? O_RDWR : O_WRONLY;
    file = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return errno;
    }
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(file);
        file = -1;
        return wrong_type;
    }
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return 0;
}

// Writes all of `bytes` at `offset`, checking every write: a short write is continued, and
// the error that ends it (ENOSPC, EFBIG, EIO) is returned.
error_code write_at(handle file, std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return 0;
}

error_code read_at(handle file, std::uint64_t offset, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(file, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            bytes.resize(done);
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

error_code set_size(handle file, std::uint64_t size) {
    return ::ftruncate(file, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

error_code sync(handle file) {
    return ::fsync(file) == 0 ? 0 : errno;
}

error_code close_file(handle& file) {
    const int result = ::close(file);
    file = -1;
    return result == 0 ? 0 : errno;
}

void remove_file(const std::string& path) {
    ::unlink(path.c_str());
}

error_code rename_over(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Makes the rename itself durable; a folder that can't be synced changes nothing about the
// file's bytes, so a failure here is not reported.
void sync_folder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace platform

using namespace platform;

void files::append_line(const std::string& path, std::string_view bytes) {
    usable_target(path, path);
    // O_NONBLOCK: a pipe made since the check must not make the open wait for a reader (it
    // fails with ENXIO instead, or opens and is refused below).
    int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (file < 0) {
        fail(error_text(errno), path);
    }
    file_guard guard(file);
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        fail(not_regular, path);
    }
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);

    // One write; the kernel puts it at the end of the file in one piece.
    ssize_t written = -1;
    do {
        written = ::write(file, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    error_code code = written < 0 ? errno : 0;
    std::uint64_t start = 0; // where this line began, known once something was written
    if (written > 0) {
        const off_t end = ::lseek(file, 0, SEEK_CUR);
        start = static_cast<std::uint64_t>(end - written);
    }
    if (written >= 0 && static_cast<std::size_t>(written) < bytes.size()) {
        // A short write: the disk is full or a size limit was reached. Writing the rest tells
        // which, and the partial line is then cut off (should the rest go in after all, the
        // line is whole).
        code = write_at(file, start + static_cast<std::uint64_t>(written),
                        bytes.substr(static_cast<std::size_t>(written)));
    }
    if (code == 0) {
        code = sync(file);
    }
    if (code != 0) {
        if (written > 0) {
            // Back to the length before this line (another process's line appended after a
            // partial one, at a full disk, would go with it).
            set_size(file, start);
        }
        fail(error_text(code), path);
    }
    if (const error_code closed = close_file(file)) {
        fail(error_text(closed), path);
    }
}

} // namespace suite
