// A dialogs seam for tests: answers the file dialogs from a script and records every box.
#pragma once

#include "common/shell/dialogs.hpp"

#include <QString>
#include <QUrl>

#include <deque>
#include <vector>

class QWidget;

namespace test_support {

// A box as shown: what the user reads, how the text was to be read, and the window it opened
// over. Comparing boxes (window_fixture.hpp) checks kind, title, text and format.
struct shown_box {
    suite::box_kind kind;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::PlainText;
    QWidget* parent = nullptr;
};

class scripted_dialogs final : public suite::dialogs {
  public:
    scripted_dialogs() { suite::set_dialogs(this); }
    ~scripted_dialogs() override { suite::set_dialogs(nullptr); }
    scripted_dialogs(const scripted_dialogs&) = delete;
    scripted_dialogs& operator=(const scripted_dialogs&) = delete;

    // Answers for the next dialogs, in order; an empty string, or no answer left, cancels.
    std::deque<QString> save_answers;
    std::deque<QString> directory_answers;

    std::vector<shown_box> boxes;
    std::vector<suite::save_as_request> save_requests;
    std::vector<QString> directory_titles;
    std::vector<QString> directory_start_folders; // where each folder chooser opened
    std::vector<QWidget*> dialog_parents;         // of the save-as dialogs and folder choosers
    std::vector<QUrl> opened_urls;

    void show_box(QWidget* parent, suite::box_kind kind, const QString& title, const QString& text,
                  Qt::TextFormat format) override {
        boxes.push_back({kind, title, text, format, parent});
    }
    QString save_file_name(QWidget* parent, const suite::save_as_request& request) override {
        save_requests.push_back(request);
        dialog_parents.push_back(parent);
        return next(save_answers);
    }
    QString existing_directory(QWidget* parent, const QString& title,
                               const QString& start_folder) override {
        directory_titles.push_back(title);
        directory_start_folders.push_back(start_folder);
        dialog_parents.push_back(parent);
        return next(directory_answers);
    }
    void open_url(const QUrl& url) override { opened_urls.push_back(url); }

  private:
    static QString next(std::deque<QString>& answers) {
        if (answers.empty()) {
            return {};
        }
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace test_support
