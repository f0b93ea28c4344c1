// Serialisers: a drawing as the complete bytes of a DXF file. Pure: no I/O.
#pragma once

#include "common/dxf/drawing.hpp"

#include <stdexcept>
#include <string>

namespace dxf {

// Raised for a drawing that can't be written as a valid file: a coordinate or height
// that is infinite or NaN, an ACI colour outside 0..256, a polyline of fewer than two
// vertices, or an entity that the release has no form for (a lightweight polyline in R12).
struct unwritable_drawing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole file, in the drawing's release. Line ends are CR LF in every file, as AutoCAD
// writes them. Throws unwritable_drawing; nothing partial is returned.
std::string serialise(const drawing& d);

} // namespace dxf
