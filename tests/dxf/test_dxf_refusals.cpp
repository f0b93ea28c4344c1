// Drawings that can't become a valid file are refused with a message that says why.
#include "common/dxf/serialise.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Valid as it stands, so a refusal can only come from what a test changes or adds.
const std::vector<dxf::point> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// The message of the refusal, or "" when the drawing was written.
std::string refusal(const dxf::drawing& d) {
    // Only the writer's own exception counts as a refusal. Any other one leaves this function and
    // fails the test, so it can't pass for a drawing that was written.
    try {
        (void)dxf::serialise(d);
    } catch (const dxf::unwritable_drawing& failure) {
        return failure.what();
    }
    return "";
}

std::vector<dxf::point> with_bad_vertex(double value, bool in_y) {
    // Changes one coordinate in a copy. Vertex 2 is neither first nor last, so a check of the end
    // points alone would miss it.
    auto vertices = square;
    (in_y ? vertices[2].y : vertices[2].x) = value;
    return vertices;
}

TEST(dxf_refusal, non_finite_coordinates_and_heights) {
    const struct {
        const char* where;
        // Builds the entity around the bad value. The lambdas return different types, and
        // std::function converts each of them to the common entity.
        std::function<dxf::entity(double)> make;
        bool r12; // the entity has an R12 form
    } places[] = {
        {"polyline x", [](double v) { return dxf::polyline2d{with_bad_vertex(v, false), 1}; },
         true},
        {"polyline y", [](double v) { return dxf::polyline2d{with_bad_vertex(v, true), 1}; }, true},
        {"lwpolyline x", [](double v) { return dxf::lwpolyline{with_bad_vertex(v, false)}; },
         false},
        {"lwpolyline y", [](double v) { return dxf::lwpolyline{with_bad_vertex(v, true)}; }, false},
        {"text x", [](double v) { return dxf::text{"a", 1, {v, 0}}; }, true},
        {"text y", [](double v) { return dxf::text{"a", 1, {0, v}}; }, true},
        {"text height", [](double v) { return dxf::text{"a", v, {0, 0}}; }, true},
    };
    for (const auto& place : places) {
        // Seven places, three values and two releases make 42 combinations. The two lightweight
        // places drop out in R12, which leaves 36.
        for (const double bad : {inf, -inf, nan}) {
            for (const auto version : {dxf::release::r12, dxf::release::r2010}) {
                // R12 refuses a lightweight polyline whatever its coordinates, so the message
                // could be about the entity instead of the number.
                if (version == dxf::release::r12 && !place.r12) {
                    continue;
                }
                // The bad entity comes after a good one: nothing of the drawing is written.
                const dxf::drawing d{version, {dxf::polyline2d{square, 7}, place.make(bad)}};
                // Only the shared part of the message is looked for. A drawing that was written
                // gives "", in which it isn't found, so that fails as well.
                EXPECT_NE(refusal(d).find("infinite or NaN coordinate"), std::string::npos)
                    << place.where << ' ' << bad << ": '" << refusal(d) << "'";
            }
        }
    }
}

TEST(dxf_refusal, what_a_release_or_any_file_cannot_hold) {
    // Each drawing breaks one rule, so the message to expect is certain, and it is compared in
    // full. The colours 257 and -1 lie just outside both ends of the range, and one vertex is just
    // below the minimum of two.
    const struct {
        const char* what;
        dxf::drawing drawing;
        const char* message;
    } cases[] = {
        {"lightweight polyline in R12",
         {dxf::release::r12, {dxf::lwpolyline{square}}},
         "cannot write a lightweight polyline in an R12 DXF drawing"},
        {"colour above 256",
         {dxf::release::r12, {dxf::polyline2d{square, 257}}},
         "cannot write a DXF polyline with colour 257: ACI colours run from 0 to 256"},
        {"negative colour",
         {dxf::release::r2010, {dxf::polyline2d{square, -1}}},
         "cannot write a DXF polyline with colour -1: ACI colours run from 0 to 256"},
        {"one vertex",
         {dxf::release::r12, {dxf::polyline2d{{{1, 1}}, 7}}},
         "cannot write a DXF polyline with fewer than two vertices"},
        {"no vertices",
         {dxf::release::r2010, {dxf::lwpolyline{}}},
         "cannot write a DXF polyline with fewer than two vertices"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.drawing), c.message) << c.what;
    }
}

// The near side of the same limits: no entities at all, colours 0 and 256, and an empty text of
// height 0. The outline is one point five times, which passes because vertices are counted whether
// or not they differ.
TEST(dxf_refusal, edge_values_that_are_written) {
    const std::vector<dxf::point> zero_size(5, {5280560, 3890654});
    const dxf::drawing cases[] = {
        {dxf::release::r12, {}},
        {dxf::release::r2010, {}},
        {dxf::release::r12, {dxf::polyline2d{zero_size, 0}, dxf::polyline2d{zero_size, 256}}},
        {dxf::release::r2010, {dxf::lwpolyline{zero_size}, dxf::text{"", 0, {0, 0}}}},
    };
    for (const auto& d : cases) {
        EXPECT_EQ(refusal(d), "");
    }
}

} // namespace
