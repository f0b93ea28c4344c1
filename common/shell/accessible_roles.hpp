// How two of the windows' widgets present themselves to assistive technology, where Qt's own
// reading of the widget would be wrong: the program's window as a frame (a plain widget
// reads as a filler) and the site link as a link that can be pressed (a label reads as
// static text with nothing to do). The first of these also installs the factory through which
// every line edit of the program, the file dialogs' too, presents its text
// (accessible_line_edit.hpp).
#pragma once

#include <functional>

class QLabel;
class QWidget;

namespace suite {

// `root` presents itself as a frame named by its title.
void present_as_frame(QWidget* root);

// `label` presents itself as a link named by its text, whose press action runs `press`.
void present_as_link(QLabel* label, std::function<void()> press);

} // namespace suite
