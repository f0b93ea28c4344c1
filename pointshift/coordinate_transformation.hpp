// The one coordinate transformation of the program, through PROJ: WGS 84 latitude/longitude to
// NAD83 / Kentucky Single Zone grid coordinates in US survey feet.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pointshift {

// PROJ could not create the transformation or refused to transform a point. what() is PROJ's
// description.
// The two systems, as PROJ names them (the build's, from this folder's CMakeLists.txt, which
// names them in the window's title too).
inline constexpr const char* source_crs = SOURCE_CRS;
inline constexpr const char* target_crs = TARGET_CRS;

struct transformation_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct grid_point {
    double easting;  // US survey feet
    double northing; // US survey feet
};

class coordinate_transformation {
  public:
    // Creates the transformation from source_crs to target_crs with its axes in display order:
    // longitude then latitude in, easting then northing out. PROJ picks the operation between the
    // two systems. PROJ looks for its data (proj.db) only in `search_paths` (UTF-8), or where it
    // always does when they are empty. Throws transformation_error saying why PROJ failed.
    explicit coordinate_transformation(const std::vector<std::string>& search_paths = {});
    ~coordinate_transformation();
    coordinate_transformation(coordinate_transformation&&) noexcept;
    coordinate_transformation& operator=(coordinate_transformation&&) noexcept;

    // One point, degrees in. Whatever PROJ computes is returned, also far outside the zone
    // and infinite or NaN values; a point that PROJ flags as an error (a latitude beyond the
    // poles, say) throws transformation_error with PROJ's description and the point.
    grid_point forward(double longitude, double latitude) const;

  private:
    struct state;
    std::unique_ptr<state> state_;
};

} // namespace pointshift
