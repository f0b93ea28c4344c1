/*
 * Describes the program's form and its Generate action as two constant tables and leaves the work
 * to the shared sheet code. build_window builds the form from form_style with generate_dxf as its
 * handler and stores the widgets in `window`. generate_dxf hands that same `window` to run_press
 * together with `press`, so build_window must have run first.
 */
#include "rectwright/rectwright_window.hpp"

#include "rectwright/generated_files.hpp"

#include "common/shell/sheet_press.hpp"

namespace rectwright {

suite::sheet_form window;

namespace {

// The defaults stand in the order of the row labels: "17" is the width and "3890654" the Y offset.
const suite::sheet_form_style form_style{
    // WINDOW_TITLE: the title this folder's CMakeLists.txt gives the program.
    .title = QStringLiteral(WINDOW_TITLE),
    .row_labels = {"Width:", "Height:", "Scale:", "X Offset:", "Y Offset:"},
    .defaults = {"17", "11", "100", "5280560", "3890654"},
    .wide_number_fields = false,
    .destination = suite::destination_kind::file,
    .destination_label = QStringLiteral("Output File:"),
    .browse_text = QStringLiteral("Browse..."),
    .browse_pad_y = 5,
    .generate_text = QStringLiteral("Generate DXF"),
    .generate_background = QStringLiteral("blue"),
    .generate_bold_arial = false,
    .generate_width_chars = 20,
    .generate_pad_y = 15,
};

// `outputs` is the function that turns the parameters and the chosen path into the files'
// contents.
const suite::sheet_press press{
    .destination_warning = QStringLiteral("Please select an output file destination."),
    .outputs = generated_files,
    .success_text = QStringLiteral("Created DXF at:\n"),
    .success_names_folder = false,
    .error_prefix = QStringLiteral("An error occurred: "),
    .invalid_number_box = suite::fixed_box{QStringLiteral("Error"),
                                           QStringLiteral("Please enter valid numeric values.")},
};

} // namespace

QWidget* build_window() {
    window = suite::build_sheet_form(form_style, generate_dxf);
    return window.root;
}

void generate_dxf() {
    suite::run_press(window, press);
}

} // namespace rectwright
