// Windows and dialogs sized to the screen they open on.
#pragma once

#include <QSize>

class QWidget;

namespace suite {

// Gives `window` the size it asks for, `wanted`, or as much of it as the screen's free area
// holds with room for the window's frame, so that every control is on the screen.
void fit_to_screen(QWidget* window, QSize wanted);

} // namespace suite
