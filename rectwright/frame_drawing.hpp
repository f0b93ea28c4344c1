// The rectwright drawing: the bare frame as one lightweight polyline, release R2010.
#pragma once

#include "common/core/frame_geometry.hpp"

#include "common/dxf/drawing.hpp"

namespace rectwright {

// Exactly one LWPOLYLINE through the frame's ring; nothing else set on it.
dxf::drawing frame_drawing(const suite::sheet_frame& frame);

} // namespace rectwright
