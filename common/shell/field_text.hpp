// The text of a field as the handlers take it: a number, or a path for the save layer.
#pragma once

#include <QString>

#include <string>

class QLineEdit;

namespace suite {

// read_number on `text`, the text of `field` or one prepared from it. A text that isn't a
// number puts the focus on `field`, its text selected, so that the user is where the
// correction goes once the error box is closed; the failure then travels on.
double read_number_of(QLineEdit* field, const QString& text);

// A path as the user typed or chose it, as the save layer takes it: UTF-8, with the
// platform's own separators (the backslash on Windows, where both kinds mean the same), so
// that every box names a path in one form.
std::string path_text(const QString& text);

} // namespace suite
