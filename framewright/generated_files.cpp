/*
 * Computes the frame once and gives it to both the drawing and the corner report, so the two
 * describe the same geometry. The result is a list of paths and texts for the caller.
 */
#include "framewright/generated_files.hpp"

#include "framewright/corner_report.hpp"
#include "framewright/sheet_drawing.hpp"
#include "framewright/title_text.hpp"

#include "common/core/path_rules.hpp"

#include "common/dxf/serialise.hpp"

#include <string>

namespace framewright {

suite::named_outputs generated_files(const suite::sheet_params& params,
                                     std::string_view drawing_path, std::string_view site,
                                     std::string_view date) {
    const suite::sheet_frame frame = suite::compute_frame(params);
    const std::string label = label_text(site, date, params.scale);
    suite::named_outputs files;
    files.push_back({std::string(drawing_path), dxf::serialise(sheet_drawing(frame, label))});
    // The report takes its folder from the drawing path: a drawing in `out` puts "4corners.txt" in
    // `out` too.
    files.push_back(
        {suite::join_path(suite::folder_part(drawing_path), "4corners.txt"), corner_report(frame)});
    return files;
}

} // namespace framewright
