/*
 * Builds the whole line, ending included, as one string. Latitude comes first here, while
 * coordinate_transformation::forward takes longitude first; mind the order when passing values on.
 */
#include "pointshift/log_line.hpp"

#include "common/core/number_format.hpp"

namespace pointshift {

std::string log_line(double lat, double lon, double easting, double northing,
                     std::string_view line_end) {
    std::string line = "Lat: " + suite::number_text(lat) + ", Lon: " + suite::number_text(lon) +
                       " -> X: " + suite::fixed3_text(easting) +
                       ", Y: " + suite::fixed3_text(northing);
    line += line_end;
    return line;
}

} // namespace pointshift
