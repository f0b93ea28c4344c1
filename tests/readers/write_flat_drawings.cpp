// Writes the drawings of sheets without width or height, as each program builds them:
// write_flat_drawings <folder>. framewright's sheet and Splitmask's two pieces (R12) and
// rectwright's frame (R2010), for a sheet of width 0, of height 0 and of neither.
#include "Splitmask/split_pieces.hpp"
#include "common/core/frame_geometry.hpp"
#include "dxf/serialise.hpp"
#include "tests/support/sample_writer.hpp"

#include "framewright/sheet_drawing.hpp"
#include "framewright/title_text.hpp"
#include "rectwright/frame_drawing.hpp"
#include <string>

namespace {

using test_support::write_drawing_file;

void write_flat_drawings(const std::filesystem::path& folder) {
    const struct {
        const char* name;
        double width;
        double height;
    } sheets[] = {{"zero_width", 0, 11}, {"zero_height", 17, 0}, {"zero_size", 0, 0}};
    for (const auto& s : sheets) {
        const double scale = 100;
        const suite::sheet_frame frame =
            suite::compute_frame({s.width, s.height, scale, 5280560, 3890654});
        const std::string name = s.name;
        write_drawing_file(
            folder / ("framewright_" + name + ".dxf"),
            framewright::sheet_drawing(
                frame, framewright::label_text("sheettools.example.com", "2026-12-21", scale)));
        write_drawing_file(folder / ("SplitmaskLeft_" + name + ".dxf"),
                           splitmask::left_drawing(frame));
        write_drawing_file(folder / ("SplitmaskRight_" + name + ".dxf"),
                           splitmask::right_drawing(frame));
        write_drawing_file(folder / ("rectwright_" + name + ".dxf"),
                           rectwright::frame_drawing(frame));
    }
}

} // namespace

int main(int argc, char** argv) {
    return test_support::sample_writer_main(argc, argv, "write_flat_drawings", write_flat_drawings);
}
