// Saves through the save layer, for tests that break them from outside:
//   save_probe replace|append <path> <bytes>
//       one save; prints "saved" or "failed: <description>" and exits 0 or 1. On POSIX the
//       work is fenced by two getppid() calls, which nothing else here makes, so that a
//       tracer can tell the save's own system calls from the program's start and end.
//   save_probe replace-from <path> <file>
//       the same, replacing <path> with the bytes of <file> (more than a command line holds).
//   save_probe append-lines <path> <process> <count> [<length>]
//       appends <count> lines of varied lengths (about <length> bytes each when given), each
//       "<process> <n> <filler> <length>", and prints "saved <process> <n>" or
//       "failed <process> <n>: <description>" for each.
#include "common/core/failures.hpp"
#include "common/files/files.hpp"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

void mark() {
#ifndef _WIN32
    ::getppid();
#endif
}

int save_once(std::string_view operation, const std::string& path, const std::string& bytes) {
    std::string outcome = "saved";
    mark();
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
    mark();
    std::printf("%s\n", outcome.c_str());
    return outcome == "saved" ? 0 : 1;
}

// Process "0" writes long lines among short ones, so that on a filling disk its line is the
// one that no longer fits while the others' still do.
std::string numbered_line(const std::string& process, int n, std::size_t length) {
    std::size_t filler = process == "0" && n % 3 == 0 ? 1500 + 97 * (n % 11) : 20 + n % 53;
    if (length > 0) {
        filler = length + n % 53;
    }
    std::string line = process + " " + std::to_string(n) + " " + std::string(filler, 'x');
    return line + " " + std::to_string(line.size()) + "\n";
}

int append_lines(const std::string& path, const std::string& process, int count,
                 std::size_t length) {
    for (int n = 0; n < count; ++n) {
        try {
            suite::files::append_line(path, numbered_line(process, n, length));
            std::printf("saved %s %d\n", process.c_str(), n);
        } catch (const suite::failure& failure) {
            std::printf("failed %s %d: %s\n", process.c_str(), n, failure.description().c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN); // as the programs do: a size limit fails the write
#endif
    const std::string_view operation = argc > 1 ? argv[1] : "";
    if (argc == 4 && (operation == "replace" || operation == "append")) {
        return save_once(operation, argv[2], argv[3]);
    }
    if (argc == 4 && operation == "replace-from") {
        std::ostringstream bytes;
        bytes << std::ifstream(argv[3], std::ios::binary).rdbuf();
        return save_once("replace", argv[2], bytes.str());
    }
    if ((argc == 5 || argc == 6) && operation == "append-lines") {
        return append_lines(argv[2], argv[3], std::stoi(argv[4]),
                            argc == 6 ? std::stoul(argv[5]) : 0);
    }
    std::fputs("usage: save_probe replace|append <path> <bytes>\n"
               "       save_probe replace-from <path> <file>\n"
               "       save_probe append-lines <path> <process> <count> [<length>]\n",
               stderr);
    return 2;
}
