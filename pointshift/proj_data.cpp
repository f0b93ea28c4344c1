#include "pointshift/proj_data.hpp"

#ifdef _WIN32
#include "common/platform/executable_path.hpp"
#include "common/platform/wide_text.hpp"
#endif

namespace pointshift {

#ifdef _WIN32
std::vector<std::string> proj_search_paths() {
    const std::wstring program = suite::platform::executable_path();
    if (program.empty()) {
        return {};
    }
    const auto slash = program.find_last_of(L"\\/");
    const std::wstring folder =
        (slash == std::wstring::npos ? L"." : program.substr(0, slash)) + L"\\share\\proj";
    return {suite::platform::narrow(folder)};
}
#else
std::vector<std::string> proj_search_paths() {
    return {};
}
#endif

} // namespace pointshift
