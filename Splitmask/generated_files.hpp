// What a press of Generate writes: "SplitmaskLeft.dxf" and "SplitmaskRight.dxf" (R12) in the
// chosen folder, the left first.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/core/named_output.hpp"

#include <string_view>

namespace splitmask {

suite::named_outputs generated_files(const suite::sheet_params& params, std::string_view folder);

} // namespace splitmask
