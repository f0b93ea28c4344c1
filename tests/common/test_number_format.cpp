/*
 * Runs three writers of doubles as text, number_text, general_text and fixed3_text, over tables of
 * values with the exact string expected. A loop takes a table row by row, so a new case is one
 * more row. The failure message is the expected text, which tells which row broke.
 */
#include "common/core/number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// Negated in the tables too: both signs must read "nan", while infinity keeps its minus.
const double nan_value = std::numeric_limits<double>::quiet_NaN();

struct format_case {
    double value;
    const char* text;
};

// Plain notation runs from 0.0001 up to below 1e16, and whole numbers there gain ".0"; outside
// that range the exponent has at least two digits, as in 1e-05.
TEST(number_text, writes_shortest_round_trip_digits) {
    const format_case cases[] = {
        {90, "90.0"},
        {104.12, "104.12"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {-1.5e16, "-1.5e+16"},
        {9999999999999998, "9999999999999998.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-84.87, "-84.87"},
        {5280560, "5280560.0"},
        {1e-300, "1e-300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {0.000123, "0.000123"},
        {123456789012345.6, "123456789012345.6"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan_value, "nan"},
        {-nan_value, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::number_text(c.value), c.text) << c.text;
    }
}

// Rounding comes before the choice of notation: 999999.5 rounds to 1000000, which has seven
// digits, and so becomes 1e+06.
TEST(general_text, six_significant_digits_as_g) {
    const format_case cases[] = {
        {100, "100"},       {10, "10"},
        {2.5, "2.5"},       {0.5, "0.5"},
        {0, "0"},           {-0.0, "-0"},
        {1.5e6, "1.5e+06"}, {1.234567e6, "1.23457e+06"},
        {0.00001, "1e-05"}, {0.0009765625, "0.000976562"}, // an exact tie goes to the even digit
        {99.999995, "100"}, {999999.5, "1e+06"},
        {123456, "123456"}, {-2.5, "-2.5"},
        {0.0001, "0.0001"}, {1e100, "1e+100"},
        {inf, "inf"},       {-inf, "-inf"},
        {nan_value, "nan"}, {-nan_value, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::general_text(c.value), c.text) << c.text;
    }
}

// A value that rounds to zero keeps its sign: -0.0001 gives "-0.000".
TEST(fixed3_text, three_decimals_rounded_from_the_exact_value) {
    const format_case cases[] = {
        {5, "5.000"},
        {-84.87, "-84.870"},
        {0.0625, "0.062"}, // exact tie, to even
        {0.0635, "0.064"}, // the double lies above the tie
        {2.0005, "2.001"}, // the double lies above the tie
        {1.0005, "1.000"}, // the double lies below the tie
        {-0.0001, "-0.000"},
        {-0.0, "-0.000"},
        {0.0, "0.000"},
        {1234567.8915, "1234567.891"}, // the double lies below the tie
        {1e20, "100000000000000000000.000"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan_value, "nan"},
        {-nan_value, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::fixed3_text(c.value), c.text) << c.text;
    }
}

} // namespace
