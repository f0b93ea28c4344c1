#include "Splitmask/splitmask_window.hpp"

#include "Splitmask/generated_files.hpp"

#include "common/shell/sheet_press.hpp"

namespace splitmask {

suite::sheet_form window;

namespace {

const suite::sheet_form_style form_style{
    // WINDOW_TITLE: the title this folder's CMakeLists.txt gives the program.
    .title = QStringLiteral(WINDOW_TITLE),
    .row_labels = {"Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:"},
    .defaults = {"17", "11", "100", "5281410", "3890104"},
    .wide_number_fields = true,
    .destination = suite::destination_kind::folder,
    .destination_label = QStringLiteral("Save Folder:"),
    .browse_text = QStringLiteral("Select Folder"),
    .browse_pad_y = 0,
    .generate_text = QStringLiteral("Generate DXFs"),
    .generate_background = QStringLiteral("#1a5276"),
    .generate_bold_arial = true,
    .generate_width_chars = 25,
    .generate_pad_y = 20,
};

// The left drawing, then the right one; the left stays if the right one's save fails.
const suite::sheet_press press{
    .destination_warning = QStringLiteral("Please select a valid output directory."),
    .outputs = generated_files,
    .success_text = QStringLiteral("Created 2 DXF files in:\n"),
    .success_names_folder = false,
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

} // namespace splitmask
