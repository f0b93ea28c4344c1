// A dialogs seam for tests: answers the file dialogs from a script and records every box.
#pragma once

#include "common/dialogs.hpp"

#include <QString>
#include <QUrl>

#include <deque>
#include <vector>

namespace test_support {

struct shown_box {
    suite::box_kind kind;
    QString title;
    QString text;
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
    std::vector<QUrl> opened_urls;

    void show_box(suite::box_kind kind, const QString& title, const QString& text) override {
        boxes.push_back({kind, title, text});
    }
    QString save_file_name(const suite::save_as_request& request) override {
        save_requests.push_back(request);
        return next(save_answers);
    }
    QString existing_directory(const QString& title) override {
        directory_titles.push_back(title);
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
