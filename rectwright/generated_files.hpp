// What a press of Generate writes: the frame drawing (R2010) at the chosen path.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/core/named_output.hpp"

#include <string_view>

namespace rectwright {

suite::named_outputs generated_files(const suite::sheet_params& params,
                                     std::string_view drawing_path);

} // namespace rectwright
