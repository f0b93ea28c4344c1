// Each sheet program's drawing, built in memory with the program's own builder, for the
// benchmarks. ezdxf_drawings.py builds the same drawings with ezdxf.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/dxf/drawing.hpp"

namespace bench {

// The worked example: a sheet of 2 by 1 inches at 1:10, centred on (100, 50).
suite::sheet_params worked_example();

// framewright's title text uses this site and a fixed date, so every run builds the same text.
inline constexpr const char* site = "sheettools.example.com";
inline constexpr const char* date = "2025-01-01";

dxf::drawing framewright_drawing(const suite::sheet_params& params);
dxf::drawing splitmask_left_drawing(const suite::sheet_params& params);
dxf::drawing splitmask_right_drawing(const suite::sheet_params& params);
dxf::drawing rectwright_drawing(const suite::sheet_params& params);

} // namespace bench
