// The OS layer of the save layer for Windows: Win32 calls on UTF-16 names.
#include "common/files/os.hpp"

#include "common/core/path_rules.hpp"
#include "common/platform/wide_text.hpp"

#include <algorithm>

namespace suite::files::os {
namespace {

using platform::narrow;
using platform::wide;

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The name the Win32 calls are given for `path`: made absolute and normal as Windows itself
// makes a path (against the current folder, "/" read as "\\", "." and ".." taken out), then
// put in the extended form "\\?\", to which no length limit applies. Without it, a Windows
// that has long paths off (the default) refuses every path of 260 characters or more, and a
// save's temporary name adds 34 to the drawing's folder. The path the user gave stays the
// one every message names; only the calls see this form.
std::wstring system_name(const std::string& path) {
    const std::wstring given = wide(path);
    if (given.empty() || given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0) {
        return given;
    }
    // GetFullPathNameW takes names of any length; it says how much room the full one needs.
    std::wstring full(given.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return given;
        }
        if (length < full.size()) {
            full.resize(length);
            return wide(extended_form(narrow(full)));
        }
        full.resize(length);
    }
}

error outcome(BOOL succeeded) {
    return succeeded ? 0 : GetLastError();
}

result<file_handle> opened(HANDLE native) {
    if (native == INVALID_HANDLE_VALUE) {
        return {{}, GetLastError()};
    }
    return {file_handle(native), 0};
}

// A handle that reads and writes nothing: a device (CON, NUL, COM1) is told from a disk
// file by its type.
HANDLE probe(const std::wstring& name) {
    return CreateFileW(name.c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

result<file_handle> checked_disk_file(HANDLE native) {
    result<file_handle> file = opened(native);
    if (file.code == 0 && GetFileType(file.value.native()) != FILE_TYPE_DISK) {
        return {{}, wrong_type};
    }
    return file;
}

bool marked_read_only(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A file marked read-only is refused for writing before it is opened: Windows would answer
// "Access denied" (and wine run by root would open it), while the mark is the reason the user
// can act on.
result<file_handle> opened_for_writing(const std::wstring& name, DWORD access, DWORD share,
                                       DWORD disposition) {
    if (marked_read_only(name)) {
        return {{}, read_only};
    }
    return checked_disk_file(CreateFileW(name.c_str(), access, share, nullptr, disposition,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
}

// What a saved file keeps of the file it replaces. Read-only is not among them: a read-only
// target is refused before anything is written.
constexpr DWORD kept_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

constexpr DWORD rename_flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// Whether another program holds the file open without letting it be deleted or renamed:
// Windows reports a rename refused for that reason as "Access denied".
bool held_open_elsewhere(const std::wstring& name) {
    const result<file_handle> file =
        opened(CreateFileW(name.c_str(), DELETE, share_all, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.code == ERROR_SHARING_VIOLATION;
}

// File systems without ReplaceFileW's merging answer with one of these; a plain rename over
// the target still replaces it whole.
bool replace_unsupported(error code) {
    return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED ||
           code == ERROR_INVALID_PARAMETER;
}

// Flushes the file now at `name`, so that the replacement reaches the disk with its entry
// (ReplaceFileW has no write-through). Best effort: the bytes were flushed before.
void flush_replaced(const std::wstring& name) {
    const file_handle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.is_open()) {
        FlushFileBuffers(file.native());
    }
}

error seek_to(const file_handle& file, std::uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return outcome(SetFilePointerEx(file.native(), position, nullptr, FILE_BEGIN));
}

} // namespace

error file_handle::close() {
    return is_open() ? outcome(CloseHandle(release())) : 0;
}

std::string error_text(error code) {
    // Windows' own words, "The process cannot access the file because it is being used by
    // another process", read like a fault of the save; this says what to do.
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        return "The file is open in another program; close it there first";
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

bool is_missing(error code) {
    return code == ERROR_FILE_NOT_FOUND;
}

bool is_denied(error code) {
    return code == ERROR_ACCESS_DENIED;
}

bool is_taken(error code) {
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

result<file_facts> examine(const std::string& path) {
    const std::wstring name = system_name(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const error code = GetLastError();
        return {{}, code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ? 0 : code};
    }
    file_facts facts;
    facts.exists = true;
    facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.denied = (attributes & FILE_ATTRIBUTE_READONLY) != 0 && !facts.folder ? read_only : 0;
    if (facts.folder) {
        return {facts, 0};
    }
    const file_handle handle(probe(name));
    if (!handle.is_open()) {
        return {{}, GetLastError()};
    }
    facts.regular = GetFileType(handle.native()) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION information{};
    if (facts.regular && GetFileInformationByHandle(handle.native(), &information)) {
        facts.links = information.nNumberOfLinks;
    }
    return {facts, 0};
}

// Windows decides itself which links a process may follow (its symbolic link evaluation
// policy); a link it lets the probe open leads to the file it names.
result<std::string> resolve_link(const std::string& path) {
    const std::wstring name = system_name(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return {path, 0};
    }
    const file_handle handle(probe(name));
    if (!handle.is_open()) {
        return {path, 0};
    }
    std::wstring final_name(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle.native(), final_name.data(),
                                                   static_cast<DWORD>(final_name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= final_name.size()) {
        return {path, 0};
    }
    final_name.resize(length);
    // The system gives the extended form; the layer keeps paths in the usual one.
    return {usual_form(narrow(final_name)), 0};
}

// Windows has no file without a name that can be given one later.
result<file_handle> create_unnamed(const std::string&) {
    return {{}, no_unnamed_files};
}

error name_unnamed(const file_handle&, const std::string&) {
    return ERROR_NOT_SUPPORTED;
}

result<file_handle> create_new(const std::string& path) {
    return opened(CreateFileW(system_name(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The original's kept attributes and creation time, given to the new file before it
// replaces the original. ReplaceFileW carries them over itself (with the security descriptor
// and alternate data streams) where the system implements that; wine's does not. Owner and
// permissions are the security descriptor's, which ReplaceFileW keeps: the rename keeps what
// it must.
result<bool> copy_metadata(const file_handle& file, const std::string& original) {
    WIN32_FILE_ATTRIBUTE_DATA old{};
    FILE_BASIC_INFO info{};
    if (!GetFileAttributesExW(system_name(original).c_str(), GetFileExInfoStandard, &old) ||
        !GetFileInformationByHandleEx(file.native(), FileBasicInfo, &info, sizeof info)) {
        return {true, 0};
    }
    info.FileAttributes =
        (info.FileAttributes & ~kept_attributes) | (old.dwFileAttributes & kept_attributes);
    if (info.FileAttributes == 0) {
        info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    info.CreationTime.LowPart = old.ftCreationTime.dwLowDateTime;
    info.CreationTime.HighPart = static_cast<LONG>(old.ftCreationTime.dwHighDateTime);
    SetFileInformationByHandle(file.native(), FileBasicInfo, &info, sizeof info);
    return {true, 0};
}

result<file_handle> open_existing(const std::string& path, bool for_reading) {
    const DWORD access = GENERIC_WRITE | (for_reading ? GENERIC_READ : 0);
    return opened_for_writing(system_name(path), access, FILE_SHARE_READ, OPEN_EXISTING);
}

// Write access rather than append-only access, so that a line that can't be written whole
// can be cut off again through the same handle, under the same lock.
result<file_handle> open_for_appending(const std::string& path, bool for_reading) {
    const DWORD access = GENERIC_WRITE | (for_reading ? GENERIC_READ : 0);
    return opened_for_writing(system_name(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              OPEN_ALWAYS);
}

error lock_exclusive(const file_handle& file) {
    OVERLAPPED from_start{};
    return outcome(
        LockFileEx(file.native(), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start));
}

result<std::uint64_t> end_offset(const file_handle& file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.native(), &size)) {
        return {0, GetLastError()};
    }
    return {static_cast<std::uint64_t>(size.QuadPart), 0};
}

error write_at(const file_handle& file, std::uint64_t offset, std::string_view bytes) {
    if (const error code = seek_to(file, offset)) {
        return code;
    }
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.native(), bytes.data(), chunk, &written, nullptr)) {
            return GetLastError();
        }
        if (written == 0) {
            return ERROR_DISK_FULL;
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

error read_at(const file_handle& file, std::uint64_t offset, std::string& bytes) {
    if (const error code = seek_to(file, offset)) {
        return code;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!ReadFile(file.native(), bytes.data() + done, chunk, &got, nullptr)) {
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

error set_size(const file_handle& file, std::uint64_t size) {
    if (const error code = seek_to(file, size)) {
        return code;
    }
    return outcome(SetEndOfFile(file.native()));
}

error sync(const file_handle& file) {
    return outcome(FlushFileBuffers(file.native()));
}

namespace {

// An existing target is replaced with ReplaceFileW, which keeps what Windows keeps with a
// file (attributes, creation time, security descriptor, alternate data streams); a missing
// one is a plain rename. Either way the target holds its old bytes or all the new ones.
error rename_once(const std::wstring& source, const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return outcome(MoveFileExW(source.c_str(), target.c_str(), rename_flags));
    }
    // Asked first: wine's ReplaceFileW leaves a file of its own behind when it fails on a
    // target held open, and one that can't move the new file (held by a scanner) has already
    // deleted the old one.
    if (held_open_elsewhere(target) || held_open_elsewhere(source)) {
        return ERROR_SHARING_VIOLATION;
    }
    if (ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr)) {
        flush_replaced(target);
        return 0;
    }
    const error code = GetLastError();
    // The old file is gone and the new one still has its temporary name, or the file system
    // can't merge: the rename puts the new bytes in place whole.
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || replace_unsupported(code)) {
        return outcome(MoveFileExW(source.c_str(), target.c_str(), rename_flags));
    }
    // Opened elsewhere in the meantime.
    if ((code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED) &&
        held_open_elsewhere(target)) {
        return ERROR_SHARING_VIOLATION;
    }
    return code;
}

// A file read-only or a folder refuses a rename for good; "Access denied" on anything else
// may be a program that holds the file for a moment.
bool refuses_for_good(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

bool may_pass(error code, const std::wstring& source, const std::wstring& target) {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        return true;
    }
    return code == ERROR_ACCESS_DENIED && !refuses_for_good(target) && !refuses_for_good(source);
}

// How long a replace waits in all for a program that holds the new file or the target for
// a moment right after it was written or renamed (a virus scanner, the search indexer, a
// backup or cloud-sync client), in steps that grow by one each time.
constexpr ULONGLONG rename_patience_ms = 1000;
constexpr DWORD rename_step_ms = 10;

} // namespace

error rename_over(const std::string& from, const std::string& to) {
    const std::wstring source = system_name(from);
    const std::wstring target = system_name(to);
    const ULONGLONG deadline = GetTickCount64() + rename_patience_ms;
    for (DWORD step = 1;; ++step) {
        const error code = rename_once(source, target);
        const ULONGLONG now = GetTickCount64();
        if (code == 0 || !may_pass(code, source, target) || now >= deadline) {
            return code;
        }
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(step * rename_step_ms, deadline - now)));
    }
}

error remove(const std::string& path) {
    return outcome(DeleteFileW(system_name(path).c_str()));
}

// MOVEFILE_WRITE_THROUGH has made a rename durable, the flush after ReplaceFileW a
// replacement, and a new file's entry goes to disk with the file's own flush.
error sync_folder(const std::string&) {
    return 0;
}

std::vector<std::string> list_folder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(system_name(join_path(folder, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(narrow(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

double age_seconds(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExW(system_name(path).c_str(), GetFileExInfoStandard, &facts) ||
        (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -1;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) { // 100-nanosecond steps
        return static_cast<double>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
    };
    return (ticks(now) - ticks(facts.ftLastWriteTime)) / 1e7;
}

// Windows has no sticky folders: the folder's access rules decide, the same for every file.
bool sticky_protected(const std::string&) {
    return false;
}

namespace {

// The file's attributes as its handle gives them; INVALID_FILE_ATTRIBUTES where the handle
// may not read them (a handle opened for writing only lacks FILE_READ_ATTRIBUTES).
DWORD attributes_of(const file_handle& file) {
    FILE_BASIC_INFO info{};
    return GetFileInformationByHandleEx(file.native(), FileBasicInfo, &info, sizeof info)
               ? info.FileAttributes
               : INVALID_FILE_ATTRIBUTES;
}

} // namespace

// Times left at zero are left as they are; attributes the handle can't read are taken to be
// a new file's (archive).
void set_hidden(const file_handle& file, bool hidden) {
    DWORD attributes = attributes_of(file);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        attributes = FILE_ATTRIBUTE_ARCHIVE;
    }
    FILE_BASIC_INFO info{};
    info.FileAttributes =
        hidden ? attributes | FILE_ATTRIBUTE_HIDDEN : attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN};
    if (info.FileAttributes == 0) {
        info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    SetFileInformationByHandle(file.native(), FileBasicInfo, &info, sizeof info);
}

bool show_as(const file_handle& file, const std::string& original) {
    const DWORD old = GetFileAttributesW(system_name(original).c_str());
    const bool hidden = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_HIDDEN) != 0;
    const DWORD now = attributes_of(file);
    if (now != INVALID_FILE_ATTRIBUTES && ((now & FILE_ATTRIBUTE_HIDDEN) != 0) == hidden) {
        return false;
    }
    set_hidden(file, hidden);
    return true;
}

// When Windows started, in minutes: the same for every process of this boot, another after a
// restart. (A process that asks just as the minute turns may get the next one; its leftovers
// are then left to the age rule.)
std::uint64_t boot_identity() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const std::uint64_t started_ms = ticks / 10000 - GetTickCount64();
    return started_ms / 60000 + 1;
}

std::uint64_t process_id() {
    return GetCurrentProcessId();
}

bool process_gone(std::uint64_t id) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    }
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

} // namespace suite::files::os
