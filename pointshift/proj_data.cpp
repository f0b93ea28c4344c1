/*
 * Derives PROJ's data folder from the executable's own path on Windows and gives no folder
 * elsewhere.
 */
#include "pointshift/proj_data.hpp"

#ifdef _WIN32
#include "common/core/path_rules.hpp"
#include "common/platform/executable_path.hpp"
#include "common/platform/wide_text.hpp"
#endif

namespace pointshift {

#ifdef _WIN32
std::vector<std::string> proj_search_paths_beside(const std::string& program) {
    const std::string folder = suite::folder_part(program);
    // A program name without a folder part falls back to ".", the current directory.
    return {suite::extended_form(suite::join_path(folder.empty() ? "." : folder, "share\\proj"))};
}

std::vector<std::string> proj_search_paths() {
    const std::wstring program = suite::platform::executable_path();
    // An unknown executable path gives an empty list, which leaves PROJ's own search places in
    // force.
    if (program.empty()) {
        return {};
    }
    return proj_search_paths_beside(suite::platform::narrow(program));
}
#else
std::vector<std::string> proj_search_paths() {
    return {};
}
#endif

} // namespace pointshift
