#include "Splitmask/splitmask_window.hpp"

#include "Splitmask/split_pieces.hpp"

#include "common/core/path_rules.hpp"
#include "common/files/files.hpp"
#include "common/tool_shell.hpp"
#include "dxf/serialise.hpp"

#include <QLineEdit>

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

} // namespace

QWidget* build_window() {
    window = suite::build_sheet_form(form_style(), generate_dxf);
    return window.root;
}

void generate_dxf() {
    suite::report_failures(window.root, QStringLiteral("An error occurred: "), std::nullopt, [] {
        const suite::sheet_params params = suite::read_sheet_params(window);
        // Existence only: an existing file passes here and fails at the first save. A path
        // that can't be examined (access denied on the way, characters the file system
        // refuses) counts as missing.
        const QString folder = window.destination->text();
        if (folder.isEmpty() || !suite::files::exists(suite::path_text(folder))) {
            suite::warn_about_destination(
                window, QStringLiteral("Please select a valid output directory."));
            return;
        }
        const std::string target_dir = suite::path_text(folder);
        const suite::sheet_frame frame = suite::compute_frame(params);
        // The left drawing is saved before the right one is built; it stays if the right fails.
        // A left drawing whose folder could not be synced is in place: the right one follows.
        suite::files::output_set outputs;
        outputs.replace(suite::join_path(target_dir, "SplitmaskLeft.dxf"),
                        dxf::serialise(left_drawing(frame)));
        outputs.replace(suite::join_path(target_dir, "SplitmaskRight.dxf"),
                        dxf::serialise(right_drawing(frame)));
        outputs.finish();
        suite::show_information(window.root, QStringLiteral("Success"),
                                QStringLiteral("Created 2 DXF files in:\n") +
                                    QString::fromStdString(target_dir));
    });
}

} // namespace splitmask
