/*
 * Runs a command through popen, reading the pipe to its end before pclose waits for the exit
 * status.
 */
#include "tests/support/run_command.hpp"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace test_support {

command_result run_command(const std::string& command) {
    command_result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // A command the shell can't find still exits normally, with 127; one ended by a signal gives
    // -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace test_support
