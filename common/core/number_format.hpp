// Doubles as text, exact and locale-free (std::to_chars underneath).
#pragma once

#include <string>

namespace suite {

// Shortest digits that read back to the same double; positional for decimal exponents
// -4..15 with ".0" on whole numbers (90.0, -0.0), exponent form otherwise (1e-05, 1.5e+16);
// inf, -inf, nan.
std::string number_text(double value);

// Six significant digits, correctly rounded, trailing zeros removed, exponent form outside
// decimal exponents -4..5 (100, 2.5, 1.5e+06, 1e-05); 0, -0, inf, -inf, nan.
std::string general_text(double value);

// Exactly three decimals, correctly rounded from the exact double with ties to even
// (0.0625 -> 0.062); -0.000 for negative values that round to zero; inf, -inf, nan.
std::string fixed3_text(double value);

} // namespace suite
