// What every release refuses to write, checked before any text is produced.
#pragma once

#include "common/dxf/drawing.hpp"

namespace dxf {

// Throws unwritable_drawing for an infinite or NaN coordinate or text height, an ACI
// colour outside 0..256, or a polyline with fewer than two vertices.
void check_writable(const drawing& d);

// Throws unwritable_drawing for an infinite or NaN value: check_writable's test of every
// coordinate, and the tag writer's of every real it writes (values computed from the
// drawing, such as its extents, can overflow).
void check_finite(double value);

} // namespace dxf
