// The full path of the running program's own .exe, as Windows reports it. Windows only.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace suite::platform {

// Empty when Windows can't say. The buffer grows until the whole path fits, so a path beyond
// MAX_PATH (an install in a long-path folder) comes back whole.
inline std::wstring executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) {
            return {};
        }
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace suite::platform

#endif
