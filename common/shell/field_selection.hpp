// When a field's text is selected and unselected as the focus moves, in the order a screen
// reader follows. Qt's line edit selects its text as Tab brings the focus in, before it tells
// assistive technology that the field has the focus, and unselects it as the focus leaves,
// while the field still has it. A screen reader then takes an empty field for its focus
// without naming it, and says "Text unselected." for the field being left. Here the text is
// selected once the field has the focus (an empty field has nothing to select); as the focus
// leaves, the text is unselected as before, but assistive technology is not told of the
// change in the field it is leaving.
#pragma once

class QLineEdit;

namespace suite {

// Tab into `field` selects its text as described above; leaving it unselects it quietly.
void select_after_focus(QLineEdit* field);

} // namespace suite
