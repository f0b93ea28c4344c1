/*
 * Throws unwritable_drawing on each call, whatever the drawing holds.
 */
#include "serialise.hpp"

namespace dxf {

std::string serialise_r2010(const drawing&) {
    throw unwritable_drawing("R2010 output is not built yet");
}

} // namespace dxf
