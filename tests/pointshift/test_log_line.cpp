/*
 * Checks the log line as exact text: the input angles in the shortest form that reads back to the
 * same double, the results with three decimals.
 */
#include "pointshift/log_line.hpp"
#include "tests/support/expected_line_end.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct log_case {
    double lat, lon, easting, northing;
    const char* line_end;
    const char* expected;
};

TEST(log_line, is_the_parsed_numbers_and_fixed_three_decimals_byte_for_byte) {
    const double inf = std::numeric_limits<double>::infinity();
    // 0.0625 lies exactly between two results and goes to the even digit, 0.062; -0.0001 rounds to
    // zero but keeps its sign.
    const log_case cases[] = {
        {38.20, -84.87, 5174120.0186977, 3961711.45176, "\n",
         "Lat: 38.2, Lon: -84.87 -> X: 5174120.019, Y: 3961711.452\n"},
        {38, -85, 4921250, 3280833.333, "\r\n",
         "Lat: 38.0, Lon: -85.0 -> X: 4921250.000, Y: 3280833.333\r\n"},
        {0.1 + 0.2, -0.0, 0.0625, -0.0001, "\n",
         "Lat: 0.30000000000000004, Lon: -0.0 -> X: 0.062, Y: -0.000\n"},
        {inf, std::nan(""), inf, -inf, "\n", "Lat: inf, Lon: nan -> X: inf, Y: -inf\n"},
    };
    for (const log_case& c : cases) {
        // Comparing text lets the nan row be checked, since a NaN never equals itself as a number.
        EXPECT_EQ(pointshift::log_line(c.lat, c.lon, c.easting, c.northing, c.line_end),
                  c.expected);
    }
}

TEST(log_line, ends_with_the_platforms_line_end) {
    EXPECT_EQ(pointshift::log_line(38.2, -84.87, 1, 2),
              "Lat: 38.2, Lon: -84.87 -> X: 1.000, Y: 2.000" +
                  std::string(test_support::expected_line_end));
}

} // namespace
