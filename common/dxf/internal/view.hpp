// Where the drawing lies, so that the file opens with its content in view.
#pragma once

#include "common/dxf/drawing.hpp"

namespace dxf {

struct extents {
    bool empty = true;
    point min;
    point max;
};

// The box around every vertex and text insertion point (and the top of the text's height).
// All coordinates must be finite.
extents drawing_extents(const drawing& d);

// The extents as the header states them, never flat: LibreOffice Draw refuses a drawing
// whose header extents have no width or no height. Where the drawing has no extent in x or
// in y (a vertical or horizontal outline, a sheet of width or height 0), that side is padded
// by half the other side each way, or by 0.5 each way for a single point. Where the padding
// is lost in rounding (coordinates so large that it changes nothing) or overflows, the empty
// form is returned instead, which readers take as "work it out from the entities".
extents header_extents(const extents& e);

struct view {
    point centre;
    double height = 1000;
};

// A view of `aspect` (width / height) that shows the extents with a margin.
view fitting_view(const extents& e, double aspect);

} // namespace dxf
