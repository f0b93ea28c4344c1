// The converter's window and its handler: latitude and longitude in, grid easting and
// northing shown and appended to the log file chosen at the first conversion.
#pragma once

#include "pointshift/coordinate_transformation.hpp"

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pointshift {

// Created once at start, before the window; perform_conversion uses it for every point.
extern std::unique_ptr<coordinate_transformation> transformer;

// The widgets, set by build_window; root owns the others.
extern QWidget* root;
extern QLineEdit* entry_lat;
extern QLineEdit* entry_lon;
extern QPushButton* btn_convert;
extern QLabel* result_label;
extern QLabel* footer;

// The log file for this run (UTF-8, as the save layer takes it): unset until the first save-as
// dialog that returns a path, then never changed.
extern std::optional<std::string> saved_output_path;

// Builds the window, 500 x 350, with its widgets stacked and centred; the caller owns root.
QWidget* build_window();

// The "Convert" handler: read both fields, transform, show the result, append the log line
// (asking for the log file while none is chosen) and report in a message box.
void perform_conversion();

} // namespace pointshift
