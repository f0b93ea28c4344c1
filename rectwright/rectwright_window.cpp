#include "rectwright/rectwright_window.hpp"

#include "rectwright/frame_drawing.hpp"

#include "common/files/files.hpp"
#include "common/tool_shell.hpp"
#include "dxf/serialise.hpp"

#include <QLineEdit>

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

std::optional<QString> refuse_destination(const QString& out_file) {
    if (out_file.isEmpty()) {
        return QStringLiteral("Please select an output file destination.");
    }
    return std::nullopt;
}

QString build_and_save(const suite::sheet_params& params, const QString& out_file) {
    suite::files::replace(out_file.toStdString(),
                          dxf::serialise(frame_drawing(suite::compute_frame(params))));
    return QStringLiteral("Created DXF at:\n") + out_file;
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
    work.invalid_number_text = QStringLiteral("Please enter valid numeric values.");
    suite::run_generate(window, work);
}

} // namespace rectwright
