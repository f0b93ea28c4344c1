#include "rectwright/rectwright_window.hpp"

#include "rectwright/generated_files.hpp"

#include "common/save_outputs.hpp"
#include "common/tool_shell.hpp"

#include <QLineEdit>

#include <string>

namespace rectwright {

suite::sheet_form window;

namespace {

suite::sheet_form_style form_style() {
    suite::sheet_form_style style;
    style.title = QStringLiteral("DXF Rect Generator");
    style.row_labels = {"Width:", "Height:", "Scale:", "X Offset:", "Y Offset:"};
    style.defaults = {"17", "11", "100", "5280560", "3890654"};
    style.wide_number_fields = false;
    style.destination = suite::destination_kind::file;
    style.destination_label = QStringLiteral("Output File:");
    style.browse_text = QStringLiteral("Browse...");
    style.browse_pad_y = 5;
    style.generate_text = QStringLiteral("Generate DXF");
    style.generate_background = QStringLiteral("blue");
    style.generate_bold_arial = false;
    style.generate_width_chars = 20;
    style.generate_pad_y = 15;
    return style;
}

} // namespace

QWidget* build_window() {
    window = suite::build_sheet_form(form_style(), generate_dxf);
    return window.root;
}

void generate_dxf() {
    const suite::fixed_box invalid_number_box{QStringLiteral("Error"),
                                              QStringLiteral("Please enter valid numeric values.")};
    suite::report_failures(
        window.root, QStringLiteral("An error occurred: "), invalid_number_box, [] {
            const suite::sheet_params params = suite::read_sheet_params(window);
            const std::string out_file = suite::path_text(window.destination->text());
            if (out_file.empty()) {
                suite::warn_about_destination(
                    window, QStringLiteral("Please select an output file destination."));
                return;
            }
            suite::save_outputs(generated_files(params, out_file));
            suite::show_information(window.root, QStringLiteral("Success"),
                                    QStringLiteral("Created DXF at:\n") +
                                        QString::fromStdString(out_file));
        });
}

} // namespace rectwright
