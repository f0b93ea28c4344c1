// Doubles compared bit for bit, and read from text without any rounding of our own.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace test_support {

// The bits of a double: EXPECT_EQ on them tells -0.0 from 0.0 and NaNs apart.
inline std::uint64_t bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// The double that the whole of `text` reads as (correctly rounded by from_chars). Text that
// isn't one number fails the current test and gives NaN.
inline double exact_double(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        ADD_FAILURE() << "not a number: '" << text << "'";
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

} // namespace test_support
