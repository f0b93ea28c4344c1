// A Windows without long path support, for the tests: while a default_path_limit lives, the
// Win32 file calls of the given modules refuse every path of 260 characters or more (the full
// path, as the system measures it) that is not in the extended form "\\?\", with
// ERROR_PATH_NOT_FOUND, as Windows does unless LongPathsEnabled is set in the registry. It
// takes the calls over in the modules' import tables, so the code under test runs unchanged.
// Windows only.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

namespace test_support {

class default_path_limit {
  public:
    // The test program itself unless other modules are named.
    explicit default_path_limit(const std::vector<HMODULE>& modules = {GetModuleHandleW(nullptr)});
    ~default_path_limit();
    default_path_limit(const default_path_limit&) = delete;
    default_path_limit& operator=(const default_path_limit&) = delete;

    // How many import table entries were taken over: none means the calls are not limited.
    std::size_t taken_over() const { return slots_.size(); }

  private:
    struct slot {
        void** entry;
        void* original;
    };
    std::vector<slot> slots_;
};

} // namespace test_support

#endif
