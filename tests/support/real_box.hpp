// The real Qt message boxes, caught as they open: for tests of what a box really shows,
// rather than what the handler asked the dialogs seam for.
#pragma once

#include <QMessageBox>
#include <QRect>
#include <QString>

class QWidget;

namespace test_support {

struct caught_box {
    bool seen = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Catches the next real message box that opens (within about five seconds), records what it
// shows in `caught` and closes it. Call before the action that opens the box.
// Where given, `geometry` receives the box's place on the screen, its frame included.
void catch_next_box(caught_box& caught, QRect* geometry = nullptr);

// Checks that a box was caught and shows what `expected` holds: title, text and icon, then
// the plain-text format and the parent together, so that a failure tells all that is wrong.
void expect_caught(const caught_box& caught, const caught_box& expected);

// A file name that reads as markup ("<b>5" and `suffix`), as far as the platform allows:
// Windows refuses < and > in a name, so there it is the same markup written as entities.
QString marked_file_name(const QString& suffix);

} // namespace test_support
