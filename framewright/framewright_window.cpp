/*
 * Supplies this program's form texts and press settings to the shared sheet code, and keeps the
 * one form they work on. build_window has to run before generate_dxf, because it fills the form
 * that a press reads. A press then goes through run_press, which calls the outputs function here
 * for the files to save.
 */
#include "framewright/framewright_window.hpp"

#include "framewright/generated_files.hpp"

#include "common/shell/sheet_press.hpp"
#include "common/shell/window_frame.hpp"

#include <QDate>

#include <string>

namespace framewright {

// Its pointers are null until build_window assigns them, and it deletes none of the widgets; a
// second build_window would overwrite them.
suite::sheet_form window;

namespace {

// Labels and defaults pair up by position: 17 is the width, 11 the height, 100 the scale.
const suite::sheet_form_style form_style{
    // WINDOW_TITLE: the title this folder's CMakeLists.txt gives the program.
    .title = QStringLiteral(WINDOW_TITLE),
    .row_labels = {"Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:"},
    .defaults = {"17", "11", "100", "5260000", "3850000"},
    .wide_number_fields = true,
    .destination = suite::destination_kind::file,
    .destination_label = QStringLiteral("Output Path:"),
    .browse_text = QStringLiteral("Browse"),
    .browse_pad_y = 0,
    .generate_text = QStringLiteral("Generate DXF"),
    .generate_background = QStringLiteral("#1a5276"),
    .generate_bold_arial = true,
    .generate_width_chars = 25,
    .generate_pad_y = 20,
};

// Today in local time as YYYY-MM-DD (digits of the C locale, whatever the user's locale).
std::string current_date() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// The drawing, then the report beside it.
const suite::sheet_press press{
    .destination_warning = QStringLiteral("Please select an output file."),
    .outputs =
        [](const suite::sheet_params& params, const std::string& out_file) {
            // The date is read at each press, so a window left open past midnight passes on the
            // new day.
            return generated_files(params, out_file, suite::site_address().toStdString(),
                                   current_date());
        },
    .success_text = QStringLiteral("Geometry-only DXF saved to: "),
    .success_names_folder = true,
    .error_prefix = QStringLiteral("An error occurred: "),
    .invalid_number_box = std::nullopt,
};

} // namespace

QWidget* build_window() {
    window = suite::build_sheet_form(form_style, generate_dxf);
    return window.root;
}

void generate_dxf() {
    suite::run_press(window, press);
}

} // namespace framewright
