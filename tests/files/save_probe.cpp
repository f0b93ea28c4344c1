// One save through the save layer, for tests that break its system calls from outside:
//   save_probe replace|append <path> <bytes>
// prints "saved" or "failed: <description>" and exits 0 or 1. The work is fenced by two
// getppid() calls, which nothing else here makes, so that a tracer can tell the save's own
// system calls from the program's start and end.
#include "common/core/failures.hpp"
#include "common/files/files.hpp"

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: save_probe replace|append <path> <bytes>\n", stderr);
        return 2;
    }
    const std::string_view operation = argv[1];
    const std::string path = argv[2];
    const std::string bytes = argv[3];
    std::string outcome = "saved";
    ::getppid();
    try {
        if (operation == "append") {
            suite::files::append_line(path, bytes);
        } else {
            suite::files::replace(path, bytes);
        }
    } catch (const suite::failure& failure) {
        outcome = "failed: " + failure.description();
    } catch (const std::exception& failure) {
        outcome = std::string("failed (not a file error): ") + failure.what();
    }
    ::getppid();
    std::printf("%s\n", outcome.c_str());
    return outcome == "saved" ? 0 : 1;
}
