// One serialiser per release, which serialise() picks by the drawing's release. Each checks
// the drawing first and throws unwritable_drawing as serialise() does.
#pragma once

#include "common/dxf/drawing.hpp"

#include <string>

namespace dxf {

std::string serialise_r12(const drawing& d);
std::string serialise_r2010(const drawing& d);

} // namespace dxf
