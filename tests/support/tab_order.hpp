// Where the Tab key moves the focus in a window.
#pragma once

#include <QWidget>

namespace test_support {

// The next widget after `widget` that the Tab key stops at.
inline QWidget* next_tab_stop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

} // namespace test_support
