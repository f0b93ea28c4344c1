#include "framewright/framewright_window.hpp"

#include "framewright/corner_report.hpp"
#include "framewright/sheet_drawing.hpp"
#include "framewright/title_text.hpp"

#include "common/core/path_rules.hpp"
#include "common/files/files.hpp"
#include "common/tool_shell.hpp"

#include "dxf/serialise.hpp"

#include <QDate>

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

std::optional<QString> refuse_destination(const QString& out_file) {
    if (out_file.isEmpty()) {
        return QStringLiteral("Please select an output file.");
    }
    return std::nullopt;
}

// Today in local time as YYYY-MM-DD (digits of the C locale, whatever the user's locale).
std::string current_date() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

QString build_and_save(const suite::sheet_params& params, const QString& out_file) {
    const suite::sheet_frame frame = suite::compute_frame(params);
    const std::string label =
        label_text(suite::site_address().toStdString(), current_date(), params.scale);
    suite::files::replace(out_file.toStdString(), dxf::serialise(sheet_drawing(frame, label)));

    // The report goes beside the drawing, and only once the drawing is saved.
    const std::string target_dir = suite::folder_part(out_file.toStdString());
    const std::string report_path = suite::join_path(target_dir, "4corners.txt");
    suite::files::replace(report_path, corner_report(frame));
    return QStringLiteral("Geometry-only DXF saved to: ") + QString::fromStdString(target_dir);
}

} // namespace

QWidget* build_window() {
    window = suite::build_sheet_form(form_style(), generate_dxf);
    return window.root;
}

void generate_dxf() {
    suite::generate_work work;
    work.refuse_destination = refuse_destination;
    work.build_and_save = build_and_save;
    suite::run_generate(window, work);
}

} // namespace framewright
