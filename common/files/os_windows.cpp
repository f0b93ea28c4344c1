// The platform layer of the save path for Windows: Win32 calls on UTF-16 names.
#include "common/files/files.hpp"
#include "common/files/os.hpp"
#include "common/platform/wide_text.hpp"

#include <algorithm>

namespace suite {
namespace platform {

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

// What the path names, following links, without opening it for reading or writing.
error_code examine(const std::string& path, file_facts& facts) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const error_code code = GetLastError();
        return code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ? 0 : code;
    }
    facts.exists = true;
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

} // namespace platform

using namespace platform;

void files::append_line(const std::string& path, std::string_view bytes) {
    usable_target(path, path);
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

} // namespace suite
