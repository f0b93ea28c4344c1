/*
 * Builds R12 drawings in memory: callers start from the empty drawing and append outlines and
 * texts to its entity list, whose order is the order in which they are later written.
 */
#include "common/core/r12_drawing.hpp"

#include <utility>

namespace suite {

dxf::drawing new_r12_drawing() {
    return dxf::drawing{dxf::release::r12, {}};
}

// The colour is stored unchecked; one outside 0 to 256 is refused when the drawing is serialised.
void add_outline(dxf::drawing& drawing, const ring& outline, int color) {
    dxf::polyline2d polyline;
    polyline.color = color;
    for (const auto& corner : outline) {
        polyline.vertices.push_back({corner.x, corner.y});
    }
    drawing.entities.emplace_back(std::move(polyline));
}

void add_text(dxf::drawing& drawing, std::string value, double height, ground_point insert) {
    drawing.entities.emplace_back(dxf::text{std::move(value), height, {insert.x, insert.y}});
}

} // namespace suite
