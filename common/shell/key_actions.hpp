// Keys that act as a click: Enter in a field runs the window's action, Enter on a focused
// button presses it, as a keyboard user of a desktop form expects.
#pragma once

#include <functional>
#include <initializer_list>

class QPushButton;
class QWidget;

namespace suite {

// Enter, on the main keyboard or the keypad, pressed while `widget` has the focus runs
// `action`; a key held down runs it once. With `space_too` the space bar does the same.
void on_enter(QWidget* widget, std::function<void()> action, bool space_too = false);

// Enter in each of `fields` and on `button` clicks `button`, exactly as the mouse would.
void enter_clicks(QPushButton* button, std::initializer_list<QWidget*> fields);

} // namespace suite
