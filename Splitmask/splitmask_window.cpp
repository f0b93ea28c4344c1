#include "Splitmask/splitmask_window.hpp"

#include "Splitmask/generated_files.hpp"

#include "common/files/files.hpp"
#include "common/save_outputs.hpp"
#include "common/tool_shell.hpp"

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
        // The left drawing is saved first; it stays if the right one's save fails. A left
        // drawing whose folder could not be synced is in place: the right one follows.
        suite::save_outputs(generated_files(params, target_dir));
        suite::show_information(window.root, QStringLiteral("Success"),
                                QStringLiteral("Created 2 DXF files in:\n") +
                                    QString::fromStdString(target_dir));
    });
}

} // namespace splitmask
