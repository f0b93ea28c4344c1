/*
 * Writes doubles as text in three styles. Each public function first lets special_text answer for
 * infinities and NaN, which the later steps can't lay out. general_text and fixed3_text then
 * return the library's text as it stands, while number_text takes the shortest scientific form
 * apart and lays its digits out again.
 */
#include "common/core/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace suite {
namespace {

// inf, -inf and nan (never signed) for the values that have no digits.
bool special_text(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "nan";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

// A negative precision asks for the shortest digits that round-trip. The longest text requested
// here is the largest double with three decimals: sign, 309 digits, point and 3 decimals, 314
// characters, so the buffer suffices and the error code isn't needed.
std::string to_chars_text(double value, std::chars_format format, int precision) {
    char buffer[512];
    auto result = precision < 0
                      ? std::to_chars(buffer, buffer + sizeof buffer, value, format)
                      : std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return {buffer, result.ptr};
}

// The exponent has at least two digits: -5 gives "e-05", 100 gives "e+100".
void append_exponent(std::string& out, int exponent) {
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) {
        out += '0';
    }
    out += magnitude;
}

} // namespace

std::string number_text(double value) {
    std::string out;
    if (special_text(value, out)) {
        return out;
    }
    // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)xx.
    const std::string scientific = to_chars_text(value, std::chars_format::scientific, -1);
    const std::string_view text(scientific);
    const auto e_pos = text.find('e');
    const bool negative = text.front() == '-';
    // For "-1.25e+02" this gathers "125"; the sign is put back later.
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    const auto exponent_text = text.substr(e_pos + 1);
    // from_chars reads a minus sign but refuses a plus, so the plus is skipped.
    std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                    exponent_text.data() + exponent_text.size(), exponent);

    if (negative) {
        out += '-';
    }
    if (exponent < -4 || exponent >= 16) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        append_exponent(out, exponent);
        return out;
    }
    // 0.00125 has digits "125" and exponent -3, so two zeros follow the point.
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // The count of digits before the point. 90 has digits "9" and exponent 1, so one zero is added
    // for "90.0"; 5281410.5 has exponent 6, so its eight digits split after the seventh.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        out += ".0";
    } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
    }
    return out;
}

std::string general_text(double value) {
    std::string out;
    if (special_text(value, out)) {
        return out;
    }
    // to_chars with a precision formats as printf's %.6g in the C locale: correctly rounded
    // from the exact value, trailing zeros removed.
    return to_chars_text(value, std::chars_format::general, 6);
}

std::string fixed3_text(double value) {
    std::string out;
    if (special_text(value, out)) {
        return out;
    }
    return to_chars_text(value, std::chars_format::fixed, 3);
}

} // namespace suite
