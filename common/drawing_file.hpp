// Saving a drawing: serialise in memory, then one atomic save.
#pragma once

#include "dxf/drawing.hpp"

#include <QString>

namespace suite {

// Writes the complete drawing to `path` (used unchanged), creating or replacing the file.
// Throws dxf::unwritable_drawing (nothing is written) or file_error.
void save_drawing(const dxf::drawing& drawing, const QString& path);

} // namespace suite
