// The framewright window: the sheet form, and generate_dxf writing the sheet drawing (R12)
// with the corner report "4corners.txt" beside it.
#pragma once

#include "common/shell/sheet_form.hpp"

class QWidget;

namespace framewright {

// The widgets the handlers read; set by build_window.
extern suite::sheet_form window;

// Builds the window (the caller owns the returned root) and fills `window`.
QWidget* build_window();

void generate_dxf();

} // namespace framewright
