#include "common/shell/running_mark.hpp"

#ifdef _WIN32

#include "common/platform/executable_path.hpp"

#include <algorithm>
#include <string>

namespace suite {
namespace {

// "Global\SheetTools:" and the exe's path in its long form, in lower case, with '/' for '\'
// (a mutex name can't hold '\'), cut to its last 200 characters (a name is at most MAX_PATH
// long). The Global\ namespace lets an installer in another session see it too.
std::wstring mark_name() {
    std::wstring path = platform::executable_path();
    std::wstring long_path(32768, L'\0');
    const DWORD length =
        GetLongPathNameW(path.c_str(), long_path.data(), static_cast<DWORD>(long_path.size()));
    if (length > 0 && length < long_path.size()) {
        path.assign(long_path, 0, length);
    }
    constexpr std::wstring_view long_prefix = L"\\\\?\\";
    if (path.starts_with(long_prefix)) {
        path.erase(0, long_prefix.size());
    }
    CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    std::replace(path.begin(), path.end(), L'\\', L'/');
    constexpr std::size_t kept = 200;
    if (path.size() > kept) {
        path.erase(0, path.size() - kept);
    }
    return L"Global\\SheetTools:" + path;
}

} // namespace

void hold_running_mark() {
    // Never closed: the mark lasts as long as the process.
    static const HANDLE mark = CreateMutexW(nullptr, FALSE, mark_name().c_str());
    static_cast<void>(mark);
}

} // namespace suite

#else

void suite::hold_running_mark() {}

#endif
