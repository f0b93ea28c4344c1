#include "common/dialogs.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace suite {
namespace {

class qt_dialogs final : public dialogs {
  public:
    void show_box(box_kind kind, const QString& title, const QString& text) override {
        QWidget* parent = QApplication::activeWindow();
        switch (kind) {
        case box_kind::warning:
            QMessageBox::warning(parent, title, text);
            break;
        case box_kind::information:
            QMessageBox::information(parent, title, text);
            break;
        case box_kind::error:
            QMessageBox::critical(parent, title, text);
            break;
        }
    }

    QString save_file_name(const save_as_request& request) override {
        QFileDialog dialog(QApplication::activeWindow(), request.title);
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

    QString existing_directory(const QString& title) override {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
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
