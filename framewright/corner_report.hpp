// The corner report "4corners.txt": the frame's four corners, one a line.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/core/line_end.hpp"

#include <string>
#include <string_view>

namespace framewright {

// Bottom-left, bottom-right, top-right, top-left, each as "<name>X=<x>, Y=<y>" with "X=" in
// the fifteenth column, numbers by number_text, every line ended by `line_end`.
std::string corner_report(const suite::sheet_frame& frame,
                          std::string_view line_end = suite::native_line_end);

} // namespace framewright
