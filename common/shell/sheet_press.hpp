// A press of a sheet program's Generate button: read the numbers, refuse the destination,
// make the outputs, save each, show the box. What differs between the programs is data, which
// each program states in full.
#pragma once

#include "common/core/frame_geometry.hpp"
#include "common/core/named_output.hpp"
#include "common/shell/message_boxes.hpp"
#include "common/shell/sheet_form.hpp"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace suite {

struct sheet_press {
    // The "Warning" box's text for a destination refused: an empty one, and for a folder one
    // that doesn't exist.
    QString destination_warning;
    // The files to save, from the five numbers and the destination as the save layer takes it.
    std::function<named_outputs(const sheet_params& params, const std::string& destination)>
        outputs;
    // The "Success" box: this text followed by the destination, or by its folder.
    QString success_text;
    bool success_names_folder;
    // The "Error" box's text for a failure: this prefix, then the failure's description.
    QString error_prefix;
    // The box for a number that can't be read, where the program has one of its own instead
    // of the "Error" box.
    std::optional<fixed_box> invalid_number_box;
};

// Runs the press on `form`; a failure ends in one error box, as report_failures shows it.
void run_press(const sheet_form& form, const sheet_press& press);

} // namespace suite
