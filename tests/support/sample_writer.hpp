// What the programs that write sample drawings for outside readers share: the file writing and
// the frame of their main().
#pragma once

#include "common/dxf/serialise.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace test_support {

// Writes `bytes` to `path`, replacing the file; throws when it can't.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Writes the serialised drawing to `path`, replacing the file; throws when it can't.
inline void write_drawing_file(const std::filesystem::path& path, const dxf::drawing& d) {
    write_file(path, dxf::serialise(d));
}

// The main() of a sample writer called as `<name> <folder>`: makes the folder and runs
// `write_samples` on it; a failure is printed and gives exit status 1, a wrong call 2.
template <class Write>
int sample_writer_main(int argc, char** argv, const char* name, Write write_samples) {
    if (argc != 2) {
        std::cerr << "usage: " << name << " <folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        write_samples(folder);
    } catch (const std::exception& failure) {
        std::cerr << name << ": " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace test_support
