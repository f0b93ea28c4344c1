// Writes the drawings of sheets without width or height, as each program writes them:
// write_flat_drawings <folder>. framewright's sheet and Splitmask's two pieces (R12) and
// rectwright's frame (R2010), for a sheet of width 0, of height 0 and of neither, each named
// after the program's own file with the sheet's name added.
#include "Splitmask/generated_files.hpp"
#include "framewright/generated_files.hpp"
#include "rectwright/generated_files.hpp"
#include "tests/support/sample_writer.hpp"

#include <string>

namespace {

// Writes the drawings among `files` (named without a folder) into `folder`, "<stem>_<sheet>.dxf".
void write_drawings(const std::filesystem::path& folder, const suite::named_outputs& files,
                    const std::string& sheet) {
    for (const suite::named_output& file : files) {
        const std::filesystem::path name = file.name;
        if (name.extension() == ".dxf") {
            test_support::write_file(folder / (name.stem().string() + "_" + sheet + ".dxf"),
                                     file.bytes);
        }
    }
}

void write_flat_drawings(const std::filesystem::path& folder) {
    const struct {
        const char* name;
        double width;
        double height;
    } sheets[] = {{"zero_width", 0, 11}, {"zero_height", 17, 0}, {"zero_size", 0, 0}};
    for (const auto& s : sheets) {
        const suite::sheet_params params{s.width, s.height, 100, 5280560, 3890654};
        write_drawings(folder,
                       framewright::generated_files(params, "framewright.dxf",
                                                    "sheettools.example.com", "2026-12-21"),
                       s.name);
        write_drawings(folder, splitmask::generated_files(params, ""), s.name);
        write_drawings(folder, rectwright::generated_files(params, "rectwright.dxf"), s.name);
    }
}

} // namespace

int main(int argc, char** argv) {
    return test_support::sample_writer_main(argc, argv, "write_flat_drawings", write_flat_drawings);
}
