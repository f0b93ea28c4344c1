#include "common/shell/sheet_press.hpp"

#include "common/core/path_rules.hpp"
#include "common/files/files.hpp"
#include "common/shell/field_text.hpp"
#include "common/shell/message_boxes.hpp"
#include "common/shell/user_folders.hpp"

#include <QLineEdit>

namespace suite {
namespace {

// A folder destination must be an existing folder: a file there is refused as a missing
// folder is, since nothing can be saved into it. A path that can't be examined (access denied
// on the way, characters the file system refuses) counts as missing.
bool refused(const std::string& destination, destination_kind kind) {
    return destination.empty() ||
           (kind == destination_kind::folder && !files::is_folder(destination));
}

// Saves each output in order: one whose folder could not be synced is in place, so the ones
// after it are written too and its not_yet_safe is thrown at the end; any other failure is
// thrown at once, and the ones after it keep their old bytes.
void save_outputs(const named_outputs& outputs) {
    files::output_set saved;
    for (const named_output& output : outputs) {
        saved.replace(output.name, output.bytes);
    }
    saved.finish();
}

void press_once(const sheet_form& form, const sheet_press& press) {
    const sheet_params params = read_sheet_params(form);
    // A name typed without a folder lands in Documents, where the dialogs open.
    const std::string destination = destination_path(form.destination->text());
    if (refused(destination, form.destination_is)) {
        warn_about_destination(form, press.destination_warning);
        return;
    }
    save_outputs(press.outputs(params, destination));
    const std::string shown =
        absolute_path(press.success_names_folder ? folder_part(destination) : destination);
    show_information(form.root, QStringLiteral("Success"),
                     press.success_text + QString::fromStdString(shown));
}

} // namespace

void run_press(const sheet_form& form, const sheet_press& press) {
    report_failures(form.root, press.error_prefix, press.invalid_number_box,
                    [&] { press_once(form, press); });
}

} // namespace suite
