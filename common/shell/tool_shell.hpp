// What every window of the suite shares: the top-level window, the site link at its foot,
// the three kinds of message box, and the handlers' failure reporting.
#pragma once

#include "common/core/failures.hpp"
#include "common/core/number_format.hpp"
#include "common/shell/dialogs.hpp"
#include "common/shell/read_number.hpp"
#include "common/shell/screen_fit.hpp"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QWidget;

namespace suite {

// The maker's web address as a bare host name, fixed at build time.
QString site_address();

// https:// + site_address, no path.
QUrl site_url();

// A new top-level window with its title, in a light palette whatever the desktop's, presented
// to assistive technology as a frame; the caller owns it.
QWidget* make_root(const QString& title);

// The site link: site_address in blue Arial 14 underlined, a pointing-hand cursor, and a
// press of the left mouse button calls open_link, as do Enter and Space when it has the focus.
// It takes the focus by Tab and presents itself as a link. Parent is `root`; the caller places
// it and puts it into the Tab order.
QLabel* make_site_link(QWidget* root);

// Opens site_url in the user's browser. Reports nothing, whatever happens.
void open_link();

// The three boxes, over `parent` (the program's window; nullptr only before one exists), with
// the text shown as plain text, exactly as given.
void show_warning(QWidget* parent, const QString& title, const QString& text);
void show_information(QWidget* parent, const QString& title, const QString& text);
void show_error(QWidget* parent, const QString& title, const QString& text);

// read_number on `text`, the text of `field` or one prepared from it. A text that isn't a
// number puts the focus on `field`, its text selected, so that the user is where the
// correction goes once the error box is closed; the failure then travels on.
double read_number_of(QLineEdit* field, const QString& text);

// A failure's description as shown after a message prefix: a suite::failure's whole
// description (NULs included), else what() as UTF-8.
QString description_of(const std::exception& failure);

// A path as the user typed or chose it, as the save layer takes it: UTF-8, with the
// platform's own separators (the backslash on Windows, where both kinds mean the same), so
// that every box names a path in one form.
std::string path_text(const QString& text);

// The box a program shows for the invalid-number failure instead of the catch-all's.
struct fixed_box {
    QString title;
    QString text;
};

// Runs `work`, the body of a generate or conversion handler, and turns a failure it throws into
// one error box over `root`: the invalid-number failure shows `invalid_number_box` where the
// program has one; every other failure shows "Error" with `prefix` and the failure's
// description, and a throw that isn't an exception `prefix` and "unknown failure".
void report_failures(QWidget* root, const QString& prefix,
                     const std::optional<fixed_box>& invalid_number_box,
                     const std::function<void()>& work);

} // namespace suite
