#include "Splitmask/splitmask_window.hpp"

#include "Splitmask/split_pieces.hpp"

#include "common/core/path_rules.hpp"
#include "common/files/files.hpp"
#include "common/tool_shell.hpp"
#include "dxf/serialise.hpp"

#include <QFileInfo>

#include <string>

namespace splitmask {

suite::sheet_form window;

namespace {

suite::sheet_form_style form_style() {
    suite::sheet_form_style style;
    style.title = QStringLiteral("Splitmask Generator");
    style.row_labels = {"Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:"};
    style.defaults = {"17", "11", "100", "5281410", "3890104"};
    style.wide_number_fields = true;
    style.destination = suite::destination_kind::folder;
    style.destination_label = QStringLiteral("Save Folder:");
    style.browse_text = QStringLiteral("Select Folder");
    style.browse_pad_y = 0;
    style.generate_text = QStringLiteral("Generate DXFs");
    style.generate_background = QStringLiteral("#1a5276");
    style.generate_bold_arial = true;
    style.generate_width_chars = 25;
    style.generate_pad_y = 20;
    return style;
}

// Existence only: an existing file passes here and fails at the first save. A path that
// can't be examined (access denied on the way, characters the file system refuses) counts
// as missing.
std::optional<QString> refuse_destination(const QString& target_dir) {
    if (target_dir.isEmpty() || !QFileInfo::exists(target_dir)) {
        return QStringLiteral("Please select a valid output directory.");
    }
    return std::nullopt;
}

void save_piece(const dxf::drawing& drawing, const QString& target_dir, const char* file_name) {
    const std::string path = suite::join_path(target_dir.toStdString(), file_name);
    suite::files::replace(path, dxf::serialise(drawing));
}

QString build_and_save(const suite::sheet_params& params, const QString& target_dir) {
    const suite::sheet_frame frame = suite::compute_frame(params);
    // The left drawing is saved before the right one is built; it stays if the right fails.
    save_piece(left_drawing(frame), target_dir, "SplitmaskLeft.dxf");
    save_piece(right_drawing(frame), target_dir, "SplitmaskRight.dxf");
    return QStringLiteral("Created 2 DXF files in:\n") + target_dir;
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

} // namespace splitmask
