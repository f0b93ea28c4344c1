// Holds files open without sharing, as virus scanners, the search indexer and backup or
// cloud-sync clients do for a moment right after a file is written or renamed (Windows only):
//   file_holder scan <folder> <hold ms> <run ms>
//       for <run ms>, opens every file of <folder> that is new or changed, without sharing,
//       for <hold ms> each, one at a time; prints "watching" once it has seen the folder, and
//       at the end "held <n>", the number of times it held a file.
//   file_holder hold <file> <hold ms>
//       opens <file> without sharing, prints "held", and closes it after <hold ms>.
#include "common/platform/wide_text.hpp"

#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using suite::platform::wide;

// What tells a changed file from the one seen before: its size and last write time.
using file_state = std::pair<ULONGLONG, ULONGLONG>;

std::map<std::wstring, file_state> files_in(const std::wstring& folder) {
    std::map<std::wstring, file_state> files;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return files;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const ULONGLONG size = (ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            const ULONGLONG written = (ULONGLONG(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                      found.ftLastWriteTime.dwLowDateTime;
            files[found.cFileName] = {size, written};
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

HANDLE open_unshared(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

int scan(const std::wstring& folder, DWORD hold_ms, DWORD run_ms) {
    std::map<std::wstring, file_state> seen = files_in(folder);
    std::puts("watching");
    std::fflush(stdout);
    int held = 0;
    const ULONGLONG end = GetTickCount64() + run_ms;
    while (GetTickCount64() < end) {
        for (const auto& [name, state] : files_in(folder)) {
            const auto known = seen.find(name);
            if (known != seen.end() && known->second == state) {
                continue;
            }
            const HANDLE file = open_unshared(folder + L"\\" + name);
            if (file == INVALID_HANDLE_VALUE) {
                continue; // still open in its writer: tried again on the next round
            }
            seen[name] = state;
            ++held;
            Sleep(hold_ms);
            CloseHandle(file);
        }
        Sleep(1);
    }
    std::printf("held %d\n", held);
    return 0;
}

int hold(const std::wstring& path, DWORD hold_ms) {
    const HANDLE file = open_unshared(path);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("failed %lu\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    Sleep(hold_ms);
    CloseHandle(file);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string operation = argc > 1 ? argv[1] : "";
    if (argc == 5 && operation == "scan") {
        return scan(wide(argv[2]), std::stoul(argv[3]), std::stoul(argv[4]));
    }
    if (argc == 4 && operation == "hold") {
        return hold(wide(argv[2]), std::stoul(argv[3]));
    }
    std::fputs("usage: file_holder scan <folder> <hold ms> <run ms>\n"
               "       file_holder hold <file> <hold ms>\n",
               stderr);
    return 2;
}
