// What the drawing benchmarks give each sheet program's generated_files: the worked example
// (a sheet of 2 by 1 inches at 1:10, centred on (100, 50)), and for framewright a fixed site and
// date, so that every run writes the same bytes.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/core/named_output.hpp"

#include <string_view>

namespace bench {

inline constexpr suite::sheet_params worked_example{2, 1, 10, 100, 50};

// Each program's files for the worked example, named as in a folder "." would hold them.
suite::named_outputs framewright_files();
suite::named_outputs splitmask_files();
suite::named_outputs rectwright_files();

} // namespace bench
