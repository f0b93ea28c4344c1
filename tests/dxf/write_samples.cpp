// Writes the sample drawings that the structure checks read: write_samples <folder>.
#include "common/dxf/serialise.hpp"
#include "tests/support/sample_writer.hpp"

#include <vector>

namespace {

using test_support::write_drawing_file;

// A box 20 wide and 10 high, closed by repeating its first corner.
const std::vector<dxf::point> frame{{90, 45}, {110, 45}, {110, 55}, {90, 55}, {90, 45}};

// The title ends in one letter that Windows-1252 has and one that it lacks, so the R12 sample
// holds both a single byte and a \U+ escape.
void write_samples(const std::filesystem::path& folder) {
    const dxf::text title{
        "sheettools.example.com 2024-05-01 SCALE 1\"=10' \xC3\xA9\xCE\xA9", 0.1, {104.12, 45.1}};
    // No lightweight polyline here, as serialise refuses one in R12.
    write_drawing_file(
        folder / "sample_r12.dxf",
        {dxf::release::r12, {dxf::polyline2d{frame, 7}, dxf::polyline2d{frame, 1}, title}});
    write_drawing_file(folder / "sample_r2010.dxf",
                       {dxf::release::r2010, {dxf::lwpolyline{frame}}});
    write_drawing_file(
        folder / "sample_r2010_mixed.dxf",
        {dxf::release::r2010, {dxf::lwpolyline{frame}, dxf::polyline2d{frame, 3}, title}});
}

} // namespace

int main(int argc, char** argv) {
    // The shared main gets write_samples as a callback, and its result becomes the exit code.
    return test_support::sample_writer_main(argc, argv, "write_samples", write_samples);
}
