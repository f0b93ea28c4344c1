// A keyboard user at a real window: the window shown and active, keys sent to whatever has
// the focus.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace test_support {

// Shows `window` and waits until it is the active window, as it is when a user starts typing.
inline bool show_active(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Puts the focus on `widget` as the Tab key would, then presses `key` on the focused widget.
// False when the focus could not be put there.
inline bool press_on(QWidget* widget, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    widget->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != widget) {
        return false;
    }
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    return true;
}

} // namespace test_support
