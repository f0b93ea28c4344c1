// What the window tests share: a fresh window per test function with the dialogs seam and a
// temporary folder, the boxes it showed as comparable values, and small file helpers.
#pragma once

#include "tests/support/file_bytes.hpp"
#include "tests/support/scripted_dialogs.hpp"

#include "common/shell/sheet_form.hpp"

#include <QByteArray>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace test_support {

// A path as the boxes show it: with the platform's separators (the backslash on Windows).
QString shown_path(const QString& path);

// `name` joined to `folder` as the programs join an output name to a chosen folder, as the
// boxes show it.
QString joined(const QString& folder, const QString& name);

// Types the five numbers and the destination into the form.
void set_sheet(const suite::sheet_form& form, const QString& width, const QString& height,
               const QString& scale, const QString& x, const QString& y,
               const QString& destination);
// The worked example: 2 x 1 at 1:10 centred on (100, 50).
void set_worked_example(const suite::sheet_form& form, const QString& destination);

// Boxes compare field by field, so QCOMPARE(dialogs->boxes, ...) checks count, kinds, titles,
// texts and text formats (plain text unless said otherwise) at once and prints both lists
// when they differ.
bool operator==(const shown_box& a, const shown_box& b);
std::vector<shown_box> one_box(suite::box_kind kind, const QString& title, const QString& text);
// The boxes as QCOMPARE prints them (found by argument-dependent lookup).
char* toString(const std::vector<shown_box>& boxes);

// Call start() from init() and stop() from cleanup(). The dialogs seam is in place before the
// window is built; stop() fails the test if a box or file dialog didn't open over the window,
// and restores the working folder a test may have changed. A test that resets `dialogs`
// meets the real Qt dialogs.
class window_fixture {
  protected:
    std::unique_ptr<scripted_dialogs> dialogs;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<QTemporaryDir> dir;
    // The user's Documents folder as the programs see it during the test: on POSIX a folder
    // of the test's own (named in a user-dirs.dirs of its own), so that no test writes into
    // the real one; on Windows the user's real Documents, where a test that saves names its
    // files so that they are its own, and removes them.
    QString documents;

    // The temporary folder is made from `dir_template` (QTemporaryDir's form) where given,
    // else in the system's temporary folder.
    void start(const std::function<QWidget*()>& build_window, const QString& dir_template = {});
    void stop();

    // The names in the temporary folder, hidden ones included, sorted by name.
    QStringList files_in_dir() const;

    // Exactly one box: the error box "Error" whose text, after the sheet programs' prefix
    // (sheet_error_prefix), names `subject`. Check it with QVERIFY2(shows_one_error_naming(...),
    // qPrintable(shown_boxes())).
    bool shows_one_error_naming(const QString& subject) const;
    // The boxes shown so far, for a failure message.
    QString shown_boxes() const;

  private:
    QString working_dir;
    std::unique_ptr<QTemporaryDir> own_documents;
    QByteArray config_home;
};

// The base of one sheet program's window tests: a fresh window for every test function, its
// form at hand as form().
class sheet_window_test : public QObject, public window_fixture {
    Q_OBJECT

  public:
    sheet_window_test(QWidget* (*build_window)(), const suite::sheet_form& form)
        : build_window_(build_window), form_(form) {}

  protected:
    const suite::sheet_form& form() const { return form_; }
    // Types the worked example with `destination` and presses the generate button.
    void generate_worked_example(const QString& destination) {
        set_worked_example(form_, destination);
        form_.btn_generate->click();
    }

  private slots:
    void init() { start(build_window_); }
    void cleanup() { stop(); }

  private:
    QWidget* (*build_window_)();
    const suite::sheet_form& form_;
};

} // namespace test_support
