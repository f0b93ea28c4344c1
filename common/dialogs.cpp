#include "common/dialogs.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace suite {
namespace {

// The window a modal dialog opened over is made active again when the dialog closes, so that
// the keyboard goes on where the handler left the focus; not every platform does so by itself.
void give_back_focus(QWidget* parent) {
    if (parent != nullptr && parent->window()->isVisible()) {
        parent->window()->activateWindow();
    }
}

class qt_dialogs final : public dialogs {
  public:
    void show_box(QWidget* parent, box_kind kind, const QString& title, const QString& text,
                  Qt::TextFormat format) override {
        QMessageBox::Icon icon = QMessageBox::Critical;
        switch (kind) {
        case box_kind::warning:
            icon = QMessageBox::Warning;
            break;
        case box_kind::information:
            icon = QMessageBox::Information;
            break;
        case box_kind::error:
            icon = QMessageBox::Critical;
            break;
        }
        // The static helpers would guess the format from the text (markup typed into a field
        // would be rendered); the box is built here to set it.
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(format);
        box.exec();
        give_back_focus(parent);
    }

    QString save_file_name(QWidget* parent, const save_as_request& request) override {
        QFileDialog dialog(parent, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(request.filter_name + " (" + request.filter_pattern + ")");
        dialog.setDefaultSuffix(request.default_suffix);
        if (!request.initial_name.isEmpty()) {
            dialog.selectFile(request.initial_name);
        }
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        give_back_focus(parent);
        return accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString existing_directory(QWidget* parent, const QString& title) override {
        const QString chosen = QFileDialog::getExistingDirectory(parent, title);
        give_back_focus(parent);
        return chosen;
    }

    void open_url(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

qt_dialogs& qt_instance() {
    static qt_dialogs instance;
    return instance;
}

dialogs* installed = nullptr;

} // namespace

dialogs& current_dialogs() {
    if (installed != nullptr) {
        return *installed;
    }
    return qt_instance();
}

void set_dialogs(dialogs* replacement) {
    installed = replacement;
}

} // namespace suite
