#include "framewright/framewright_window.hpp"

#include "framewright/generated_files.hpp"

#include "common/core/path_rules.hpp"
#include "common/save_outputs.hpp"
#include "common/tool_shell.hpp"

#include <QDate>
#include <QLineEdit>

#include <string>

namespace framewright {

suite::sheet_form window;

namespace {

suite::sheet_form_style form_style() {
    suite::sheet_form_style style;
    style.title = QStringLiteral("DXF Geometry Generator");
    style.row_labels = {"Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:"};
    style.defaults = {"17", "11", "100", "5260000", "3850000"};
    style.wide_number_fields = true;
    style.destination = suite::destination_kind::file;
    style.destination_label = QStringLiteral("Output Path:");
    style.browse_text = QStringLiteral("Browse");
    style.browse_pad_y = 0;
    style.generate_text = QStringLiteral("Generate DXF");
    style.generate_background = QStringLiteral("#1a5276");
    style.generate_bold_arial = true;
    style.generate_width_chars = 25;
    style.generate_pad_y = 20;
    return style;
}

// Today in local time as YYYY-MM-DD (digits of the C locale, whatever the user's locale).
std::string current_date() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

} // namespace

QWidget* build_window() {
    window = suite::build_sheet_form(form_style(), generate_dxf);
    return window.root;
}

void generate_dxf() {
    suite::report_failures(window.root, QStringLiteral("An error occurred: "), std::nullopt, [] {
        const suite::sheet_params params = suite::read_sheet_params(window);
        const std::string out_file = suite::path_text(window.destination->text());
        if (out_file.empty()) {
            suite::warn_about_destination(window, QStringLiteral("Please select an output file."));
            return;
        }
        // The report goes beside the drawing, and only once the drawing is saved; a drawing
        // whose folder could not be synced is in place, so the report follows it.
        suite::save_outputs(
            generated_files(params, out_file, suite::site_address().toStdString(), current_date()));
        suite::show_information(window.root, QStringLiteral("Success"),
                                QStringLiteral("Geometry-only DXF saved to: ") +
                                    QString::fromStdString(suite::folder_part(out_file)));
    });
}

} // namespace framewright
