#include "framewright/sheet_drawing.hpp"

#include <gtest/gtest.h>

namespace {

using suite::compute_frame;
using suite::sheet_params;

struct strip_case {
    const char* name;
    sheet_params params;
    double s_h, text_height, margin, text_x, text_y;
};

// The second sheet is one where other groupings give other doubles: x1 + (margin - t_w)
// gives 125.1526, draw_h * 0.01 gives 1.073 as the height and -2.5769999999999986 as the y.
TEST(layout_strip, strip_height_text_height_and_position_in_their_order_of_operations) {
    const strip_case cases[] = {
        {"worked example", {2, 1, 10, 100, 50}, 0.5, 0.1, 0.12, 104.12, 45.1},
        {"rounding sensitive",
         {3.3, 2.9, 37, 100, 50},
         5.365,
         1.0730000000000002,
         0.7325999999999999,
         125.15260000000002,
         -2.576999999999998},
    };
    for (const auto& c : cases) {
        const auto strip = framewright::layout_strip(compute_frame(c.params));
        EXPECT_EQ(strip.s_h, c.s_h) << c.name;
        EXPECT_EQ(strip.text_height, c.text_height) << c.name;
        EXPECT_EQ(strip.margin, c.margin) << c.name;
        EXPECT_EQ(strip.text_pos.x, c.text_x) << c.name;
        EXPECT_EQ(strip.text_pos.y, c.text_y) << c.name;
    }
}

} // namespace
