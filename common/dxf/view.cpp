/*
 * Finds the box around a drawing's entities and derives the header extents and a fitting view from
 * it. One box grows over the entities in turn, its empty flag telling whether a point has been
 * seen. An empty box stays empty in the header and gives a default view.
 */
#include "common/dxf/internal/view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dxf {
namespace {

void include(extents& e, point p) {
    // The first point becomes the whole box; otherwise the initial corners would count as drawn.
    if (e.empty) {
        e = {false, p, p};
        return;
    }
    e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
    e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
}

void include(extents& e, const polyline2d& p) {
    for (const auto& v : p.vertices) {
        include(e, v);
    }
}

void include(extents& e, const lwpolyline& p) {
    for (const auto& v : p.vertices) {
        include(e, v);
    }
}

void include(extents& e, const text& t) {
    include(e, t.insert);
    // Text counts as a vertical line from its insertion point; its width is not considered.
    const double top = t.insert.y + t.height;
    if (std::isfinite(top)) {
        include(e, {t.insert.x, top});
    }
}

} // namespace

extents drawing_extents(const drawing& d) {
    extents e;
    for (const auto& entity : d.entities) {
        std::visit([&e](const auto& item) { include(e, item); }, entity);
    }
    return e;
}

extents header_extents(const extents& e) {
    if (e.empty) {
        return e;
    }
    const double width = e.max.x - e.min.x;
    const double height = e.max.y - e.min.y;
    const double unit_half = 0.5;
    double pad_x = 0;
    double pad_y = 0;
    // A flat box is padded to a square: width 0 and height 10 give pad_x 5. A single point becomes
    // a 1 by 1 box.
    if (width == 0) {
        pad_x = height == 0 ? unit_half : height / 2;
    }
    if (height == 0) {
        pad_y = width == 0 ? unit_half : width / 2;
    }
    const extents padded{
        false, {e.min.x - pad_x, e.min.y - pad_y}, {e.max.x + pad_x, e.max.y + pad_y}};
    const bool finite = std::isfinite(padded.min.x) && std::isfinite(padded.min.y) &&
                        std::isfinite(padded.max.x) && std::isfinite(padded.max.y);
    // Padding can vanish in rounding: at 1e20 adding 0.5 changes nothing, so the box would still
    // be flat and is returned as empty.
    if (!finite || !(padded.min.x < padded.max.x) || !(padded.min.y < padded.max.y)) {
        return {};
    }
    return padded;
}

view fitting_view(const extents& e, double aspect) {
    if (e.empty) {
        return {};
    }
    // Halves first: the sum of two large coordinates may overflow, their halves can't.
    const point centre{e.min.x / 2 + e.max.x / 2, e.min.y / 2 + e.max.y / 2};
    const double width = e.max.x - e.min.x;
    const double height = e.max.y - e.min.y;
    // Width counts as the height it needs: 20 by 5 at aspect 2 gives max(5, 10) * 1.1 = 11.
    double fit = std::max(height, width / aspect) * 1.1;
    if (!std::isfinite(fit)) {
        fit = std::numeric_limits<double>::max();
    } else if (fit == 0) {
        // A single point has no size, and the view height must not be 0.
        fit = 1;
    }
    return {centre, fit};
}

} // namespace dxf
