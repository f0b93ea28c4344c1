// How the converter prepares a field's text before reading it as a number.
#pragma once

#include <QString>

namespace pointshift {

// The text with Unicode white space removed at both ends, every MINUS SIGN (U+2212) turned
// into "-" and every comma into "." (so "38,20" reads as 38.2, but "1,234.5" stays invalid).
QString prepared_number_text(const QString& field_text);

} // namespace pointshift
