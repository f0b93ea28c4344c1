// What a press of Generate writes: the sheet drawing (R12) at the chosen path and the corner
// report "4corners.txt" beside it, the drawing first.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/core/named_output.hpp"

#include <string_view>

namespace framewright {

// The drawing's title names `site` and `date` (YYYY-MM-DD).
suite::named_outputs generated_files(const suite::sheet_params& params,
                                     std::string_view drawing_path, std::string_view site,
                                     std::string_view date);

} // namespace framewright
