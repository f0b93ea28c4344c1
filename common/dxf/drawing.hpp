// The document model of a DXF drawing: what the programs put into model space.
// Pure data; the serialisers in serialise.hpp turn it into the text of a release.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace dxf {

enum class release { r12, r2010 };

struct point {
    double x = 0;
    double y = 0;
};

// An old-style 2D polyline (POLYLINE / VERTEX ... / SEQEND) with an ACI colour.
// The vertices are written as given; the closed flag is never set.
struct polyline2d {
    std::vector<point> vertices;
    int color = 256; // ACI number; 256 is "by layer"
};

// A lightweight polyline (LWPOLYLINE, R2000 and later): vertices only, closed flag not set,
// colour by layer, no widths, bulges or elevation.
struct lwpolyline {
    std::vector<point> vertices;
};

// Single-line text, left aligned on its baseline, rotation 0, default style and layer.
// `value` is UTF-8.
struct text {
    std::string value;
    double height = 1;
    point insert;
};

using entity = std::variant<polyline2d, lwpolyline, text>;

struct drawing {
    release version = release::r12;
    std::vector<entity> entities; // model space, in drawing order
};

} // namespace dxf
