#include "common/core/frame_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using suite::compute_frame;
using suite::sheet_params;

constexpr double inf = std::numeric_limits<double>::infinity();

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

// Each case holds inputs for which another order of the same operations gives another
// double; the ASSERTs say so before the frame is computed.
TEST(compute_frame, keeps_the_stated_order_of_operations) {
    // The title-block width is (width x scale) x 0.3.
    const double w = 17.3, s = 20;
    ASSERT_NE((w * s) * 0.3, w * (s * 0.3));
    EXPECT_EQ(compute_frame(sheet_params{w, 11, s, 5280560.1, 3890654.7}).t_w, (w * s) * 0.3);

    // Halving and quartering are exact in binary, so where a factor 1/2 or 1/4 goes changes
    // the result only where a product leaves the range of doubles: the frame of this sheet
    // is infinite, where the other orders stay finite.
    const double big = 1e308;
    ASSERT_TRUE(std::isfinite(0 - big * (2 / 2.0))); // offset - width x (scale / 2)
    ASSERT_TRUE(std::isfinite(0 - (big / 2) * 2));   // offset - (width / 2) x scale
    ASSERT_TRUE(std::isfinite(big * (2 * 0.25)));    // height x (scale x 0.25)
    const auto huge = compute_frame(sheet_params{big, big, 2, 0, 0});
    EXPECT_EQ(huge.x0, -inf);
    EXPECT_EQ(huge.t_h, inf);

    // The corners are offset -/+ draw / 2, not (2 x offset -/+ draw) / 2.
    ASSERT_NE(big - 20 / 2.0, (2 * big - 20) / 2);
    ASSERT_NE(big + 10 / 2.0, (2 * big + 10) / 2);
    const auto far = compute_frame(sheet_params{2, 1, 10, big, big});
    EXPECT_EQ(far.x0, big - 20 / 2.0);
    EXPECT_EQ(far.y1, big + 10 / 2.0);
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
