// Writes each sheet program's files for the worked example, as its generated_files makes them,
// into a folder of the program's name: write_worked_example FOLDER. ezdxf_drawings.py reads the
// drawings' entities from them.
#include "bench/worked_example.hpp"
#include "tests/support/sample_writer.hpp"

#include <filesystem>

namespace {

void write_files(const std::filesystem::path& folder, const suite::named_outputs& files) {
    std::filesystem::create_directory(folder);
    for (const suite::named_output& file : files) {
        test_support::write_file(folder / std::filesystem::path(file.name).filename(), file.bytes);
    }
}

void write_worked_example(const std::filesystem::path& folder) {
    write_files(folder / "framewright", bench::framewright_files());
    write_files(folder / "Splitmask", bench::splitmask_files());
    write_files(folder / "rectwright", bench::rectwright_files());
}

} // namespace

int main(int argc, char** argv) {
    return test_support::sample_writer_main(argc, argv, "write_worked_example",
                                            write_worked_example);
}
