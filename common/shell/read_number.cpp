/*
 * Turns field text into a double in stages: ascii_form trims it and maps digits to ASCII,
 * read_number takes off the sign and tries the special words, parse_decimal splits the rest into
 * digit strings and an exponent, and value_of rebuilds a plain literal for std::from_chars. The
 * original text is kept alongside, for the error message alone. Nothing here depends on the
 * locale: the decimal separator is the point.
 */
#include "common/shell/read_number.hpp"

#include "common/core/failures.hpp"

#include <QChar>
#include <QList>
#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace suite {
namespace {

[[noreturn]] void refuse(const QString& text) {
    throw invalid_number("could not convert string to float: '" + text.toStdString() + "'");
}

// The text without Unicode white space at its ends, with every decimal digit of any script
// as its ASCII digit. Other non-ASCII characters become '?', which nothing accepts.
std::string ascii_form(const QString& text) {
    // Whole code points are needed because digits outside the basic plane take two UTF-16 units,
    // which can't be classified one at a time.
    const QList<uint> code_points = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = code_points.size();
    while (begin < end && QChar::isSpace(code_points[begin])) {
        ++begin;
    }
    while (end > begin && QChar::isSpace(code_points[end - 1])) {
        --end;
    }
    std::string ascii;
    for (qsizetype i = begin; i < end; ++i) {
        const uint c = code_points[i];
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            ascii += static_cast<char>('0' + QChar::digitValue(c));
        } else {
            // One '?' per character makes the later parsing fail, so foreign letters can't be
            // dropped unnoticed.
            ascii += c < 0x80 ? static_cast<char>(c) : '?';
        }
    }
    return ascii;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits with single underscores between digits, appended to `digits` without the
// underscores. Returns the position after the run; a run may be empty.
std::size_t scan_digits(std::string_view s, std::size_t i, std::string& digits, bool& bad) {
    while (i < s.size()) {
        if (is_digit(s[i])) {
            // "1_000" gives "1000". The lookups at i + 1 and i - 1 stay in range thanks to the
            // size check and to digits being non-empty.
            digits += s[i++];
        } else if (s[i] == '_' && !digits.empty() && i + 1 < s.size() && is_digit(s[i + 1]) &&
                   is_digit(s[i - 1])) {
            ++i;
        } else {
            break;
        }
    }
    // An underscore left here is leading, doubled or trailing, as in "_1", "1__0" or "1_", and
    // makes the number invalid.
    if (i < s.size() && s[i] == '_') {
        bad = true;
    }
    return i;
}

// Expects `word` in lower case, since only `s` is folded.
bool equals_ignoring_case(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char lower =
            (s[i] >= 'A' && s[i] <= 'Z') ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (lower != word[i]) {
            return false;
        }
    }
    return true;
}

struct decimal_number {
    std::string integer_digits;
    std::string fraction_digits;
    long long exponent = 0; // saturated; only its order of magnitude matters when huge
};

// Parses [digits][.[digits]][(e|E)[sign]digits] covering all of `s`.
bool parse_decimal(std::string_view s, decimal_number& n) {
    bool bad = false;
    std::size_t i = scan_digits(s, 0, n.integer_digits, bad);
    if (i < s.size() && s[i] == '.') {
        i = scan_digits(s, i + 1, n.fraction_digits, bad);
    }
    // One side of the point may be empty, so "5." and ".5" pass, but "." alone doesn't.
    if (bad || (n.integer_digits.empty() && n.fraction_digits.empty())) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative = s[i++] == '-';
        }
        std::string exponent_digits;
        i = scan_digits(s, i, exponent_digits, bad);
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (bad || exponent_digits.empty()) {
            return false;
        }
        for (char c : exponent_digits) {
            // Capping at each step keeps a long run of exponent digits from overflowing.
            n.exponent = std::min(n.exponent * 10 + (c - '0'), 1'000'000'000LL);
        }
        if (negative) {
            n.exponent = -n.exponent;
        }
    }
    // Anything left over, such as the "mm" of "12mm", makes the text invalid.
    return i == s.size();
}

// The power of ten of the first non-zero digit; only called for a non-zero number.
long long decimal_order(const decimal_number& n) {
    const auto first = n.integer_digits.find_first_not_of('0');
    if (first != std::string::npos) {
        // For "0123" with exponent 2, first is 1, so the order is 4 - 1 - 1 + 2 = 4, as 12300 is
        // 1.23e4.
        return static_cast<long long>(n.integer_digits.size() - first) - 1 + n.exponent;
    }
    const auto in_fraction = n.fraction_digits.find_first_not_of('0');
    // For "0.005" the index is 2, giving -2 - 1 = -3.
    return -static_cast<long long>(in_fraction) - 1 + n.exponent;
}

double value_of(const decimal_number& n, bool negative) {
    std::string plain = negative ? "-" : "";
    // Empty parts become "0", so ".5" is passed on as "0.5e0".
    plain += n.integer_digits.empty() ? "0" : n.integer_digits;
    plain += '.';
    plain += n.fraction_digits.empty() ? "0" : n.fraction_digits;
    plain += 'e';
    plain += std::to_string(n.exponent);
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports overflow and underflow with the same code and leaves value untouched, so
    // the order of magnitude decides: 1e400 has order 400 and gives infinity, 1e-400 gives zero.
    if (result.ec == std::errc::result_out_of_range) {
        const double magnitude =
            decimal_order(n) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    return value;
}

} // namespace

double read_number(const QString& text) {
    const std::string ascii = ascii_form(text);
    std::string_view body(ascii);
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        // One sign is removed; a second one, as in "+-5", stays in the body and is refused by
        // parse_decimal.
        body.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_case(body, "nan")) {
        // copysign sets the sign bit of the NaN directly.
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    decimal_number number;
    if (!parse_decimal(body, number)) {
        refuse(text);
    }
    return value_of(number, negative);
}

} // namespace suite
