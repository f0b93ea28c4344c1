// What every release refuses to write, checked before any text is produced.
#pragma once

#include "dxf/drawing.hpp"

namespace dxf {

// Throws unwritable_drawing for an infinite or NaN coordinate or text height, an ACI
// colour outside 0..256, or a polyline with fewer than two vertices.
void check_writable(const drawing& d);

} // namespace dxf
