// The conversion log's line: what was read and what it became, in locale-free number text.
#pragma once

#include "common/core/line_end.hpp"

#include <string>
#include <string_view>

namespace pointshift {

// "Lat: <lat>, Lon: <lon> -> X: <easting>, Y: <northing>" and `line_end`. Latitude and
// longitude as the shortest text that reads back to the same double (38.2, 38.0), easting and
// northing with exactly three decimals.
std::string log_line(double lat, double lon, double easting, double northing,
                     std::string_view line_end = suite::native_line_end);

} // namespace pointshift
