// Which of Qt's accessibility events reach assistive technology. Qt hands every event to the
// platform's bridge; two kinds only cost a screen reader its attention and are held back:
// - selection changes of a widget that is not shown: a file dialog, as it closes, reports
//   hundreds of selection changes of its combo boxes, and Orca, working through that flood,
//   says nothing for seconds after the dialog is gone;
// - changes of the current item of a combo box the focus is not on: a file dialog refills its
//   folder list as it opens and as a path is typed, and reports each step (Orca hears each as a
//   name and a selection change); at times over a thousand of them queue up, and Orca, pruning
//   its queue at every new event, falls many seconds behind and says nothing after the dialog;
// - the selection and caret changes of a field the focus is leaving (see field_selection.hpp),
//   which Orca reads out as "Text unselected." for the field being left.
#pragma once

class QObject;

namespace suite {

// Holds back the events above from now on; installed once, later calls do nothing.
void hold_back_idle_accessibility_events();

// While an object of this class lives, the selection and caret changes of `field` are held
// back (one field at a time).
class quiet_selection final {
  public:
    explicit quiet_selection(const QObject* field);
    ~quiet_selection();
    quiet_selection(const quiet_selection&) = delete;
    quiet_selection& operator=(const quiet_selection&) = delete;
};

} // namespace suite
