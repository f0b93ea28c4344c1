// Text values as a release stores them. The input is UTF-8 (invalid bytes become U+FFFD).
// Control characters are written in AutoCAD's caret form (LF as "^J", a caret itself as
// "^ "), so no CR or LF can reach a value line.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// R12 with $DWGCODEPAGE ANSI_1252: characters of Windows-1252 as its single bytes, any
// other character as AutoCAD's "\U+XXXX" escape (UTF-16 code units, upper-case hex).
std::string ansi_1252_value(std::string_view utf8);

// R2007 and later files are UTF-8: the text as UTF-8, control characters in caret form.
std::string utf8_value(std::string_view utf8);

} // namespace dxf
