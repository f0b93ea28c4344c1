#include "Splitmask/splitmask_window.hpp"

#include "Splitmask/generated_files.hpp"

#include "common/shell/sheet_press.hpp"

namespace splitmask {

suite::sheet_form window;

namespace {

const suite::sheet_form_style form_style{
    .title = QStringLiteral("Splitmask Generator"),
    .defaults = {"17", "11", "100", "5281410", "3890104"},
    .destination = suite::destination_kind::folder,
    .destination_label = QStringLiteral("Save Folder:"),
    .browse_text = QStringLiteral("Select Folder"),
    .generate_text = QStringLiteral("Generate DXFs"),
};

// The left drawing, then the right one; the left stays if the right one's save fails.
const suite::sheet_press press{
    .destination_warning = QStringLiteral("Please select a valid output directory."),
    .outputs = generated_files,
    .success_text = QStringLiteral("Created 2 DXF files in:\n"),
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
