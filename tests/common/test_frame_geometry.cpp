#include "common/core/frame_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using suite::compute_frame;
using suite::sheet_params;

TEST(compute_frame, worked_example) {
    const auto f = compute_frame(sheet_params{2, 1, 10, 100, 50});
    EXPECT_EQ(f.draw_w, 20);
    EXPECT_EQ(f.draw_h, 10);
    EXPECT_EQ(f.x0, 90);
    EXPECT_EQ(f.y0, 45);
    EXPECT_EQ(f.x1, 110);
    EXPECT_EQ(f.y1, 55);
    EXPECT_EQ(f.t_w, 6);
    EXPECT_EQ(f.t_h, 2.5);
}

TEST(compute_frame, keeps_the_stated_order_of_operations) {
    // x0 is offset - (draw_w / 2), not (2 * offset - draw_w) / 2 or similar: with these
    // values the orders give different doubles.
    const sheet_params p{17.3, 11.1, 0.1, 5280560.1, 3890654.7};
    const auto f = compute_frame(p);
    const double draw_w = 17.3 * 0.1;
    EXPECT_EQ(f.draw_w, draw_w);
    EXPECT_EQ(f.x0, 5280560.1 - draw_w / 2);
    EXPECT_EQ(f.x1, 5280560.1 + draw_w / 2);
    EXPECT_EQ(f.t_w, draw_w * 0.3);
    EXPECT_EQ(f.t_h, (11.1 * 0.1) * 0.25);
}

TEST(compute_frame, zero_and_negative_sizes_pass_through) {
    const auto zero = compute_frame(sheet_params{0, 1, 10, 100, 50});
    EXPECT_EQ(zero.x0, zero.x1);
    EXPECT_EQ(zero.x0, 100);

    const auto negative_width = compute_frame(sheet_params{-2, 1, 10, 100, 50});
    EXPECT_EQ(negative_width.x0, 110);
    EXPECT_EQ(negative_width.x1, 90);
    EXPECT_EQ(negative_width.t_w, -6);

    const auto negative_scale = compute_frame(sheet_params{2, 1, -10, 100, 50});
    EXPECT_EQ(negative_scale.x0, 110);
    EXPECT_EQ(negative_scale.y0, 55);
    EXPECT_EQ(negative_scale.x1, 90);
    EXPECT_EQ(negative_scale.y1, 45);
}

TEST(rectangle_ring, corners_in_order_and_first_repeated) {
    const auto r = suite::rectangle_ring(90, 45, 110, 55);
    const suite::ring expected{{{90, 45}, {110, 45}, {110, 55}, {90, 55}, {90, 45}}};
    EXPECT_EQ(r, expected);
}

} // namespace
