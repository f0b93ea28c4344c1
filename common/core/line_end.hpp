// The line end of the text files the programs write (corner report, conversion log).
#pragma once

#include <string_view>

namespace suite {

// The platform's text line end: CR LF on Windows, LF elsewhere.
#ifdef _WIN32
inline constexpr std::string_view native_line_end = "\r\n";
#else
inline constexpr std::string_view native_line_end = "\n";
#endif

} // namespace suite
