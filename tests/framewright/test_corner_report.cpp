/*
 * Checks the text that corner_report makes from a frame: one line per corner, anticlockwise from
 * the bottom left, with the caller's line end or the platform's by default. The frames come from
 * compute_frame, so a change to its arithmetic shows up here too.
 */
#include "framewright/corner_report.hpp"
#include "tests/support/expected_line_end.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using framewright::corner_report;
using suite::compute_frame;

TEST(corner_report, four_lines_with_x_in_column_fifteen_for_either_line_end) {
    const auto frame = compute_frame({2, 1, 10, 100, 50});
    const char* const lines[] = {
        "Bottom-Left:  X=90.0, Y=45.0",
        "Bottom-Right: X=110.0, Y=45.0",
        "Top-Right:    X=110.0, Y=55.0",
        "Top-Left:     X=90.0, Y=55.0",
    };
    for (const std::string line_end : {"\n", "\r\n"}) {
        std::string expected;
        for (const char* line : lines) {
            expected += line + line_end;
        }
        EXPECT_EQ(corner_report(frame, line_end), expected)
            << "line end " << (line_end == "\n" ? "LF" : "CR LF");
    }
    // Without a second argument the line end is the platform's.
    EXPECT_EQ(corner_report(frame), corner_report(frame, test_support::expected_line_end));
}

TEST(corner_report, numbers_in_full_precision) {
    // Seven-digit ground coordinates stay positional; a sum that isn't a short decimal keeps
    // every digit that tells its double apart.
    const auto frame = compute_frame({0.004, 17, 100, 0.1, 3850000});
    // 0.004 at 1:100 is 0.4 wide, so x runs from 0.1 - 0.2 to 0.1 + 0.2, which is
    // 0.30000000000000004 in doubles.
    EXPECT_EQ(corner_report(frame, "\n"), "Bottom-Left:  X=-0.1, Y=3849150.0\n"
                                          "Bottom-Right: X=0.30000000000000004, Y=3849150.0\n"
                                          "Top-Right:    X=0.30000000000000004, Y=3850850.0\n"
                                          "Top-Left:     X=-0.1, Y=3850850.0\n");
}

} // namespace
