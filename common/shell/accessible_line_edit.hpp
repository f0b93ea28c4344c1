// How a line edit presents its text to assistive technology: as Qt's own line edit does
// (caret, selection, character extents, editing), except for the text's attributes. Qt's
// answers the attributes of any offset with an empty run at that offset, and a screen reader
// that builds what it speaks from those runs drops the text's last character ("17" is heard
// as "1"). Here the whole text is one run, with the font and colours it is drawn in.
#pragma once

class QAccessibleInterface;
class QObject;

namespace suite {

// The interface for `object` where it is a line edit that Qt gives a text interface;
// nullptr for any other object, which Qt's own factories then serve.
QAccessibleInterface* line_edit_interface(QObject* object);

} // namespace suite
