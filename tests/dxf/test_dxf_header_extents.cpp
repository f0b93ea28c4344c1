// $EXTMIN and $EXTMAX in the header: the box around the drawing, never flat, so that readers
// that scale the drawing by its extents (LibreOffice Draw) can open every drawing.
#include "tests/dxf/dxf_tags.hpp"
#include "tests/support/exact_doubles.hpp"

#include "common/dxf/serialise.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dxf_test::tags_of;
using test_support::exact_double;

struct box {
    double min_x, min_y, max_x, max_y;
};

// The x and y of $EXTMIN and $EXTMAX as written.
box header_box(const std::string& file) {
    const auto tags = tags_of(file);
    std::vector<double> values;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code == 9 && (tags[i].value == "$EXTMIN" || tags[i].value == "$EXTMAX")) {
            values.push_back(exact_double(tags.at(i + 1).value));
            values.push_back(exact_double(tags.at(i + 2).value));
        }
    }
    EXPECT_EQ(values.size(), 4U);
    values.resize(4);
    return {values[0], values[1], values[2], values[3]};
}

std::vector<dxf::point> ring(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
}

TEST(dxf_header_extents, flat_drawings_get_a_padded_box_in_both_releases) {
    constexpr double none = 1e20;
    const struct {
        const char* what;
        std::vector<dxf::point> outline;
        box expected;
    } cases[] = {
        {"a box stays as drawn", ring(90, 45, 110, 55), {90, 45, 110, 55}},
        {"no width: half the height each side", ring(100, 45, 100, 55), {95, 45, 105, 55}},
        {"no height: half the width above and below", ring(90, 50, 110, 50), {90, 40, 110, 60}},
        {"a point: a unit box around it", ring(100, 50, 100, 50), {99.5, 49.5, 100.5, 50.5}},
        {"a sheet of width 0 on the Kentucky grid",
         ring(5280560, 3890104, 5280560, 3891204),
         {5280010, 3890104, 5281110, 3891204}},
        // The padding is lost in rounding: the empty form, not a flat box.
        {"no width far out", ring(1e300, 0, 1e300, 10), {none, none, -none, -none}},
        // Half the height overflows: the empty form.
        {"no width, height beyond the doubles' range",
         ring(0, -1.7e308, 0, 1.7e308),
         {none, none, -none, -none}},
    };
    for (const auto& c : cases) {
        for (const auto version : {dxf::release::r12, dxf::release::r2010}) {
            const dxf::drawing d = version == dxf::release::r12
                                       ? dxf::drawing{version, {dxf::polyline2d{c.outline, 7}}}
                                       : dxf::drawing{version, {dxf::lwpolyline{c.outline}}};
            const box written = header_box(dxf::serialise(d));
            EXPECT_EQ(written.min_x, c.expected.min_x) << c.what;
            EXPECT_EQ(written.min_y, c.expected.min_y) << c.what;
            EXPECT_EQ(written.max_x, c.expected.max_x) << c.what;
            EXPECT_EQ(written.max_y, c.expected.max_y) << c.what;
        }
    }
}

TEST(dxf_header_extents, text_counts_with_its_height) {
    // A text alone at x = 3: its insertion point and the top of its height, no width.
    const dxf::drawing d{dxf::release::r12, {dxf::text{"A", 2, {3, 4}}}};
    const box written = header_box(dxf::serialise(d));
    EXPECT_EQ(written.min_x, 2);
    EXPECT_EQ(written.min_y, 4);
    EXPECT_EQ(written.max_x, 4);
    EXPECT_EQ(written.max_y, 6);
}

TEST(dxf_header_extents, empty_drawing_keeps_the_empty_form) {
    const box written = header_box(dxf::serialise({dxf::release::r2010, {}}));
    EXPECT_EQ(written.min_x, 1e20);
    EXPECT_EQ(written.max_y, -1e20);
}

} // namespace
