// The rectwright window: the sheet form, and generate_dxf writing the bare frame as one
// lightweight polyline in an R2010 drawing.
#pragma once

#include "common/shell/sheet_form.hpp"

class QWidget;

namespace rectwright {

// The widgets the handlers read; set by build_window.
extern suite::sheet_form window;

// Builds the window (the caller owns the returned root) and fills `window`.
QWidget* build_window();

void generate_dxf();

} // namespace rectwright
