// Writes the drawings of sheets without width or height, as each program builds them:
// write_flat_drawings <folder>. framewright's sheet and Splitmask's two pieces (R12) and
// rectwright's frame (R2010), for a sheet of width 0, of height 0 and of neither.
#include "Splitmask/split_pieces.hpp"
#include "common/core/frame_geometry.hpp"
#include "dxf/serialise.hpp"
#include "framewright/sheet_drawing.hpp"
#include "framewright/title_text.hpp"
#include "rectwright/frame_drawing.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

void save(const std::filesystem::path& path, const dxf::drawing& d) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << dxf::serialise(d);
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_flat_drawings <folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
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
            save(folder / ("framewright_" + name + ".dxf"),
                 framewright::sheet_drawing(frame, framewright::label_text("sheettools.example.com",
                                                                           "2026-12-21", scale)));
            save(folder / ("SplitmaskLeft_" + name + ".dxf"), splitmask::left_drawing(frame));
            save(folder / ("SplitmaskRight_" + name + ".dxf"), splitmask::right_drawing(frame));
            save(folder / ("rectwright_" + name + ".dxf"), rectwright::frame_drawing(frame));
        }
    } catch (const std::exception& failure) {
        std::cerr << "write_flat_drawings: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
