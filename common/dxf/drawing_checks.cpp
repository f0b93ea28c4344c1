/*
 * Walks a drawing's entities and throws at the first value that can't be written. Each entity goes
 * to the check for its type, and coordinates and heights end in check_finite.
 */
#include "common/dxf/internal/drawing_checks.hpp"

#include "common/dxf/serialise.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace dxf {

void check_finite(double value) {
    if (!std::isfinite(value)) {
        throw unwritable_drawing("cannot write a DXF drawing with an infinite or NaN coordinate");
    }
}

namespace {

void check_point(const point& p) {
    check_finite(p.x);
    check_finite(p.y);
}

void check_vertices(const std::vector<point>& vertices) {
    if (vertices.size() < 2) {
        throw unwritable_drawing("cannot write a DXF polyline with fewer than two vertices");
    }
    for (const auto& v : vertices) {
        check_point(v);
    }
}

void check(const polyline2d& p) {
    check_vertices(p.vertices);
    // Both ends are valid: 0 and 256 pass, -1 and 257 throw.
    if (p.color < 0 || p.color > 256) {
        throw unwritable_drawing("cannot write a DXF polyline with colour " +
                                 std::to_string(p.color) + ": ACI colours run from 0 to 256");
    }
}

void check(const lwpolyline& p) {
    check_vertices(p.vertices);
}

void check(const text& t) {
    check_point(t.insert);
    check_finite(t.height);
}

} // namespace

void check_writable(const drawing& d) {
    for (const auto& e : d.entities) {
        // The overload is chosen at compile time, so an entity type added to the variant needs its
        // own check to build. The release plays no part here: a lightweight polyline passes even
        // in an R12 drawing.
        std::visit([](const auto& entity) { check(entity); }, e);
    }
}

} // namespace dxf
