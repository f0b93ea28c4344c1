// The OS layer under the save layer (common/files/files.cpp): a file handle, an error code
// and the few calls the save and append algorithms need, written once for POSIX
// (files_posix.cpp) and once for Win32 (files_windows.cpp). Every call that can fail returns
// 0 on success or the platform's error code. Internal to common/.
#pragma once

#include "common/core/failures.hpp"
#include "common/core/path_rules.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace suite::platform {

#ifdef _WIN32
using handle = HANDLE;
inline const handle no_handle = INVALID_HANDLE_VALUE;
using error_code = DWORD;
inline constexpr error_code wrong_type = ERROR_BAD_FILE_TYPE;
#else
using handle = int;
inline constexpr handle no_handle = -1;
using error_code = int;
inline constexpr error_code wrong_type = -1; // the path is not a regular file
#endif

inline constexpr const char* not_regular = "Not a regular file";

// What a path names, links followed.
struct file_facts {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    error_code denied = 0; // why the file can't be written, or 0
    std::uint64_t size = 0;
    std::uint32_t mode = 0; // POSIX permission bits; unused on Windows
};

// The failure of a save: the description, then the path once, "No space left: '/a/b.dxf'".
[[noreturn]] inline void fail(const std::string& description, const std::string& path) {
    throw file_error(description + ": '" + path + "'");
}

// Refuses a path that can't name a file on the platform (path_refusal says why).
inline void check_nameable(const std::string& path) {
    if (const std::string refusal = path_refusal(path); !refusal.empty()) {
        fail(refusal, path);
    }
}

// Refuses an existing target that is a folder, a pipe, a device or a socket.
inline void check_regular_if_exists(const file_facts& facts, const std::string& path) {
    if (facts.exists && facts.folder) {
        fail("Is a folder", path);
    }
    if (facts.exists && !facts.regular) {
        fail(not_regular, path);
    }
}

std::string error_text(error_code code);
// What the path names, following links, without opening it for reading or writing.
error_code examine(const std::string& path, file_facts& facts);

// The facts of `target`, refused (under the name `shown`) when it can't be named, can't be
// examined, or exists and is not a regular file.
inline file_facts usable_target(const std::string& target, const std::string& shown) {
    check_nameable(target);
    file_facts facts;
    if (const error_code code = examine(target, facts)) {
        fail(error_text(code), shown);
    }
    check_regular_if_exists(facts, shown);
    return facts;
}

bool is_missing(error_code code);
// The folder refuses a new entry (no write permission, or immutable).
bool is_refused_entry(error_code code);
bool is_taken(error_code code);

// The file a link leads to, or `path` itself.
std::string resolve_link(const std::string& path);

// A new file that must not exist yet, with the permission bits of `replaced` where it exists.
error_code create_new(const std::string& path, const file_facts& replaced, handle& file);
// An existing regular file for writing (and reading); anything else gives wrong_type.
error_code open_existing(const std::string& path, bool for_reading, handle& file);
// Writes all of `bytes` at `offset`, checking every write.
error_code write_at(handle file, std::uint64_t offset, std::string_view bytes);
// Reads up to bytes.size() bytes at `offset`; `bytes` is cut to what was there.
error_code read_at(handle file, std::uint64_t offset, std::string& bytes);
error_code set_size(handle file, std::uint64_t size);
error_code sync(handle file);
error_code close_file(handle& file);
void remove_file(const std::string& path);
error_code rename_over(const std::string& from, const std::string& to);
// Makes a rename in `folder` durable where the platform needs that; failures change nothing
// about the file's bytes and are not reported.
void sync_folder(const std::string& folder);

// Closes `file` on every way out of a scope unless it was closed already.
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

} // namespace suite::platform
