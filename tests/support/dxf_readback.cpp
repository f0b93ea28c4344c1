#include "tests/support/dxf_readback.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sys/wait.h>

namespace test_support {

readback dxf_readback(const std::string& path) {
    const std::string command =
        std::string("/usr/bin/python3 '") + DXF_READBACK_SCRIPT + "' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    readback result;
    if (pipe == nullptr) {
        result.lines.push_back("could not start the reader");
        return result;
    }
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            result.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) {
        result.lines.push_back(line);
    }
    const int status = pclose(pipe);
    result.clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

std::vector<std::string> lines_starting(const readback& r, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(r.lines.begin(), r.lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

} // namespace test_support
