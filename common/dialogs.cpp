#include "common/dialogs.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace suite {
namespace {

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
        if (dialog.exec() != QDialog::Accepted) {
            return {};
        }
        return dialog.selectedFiles().value(0);
    }

    QString existing_directory(QWidget* parent, const QString& title) override {
        return QFileDialog::getExistingDirectory(parent, title);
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
