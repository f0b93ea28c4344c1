// The Splitmask window: the sheet form, and generate_dxf writing the two pieces around the
// title block as "SplitmaskLeft.dxf" and "SplitmaskRight.dxf" (R12) into a chosen folder.
#pragma once

#include "common/shell/sheet_form.hpp"

class QWidget;

namespace splitmask {

// The widgets the handlers read; set by build_window.
extern suite::sheet_form window;

// Builds the window (the caller owns the returned root) and fills `window`.
QWidget* build_window();

void generate_dxf();

} // namespace splitmask
