// What the tests expect text files to end their lines with on the platform they run on. It is
// stated here rather than taken from the code, so that the run under wine proves CR LF.
#pragma once

#include <string_view>

namespace test_support {

#ifdef _WIN32
inline constexpr std::string_view expected_line_end = "\r\n";
#else
inline constexpr std::string_view expected_line_end = "\n";
#endif

} // namespace test_support
