// Writes the sample drawings that the structure checks read: write_samples <folder>.
#include "dxf/serialise.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<dxf::point> frame{{90, 45}, {110, 45}, {110, 55}, {90, 55}, {90, 45}};

void save(const std::filesystem::path& path, const dxf::drawing& d) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << dxf::serialise(d);
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_samples <folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const dxf::text title{"sheettools.example.com 2024-05-01 SCALE 1\"=10' \xC3\xA9\xCE\xA9",
                              0.1,
                              {104.12, 45.1}};
        save(folder / "sample_r12.dxf",
             {dxf::release::r12, {dxf::polyline2d{frame, 7}, dxf::polyline2d{frame, 1}, title}});
        save(folder / "sample_r2010.dxf", {dxf::release::r2010, {dxf::lwpolyline{frame}}});
        save(folder / "sample_r2010_mixed.dxf",
             {dxf::release::r2010, {dxf::lwpolyline{frame}, dxf::polyline2d{frame, 3}, title}});
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
    return 0;
}
