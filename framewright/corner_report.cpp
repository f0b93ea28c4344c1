/*
 * Pairs the frame's two x and two y values into four lines of text, going round the frame so that
 * each step changes one coordinate.
 */
#include "framewright/corner_report.hpp"

#include "common/core/number_format.hpp"

namespace framewright {
namespace {

void add_line(std::string& report, std::string_view name, double x, double y,
              std::string_view line_end) {
    report += name;
    report += suite::number_text(x);
    report += ", Y=";
    report += suite::number_text(y);
    report += line_end;
}

} // namespace

std::string corner_report(const suite::sheet_frame& frame, std::string_view line_end) {
    std::string report;
    // Padding lines up the X=: "Bottom-Left:" has 12 characters and two spaces, "Bottom-Right:" 13
    // and one.
    add_line(report, "Bottom-Left:  X=", frame.x0, frame.y0, line_end);
    add_line(report, "Bottom-Right: X=", frame.x1, frame.y0, line_end);
    add_line(report, "Top-Right:    X=", frame.x1, frame.y1, line_end);
    add_line(report, "Top-Left:     X=", frame.x0, frame.y1, line_end);
    return report;
}

} // namespace framewright
