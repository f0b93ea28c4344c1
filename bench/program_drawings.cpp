/*
 * Builds each program's drawing straight from the sheet numbers and stops before serialising it.
 * Each drawing function computes the frame for itself, so building both Splitmask pieces computes
 * it twice.
 */
#include "bench/program_drawings.hpp"

#include "Splitmask/split_pieces.hpp"
#include "framewright/sheet_drawing.hpp"
#include "framewright/title_text.hpp"
#include "rectwright/frame_drawing.hpp"

namespace bench {

// In field order: width, height, scale, x offset, y offset.
suite::sheet_params worked_example() {
    return suite::sheet_params{2, 1, 10, 100, 50};
}

// The scale is used twice, once through the frame and once in the label text.
dxf::drawing framewright_drawing(const suite::sheet_params& params) {
    return framewright::sheet_drawing(suite::compute_frame(params),
                                      framewright::label_text(site, date, params.scale));
}

dxf::drawing splitmask_left_drawing(const suite::sheet_params& params) {
    return splitmask::left_drawing(suite::compute_frame(params));
}

dxf::drawing splitmask_right_drawing(const suite::sheet_params& params) {
    return splitmask::right_drawing(suite::compute_frame(params));
}

dxf::drawing rectwright_drawing(const suite::sheet_params& params) {
    return rectwright::frame_drawing(suite::compute_frame(params));
}

} // namespace bench
