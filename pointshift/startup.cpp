#include "pointshift/startup.hpp"

#include "pointshift/pointshift_window.hpp"

#include "common/tool_shell.hpp"

#include <ostream>

#ifdef _WIN32
#include "common/platform/wide_text.hpp"
#endif

namespace pointshift {

#ifdef _WIN32
// The executable's own folder, from its path; the path goes to PROJ as UTF-8.
std::vector<std::string> proj_search_paths() {
    std::wstring module(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
        if (n == 0) {
            return {};
        }
        if (n < module.size()) {
            module.resize(n);
            break;
        }
        module.resize(module.size() * 2);
    }
    const auto slash = module.find_last_of(L"\\/");
    const std::wstring folder =
        (slash == std::wstring::npos ? L"." : module.substr(0, slash)) + L"\\share\\proj";
    return {suite::platform::narrow(folder)};
}
#else
std::vector<std::string> proj_search_paths() {
    return {};
}
#endif

bool create_transformer(std::ostream& diagnostics, const std::vector<std::string>& search_paths) {
    try {
        transformer = std::make_unique<coordinate_transformation>(search_paths);
        return true;
    } catch (const std::exception& failure) {
        const std::string text =
            std::string("Cannot create the coordinate transformation from EPSG:4326 to "
                        "EPSG:3089: ") +
            failure.what();
        diagnostics << "pointshift: " << text << '\n' << std::flush;
        suite::show_error(nullptr, QStringLiteral("Error"), QString::fromStdString(text));
        return false;
    }
}

} // namespace pointshift
