// The sheet on the ground: frame and title block from the five sheet numbers.
#pragma once

#include <array>

namespace suite {

struct sheet_params {
    double width = 0;    // inches
    double height = 0;   // inches
    double scale = 0;    // X of 1:X, feet per inch
    double x_offset = 0; // ground easting of the centre, feet
    double y_offset = 0; // ground northing of the centre, feet
};

struct sheet_frame {
    double draw_w = 0, draw_h = 0;
    double x0 = 0, y0 = 0;   // bottom left
    double x1 = 0, y1 = 0;   // top right
    double t_w = 0, t_h = 0; // title block, bottom right corner
};

struct ground_point {
    double x = 0;
    double y = 0;
    friend bool operator==(const ground_point&, const ground_point&) = default;
};

// A closed outline: four corners and the first again.
using ring = std::array<ground_point, 5>;

// The frame, in exactly this order of operations (the results are written in full precision):
// draw = size * scale; x0 = x - draw_w / 2; x1 = x + draw_w / 2 (likewise y);
// t_w = draw_w * 0.3; t_h = draw_h * 0.25.
sheet_frame compute_frame(const sheet_params& p);

// The ring through (left, bottom), (right, bottom), (right, top), (left, top), (left, bottom).
ring rectangle_ring(double left, double bottom, double right, double top);

} // namespace suite
