// Reals in the file read back to the identical double.
#include "tests/dxf/dxf_tags.hpp"
#include "tests/support/exact_doubles.hpp"

#include "common/dxf/internal/tag_writer.hpp"
#include "common/dxf/serialise.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using dxf_test::tags_of;
using dxf_test::values_in;
using test_support::bits;
using test_support::exact_double;

// Values that a careless conversion changes: sums that need 17 digits, a negative zero, integers
// above 2^53, and both ends of the range including a subnormal. The long integer is not a double
// itself: it is stored as -123456789012345680.
const double awkward[] = {
    0.1 + 0.2,
    5280560.000000001,
    3890654.4999999995,
    1e-300,
    -0.0,
    1e17,
    -123456789012345678.0,
    90,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::min(),
};

// The shortest digits that read back, with ".0" added where they have no point. The addition goes
// before an exponent, so 1e+17 becomes 1.0e+17, while 1.5e-07 has its point already and stays.
TEST(dxf_real_text, is_shortest_with_a_point) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{90, "90.0"},
                 {-0.0, "-0.0"},
                 {0.1, "0.1"},
                 {1e17, "1.0e+17"},
                 {1.5e-7, "1.5e-07"},
                 {5280560, "5280560.0"},
                 {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& c : cases) {
        EXPECT_EQ(dxf::real_text(c.value), c.text);
    }
}

TEST(dxf_real_text, reads_back_to_the_identical_double) {
    for (const double value : awkward) {
        const std::string text = dxf::real_text(value);
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        // The bits are compared because == would take 0.0 for -0.0.
        EXPECT_EQ(bits(exact_double(text)), bits(value)) << text;
    }
}

TEST(dxf_coordinates, round_trip_through_both_releases) {
    std::vector<dxf::point> vertices;
    for (const double value : awkward) {
        // Each value is used with both signs, so negative zero and the largest double pass through
        // x as well as y, one of them negated.
        vertices.push_back({value, -value});
    }
    const dxf::drawing r12{dxf::release::r12, {dxf::polyline2d{vertices, 7}}};
    const dxf::drawing r2010{dxf::release::r2010, {dxf::lwpolyline{vertices}}};
    // The entity is the one that carries the coordinates: R12 has a VERTEX for each point, R2010
    // repeats groups 10 and 20 inside one LWPOLYLINE. The drawings are held by reference and must
    // outlive this table.
    const struct {
        const dxf::drawing& drawing;
        const char* entity;
    } files[] = {{r12, "VERTEX"}, {r2010, "LWPOLYLINE"}};
    for (const auto& file : files) {
        const auto tags = tags_of(dxf::serialise(file.drawing));
        const auto xs = values_in(tags, file.entity, 10);
        const auto ys = values_in(tags, file.entity, 20);
        // The counts must match before the loop indexes xs and ys by vertex. A group 10 or 20 of
        // the POLYLINE itself is not counted, since values_in looks only inside the named entity.
        ASSERT_EQ(xs.size(), vertices.size()) << file.entity;
        ASSERT_EQ(ys.size(), vertices.size()) << file.entity;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            EXPECT_EQ(bits(exact_double(xs[i])), bits(vertices[i].x))
                << file.entity << ' ' << xs[i];
            EXPECT_EQ(bits(exact_double(ys[i])), bits(vertices[i].y))
                << file.entity << ' ' << ys[i];
        }
    }
}

// Group 40 holds the text height, groups 10 and 20 its insertion point. The height needs 17 digits
// and the y is tiny, so rounding to a fixed number of decimals would show.
TEST(dxf_coordinates, text_height_and_insert_round_trip) {
    const dxf::text t{"x", 0.1 + 0.2, {5280560.000000001, 1e-300}};
    for (const auto version : {dxf::release::r12, dxf::release::r2010}) {
        const auto tags = tags_of(dxf::serialise({version, {t}}));
        ASSERT_EQ(values_in(tags, "TEXT", 40).size(), 1U);
        EXPECT_EQ(bits(exact_double(values_in(tags, "TEXT", 40)[0])), bits(t.height));
        EXPECT_EQ(bits(exact_double(values_in(tags, "TEXT", 10)[0])), bits(t.insert.x));
        EXPECT_EQ(bits(exact_double(values_in(tags, "TEXT", 20)[0])), bits(t.insert.y));
    }
}

} // namespace
