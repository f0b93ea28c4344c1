// Where the drawing lies, so that the file opens with its content in view.
#pragma once

#include "dxf/drawing.hpp"

namespace dxf {

struct extents {
    bool empty = true;
    point min;
    point max;
};

// The box around every vertex and text insertion point (and the top of the text's height).
// All coordinates must be finite.
extents drawing_extents(const drawing& d);

struct view {
    point centre;
    double height = 1000;
};

// A view of `aspect` (width / height) that shows the extents with a margin.
view fitting_view(const extents& e, double aspect);

} // namespace dxf
