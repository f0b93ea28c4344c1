// The three kinds of message box, and the one report of a handler's failures.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace suite {

// The three boxes, over `parent` (the program's window; nullptr only before one exists), with
// the text shown as plain text, exactly as given.
void show_warning(QWidget* parent, const QString& title, const QString& text);
void show_information(QWidget* parent, const QString& title, const QString& text);
void show_error(QWidget* parent, const QString& title, const QString& text);

// The box a program shows for the invalid-number failure instead of the catch-all's.
struct fixed_box {
    QString title;
    QString text;
};

// Runs `work`, the body of a generate or conversion handler, and turns a failure it throws into
// one error box over `root`: the invalid-number failure shows `invalid_number_box` where the
// program has one; every other failure shows "Error" with `prefix` and the failure's
// description (a suite::failure's whole description, NULs included, else what() as UTF-8),
// and a throw that isn't an exception `prefix` and "unknown failure".
void report_failures(QWidget* root, const QString& prefix,
                     const std::optional<fixed_box>& invalid_number_box,
                     const std::function<void()>& work);

} // namespace suite
