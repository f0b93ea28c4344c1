#include "common/file_io.hpp"

#include "common/core/failures.hpp"
#include "common/core/path_rules.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace suite {
namespace {

const char* const not_regular = "Not a regular file";

[[noreturn]] void fail(const std::string& description, const std::string& path) {
    throw file_error(description + ": '" + path + "'");
}

void check_nameable(const std::string& path) {
    if (!is_nameable_path(path)) {
        fail("Invalid character in the path", path);
    }
}

// A short random name part for temporary files.
std::string random_suffix() {
    static std::mt19937 generator{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += alphabet[pick(generator)];
    }
    return suffix;
}

// ---------------------------------------------------------------------------------------
// The platform layer: a handle, an error code, and the few calls the algorithms below need.
// Every call returns 0 on success or the platform's error code.

#ifdef _WIN32

using handle = HANDLE;
const handle no_handle = INVALID_HANDLE_VALUE;
using error_code = DWORD;
const error_code wrong_type = ERROR_BAD_FILE_TYPE;

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

std::string error_text(error_code code) {
    if (code == wrong_type) {
        return not_regular;
    }
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) {
        text.pop_back();
    }
    return text.empty() ? "Error " + std::to_string(code) : narrow(text);
}

bool is_missing(error_code code) {
    return code == ERROR_FILE_NOT_FOUND;
}

bool is_refused_entry(error_code code) {
    return code == ERROR_ACCESS_DENIED;
}

bool is_taken(error_code code) {
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

struct file_facts {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    error_code denied = 0; // why the file can't be written, or 0
    std::uint64_t size = 0;
    DWORD attributes = 0;
};

// What the path names, following links, without opening it for reading or writing.
error_code examine(const std::string& path, file_facts& facts) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const error_code code = GetLastError();
        return code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ? 0 : code;
    }
    facts.exists = true;
    facts.attributes = attributes;
    facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.denied = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? ERROR_ACCESS_DENIED : 0;
    if (facts.folder) {
        return 0;
    }
    // Opened without any access right: a device (CON, NUL, COM1) is told apart from a disk
    // file by its type, and nothing is read or written.
    const HANDLE probe =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    facts.regular = GetFileType(probe) == FILE_TYPE_DISK;
    LARGE_INTEGER size{};
    if (facts.regular && GetFileSizeEx(probe, &size)) {
        facts.size = static_cast<std::uint64_t>(size.QuadPart);
    }
    CloseHandle(probe);
    return 0;
}

// The file a link leads to, or `path` itself.
std::string resolve_link(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    const HANDLE file =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::wstring final_name(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, final_name.data(), static_cast<DWORD>(final_name.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (length == 0 || length >= final_name.size()) {
        return path;
    }
    final_name.resize(length);
    return narrow(final_name);
}

error_code create_new(const std::string& path, const file_facts&, handle& file) {
    file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
}

error_code open_existing(const std::string& path, bool for_reading, handle& file) {
    const DWORD access = GENERIC_WRITE | (for_reading ? GENERIC_READ : 0);
    file = CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        return wrong_type;
    }
    return 0;
}

error_code seek_to(handle file, std::uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ? 0 : GetLastError();
}

// Writes all of `bytes` at `offset`, checking every write.
error_code write_at(handle file, std::uint64_t offset, std::string_view bytes) {
    if (const error_code code = seek_to(file, offset)) {
        return code;
    }
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return GetLastError();
        }
        if (written == 0) {
            return ERROR_DISK_FULL;
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

error_code read_at(handle file, std::uint64_t offset, std::string& bytes) {
    if (const error_code code = seek_to(file, offset)) {
        return code;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) {
            return GetLastError();
        }
        if (got == 0) {
            bytes.resize(done);
            break;
        }
        done += got;
    }
    return 0;
}

error_code set_size(handle file, std::uint64_t size) {
    if (const error_code code = seek_to(file, size)) {
        return code;
    }
    return SetEndOfFile(file) ? 0 : GetLastError();
}

error_code sync(handle file) {
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

error_code close_file(handle& file) {
    const bool closed = CloseHandle(file) != 0;
    file = INVALID_HANDLE_VALUE;
    return closed ? 0 : GetLastError();
}

void remove_file(const std::string& path) {
    DeleteFileW(wide(path).c_str());
}

error_code rename_over(const std::string& from, const std::string& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : GetLastError();
}

void sync_folder(const std::string&) {
    // MOVEFILE_WRITE_THROUGH has already made the rename durable.
}

#else

using handle = int;
const handle no_handle = -1;
using error_code = int;
const error_code wrong_type = -1; // the path is not a regular file

std::string error_text(error_code code) {
    return code == wrong_type ? not_regular : std::strerror(code);
}

bool is_missing(error_code code) {
    return code == ENOENT;
}

// The folder refuses a new entry (no write permission, or immutable).
bool is_refused_entry(error_code code) {
    return code == EACCES || code == EPERM;
}

bool is_taken(error_code code) {
    return code == EEXIST;
}

struct file_facts {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    error_code denied = 0; // why the file can't be written, or 0
    std::uint64_t size = 0;
    mode_t mode = 0;
};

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
    const mode_t mode = replaced.exists ? replaced.mode : 0666;
    file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (file < 0) {
        return errno;
    }
    // The replaced file's permission bits, which the process's umask may have narrowed.
    if (replaced.exists && ::fchmod(file, replaced.mode) != 0) {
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

#endif

// ---------------------------------------------------------------------------------------

// Closes `file` on every way out of a scope unless released.
class file_guard {
  public:
    explicit file_guard(handle& file) : file_(file) {}
    ~file_guard() {
        if (file_ != no_handle) {
            close_file(file_);
        }
    }
    file_guard(const file_guard&) = delete;
    file_guard& operator=(const file_guard&) = delete;

  private:
    handle& file_;
};

// The existing file written in place; see replace_file.
void write_in_place(const std::string& target, std::string_view bytes, const std::string& shown) {
    handle file = no_handle;
    file_guard guard(file);
    bool can_read_back = true;
    error_code code = open_existing(target, true, file);
    if (code != 0 && !is_missing(code)) {
        can_read_back = false;
        code = open_existing(target, false, file);
    }
    if (code != 0) {
        fail(error_text(code), shown);
    }
    file_facts facts;
    if (const error_code examined = examine(target, facts)) {
        fail(error_text(examined), shown);
    }
    const std::uint64_t old_size = facts.size;
    const std::uint64_t new_size = bytes.size();

    // 1. Grow to the new length first; this is where space runs out, and it can be undone.
    if (new_size > old_size) {
        code = write_at(file, old_size, bytes.substr(old_size));
        if (code == 0) {
            code = sync(file);
        }
        if (code != 0) {
            set_size(file, old_size);
            sync(file);
            fail(error_text(code), shown);
        }
    }
    // 2. Overwrite the old bytes, keeping them in memory to write back should this fail.
    const std::size_t overlap = static_cast<std::size_t>(std::min(old_size, new_size));
    std::string old_bytes(overlap, '\0');
    if (can_read_back && read_at(file, 0, old_bytes) != 0) {
        can_read_back = false;
    }
    code = write_at(file, 0, bytes.substr(0, overlap));
    if (code == 0 && new_size < old_size) {
        code = set_size(file, new_size);
    }
    if (code == 0) {
        code = sync(file);
    }
    if (code != 0) {
        const bool restored = can_read_back && write_at(file, 0, old_bytes) == 0 &&
                              set_size(file, old_size) == 0 && sync(file) == 0;
        fail(restored ? error_text(code)
                      : error_text(code) + " (written in place; the file is now incomplete)",
             shown);
    }
    if (const error_code closed = close_file(file)) {
        fail(error_text(closed), shown);
    }
}

} // namespace

void replace_file(const std::string& path, std::string_view bytes) {
    check_nameable(path);
    const std::string target = resolve_link(path);
    file_facts facts;
    if (const error_code code = examine(target, facts)) {
        fail(error_text(code), path);
    }
    if (facts.exists && facts.folder) {
        fail("Is a folder", path);
    }
    if (facts.exists && !facts.regular) {
        fail(not_regular, path);
    }
    if (facts.exists && facts.denied != 0) {
        fail(error_text(facts.denied), path);
    }

    // The temporary file, beside the target so that the rename stays on one file system.
    handle file = no_handle;
    std::string temporary;
    error_code code = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + "." + random_suffix() + ".tmp";
        code = create_new(temporary, facts, file);
        if (!is_taken(code)) {
            break;
        }
    }
    if (code != 0) {
        if (facts.exists && is_refused_entry(code)) {
            write_in_place(target, bytes, path);
            return;
        }
        fail(error_text(code), path);
    }
    code = write_at(file, 0, bytes);
    if (code == 0) {
        code = sync(file);
    }
    const error_code closed = close_file(file);
    if (code == 0) {
        code = closed;
    }
    if (code == 0) {
        code = rename_over(temporary, target);
    }
    if (code != 0) {
        remove_file(temporary);
        fail(error_text(code), path);
    }
    sync_folder(folder_part(target));
}

#ifdef _WIN32

void append_whole_line(const std::string& path, std::string_view bytes) {
    check_nameable(path);
    file_facts facts;
    if (const error_code code = examine(path, facts)) {
        fail(error_text(code), path);
    }
    if (facts.exists && facts.folder) {
        fail("Is a folder", path);
    }
    if (facts.exists && !facts.regular) {
        fail(not_regular, path);
    }
    const std::wstring name = wide(path);
    // Append-only access: every write lands at the end of the file as one piece.
    HANDLE file = CreateFileW(name.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail(error_text(GetLastError()), path);
    }
    file_guard guard(file);
    if (GetFileType(file) != FILE_TYPE_DISK) {
        fail(not_regular, path);
    }
    LARGE_INTEGER before{};
    GetFileSizeEx(file, &before);
    DWORD written = 0;
    error_code code = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        code = GetLastError();
    } else if (written != bytes.size()) {
        code = ERROR_DISK_FULL;
    } else if (!FlushFileBuffers(file)) {
        code = GetLastError();
    }
    if (code != 0) {
        close_file(file);
        // Cut the partial line off again.
        HANDLE cut = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (cut != INVALID_HANDLE_VALUE) {
            set_size(cut, static_cast<std::uint64_t>(before.QuadPart));
            CloseHandle(cut);
        }
        fail(error_text(code), path);
    }
    if (const error_code closed = close_file(file)) {
        fail(error_text(closed), path);
    }
}

#else

void append_whole_line(const std::string& path, std::string_view bytes) {
    check_nameable(path);
    file_facts facts;
    if (const error_code code = examine(path, facts)) {
        fail(error_text(code), path);
    }
    if (facts.exists && facts.folder) {
        fail("Is a folder", path);
    }
    if (facts.exists && !facts.regular) {
        fail(not_regular, path);
    }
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

#endif

} // namespace suite
