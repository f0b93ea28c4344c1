/*
 * Turns the five sheet numbers into the finished bytes of two drawings, in memory. The frame is
 * computed once and cut into both pieces, so their common edge comes from the same doubles.
 */
#include "Splitmask/generated_files.hpp"

#include "Splitmask/split_pieces.hpp"

#include "common/core/path_rules.hpp"

#include "common/dxf/serialise.hpp"

namespace splitmask {

suite::named_outputs generated_files(const suite::sheet_params& params, std::string_view folder) {
    const suite::sheet_frame frame = suite::compute_frame(params);
    suite::named_outputs files;
    files.push_back(
        {suite::join_path(folder, "SplitmaskLeft.dxf"), dxf::serialise(left_drawing(frame))});
    files.push_back(
        {suite::join_path(folder, "SplitmaskRight.dxf"), dxf::serialise(right_drawing(frame))});
    return files;
}

} // namespace splitmask
