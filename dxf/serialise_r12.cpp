/*
 * Throws unwritable_drawing for every drawing, without looking at its content.
 */
#include "serialise.hpp"

namespace dxf {

std::string serialise_r12(const drawing&) {
    throw unwritable_drawing("R12 output is not built yet");
}

} // namespace dxf
