/*
 * Turns one run of the reader into a verdict and a list of lines, which lines_starting then
 * filters by prefix.
 */
#include "tests/support/dxf_readback.hpp"

#include "tests/support/linux_readers.hpp"

#include <algorithm>
#include <iterator>

namespace test_support {

readback dxf_readback(const std::string& path) {
    const command_result run = run_reader("dxf_readback", path);
    readback result;
    // A status of -1 with some output is kept as lines below, since run_reader may have put its
    // reason there.
    if (run.status == -1 && run.output.empty()) {
        result.lines.push_back("could not start the reader");
        return result;
    }
    std::string line;
    for (const char c : run.output) {
        if (c == '\n') {
            result.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Keeps a last line without a newline: "a\nb" gives two lines, "a\n" gives one.
    if (!line.empty()) {
        result.lines.push_back(line);
    }
    result.clean = run.status == 0;
    return result;
}

std::vector<std::string> lines_starting(const readback& r, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(r.lines.begin(), r.lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

} // namespace test_support
