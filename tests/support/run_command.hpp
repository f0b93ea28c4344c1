// Runs a shell command and captures what it printed, for the tests that call outside readers.
#pragma once

#include <string>

namespace test_support {

struct command_result {
    int status = -1;    // the exit status; -1 when it couldn't start or didn't exit normally
    std::string output; // standard output and standard error, interleaved as printed
};

command_result run_command(const std::string& command);

} // namespace test_support
