// A focus mark that shows on any colour: two rings, black outside and white inside, drawn
// over the edge of the focused widget after it has painted itself. Black stands out from a
// light window and white from a dark fill, so the mark is seen whatever colour the widget has.
#pragma once

class QWidget;

namespace suite {

// Each ring's width in pixels.
inline constexpr int focus_ring_width = 2;

// Draws the rings on `widget` while it has the keyboard focus.
void show_focus_ring(QWidget* widget);

} // namespace suite
