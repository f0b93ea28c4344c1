// Field text to double.
#pragma once

#include <QString>

namespace suite {

// Reads the whole text as a decimal number (or inf/infinity/nan): Unicode white space at the
// ends is ignored, any Unicode decimal digit counts as its ASCII value, single underscores may
// stand between digits. Correctly rounded; overflow gives a signed infinity, underflow a
// signed zero. Anything else throws invalid_number, whose description quotes `text` untrimmed.
double read_number(const QString& text);

} // namespace suite
