/*
 * Checks the label line for whole, fractional and very large scales.
 */
#include "framewright/title_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(label_text, site_date_and_the_scale_in_inch_and_foot_marks) {
    // The scale keeps six significant digits and drops trailing zeros: 2.5 stays 2.5, while
    // 1234567 becomes 1.23457e+06.
    const struct {
        double scale;
        const char* text;
    } cases[] = {
        {100, "maps.example.org 2026-12-20 SCALE 1\"=100'"},
        {10, "maps.example.org 2026-12-20 SCALE 1\"=10'"},
        {2.5, "maps.example.org 2026-12-20 SCALE 1\"=2.5'"},
        {1.5e6, "maps.example.org 2026-12-20 SCALE 1\"=1.5e+06'"},
        {1234567, "maps.example.org 2026-12-20 SCALE 1\"=1.23457e+06'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framewright::label_text("maps.example.org", "2026-12-20", c.scale), c.text)
            << c.scale;
    }
}

} // namespace
