/*
 * Takes the parameters through compute_frame, frame_drawing and serialise, and returns the text as
 * a list of one. The window's press calls this function through its `outputs` member.
 */
#include "rectwright/generated_files.hpp"

#include "rectwright/frame_drawing.hpp"

#include "common/dxf/serialise.hpp"

#include <string>

namespace rectwright {

suite::named_outputs generated_files(const suite::sheet_params& params,
                                     std::string_view drawing_path) {
    suite::named_outputs files;
    files.push_back(
        {std::string(drawing_path), dxf::serialise(frame_drawing(suite::compute_frame(params)))});
    return files;
}

} // namespace rectwright
