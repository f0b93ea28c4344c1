/*
 * Checks read_number, which turns typed text into a double: the syntax it takes, the texts it
 * refuses with invalid_number, and the wording of that error. The last test also covers the three
 * number writers, under a C locale with a decimal comma. That locale belongs to the whole process,
 * so the test has to put the old one back.
 */
#include "common/core/failures.hpp"
#include "common/core/number_format.hpp"
#include "common/shell/read_number.hpp"
#include "tests/support/thrown.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using suite::read_number;
using test_support::thrown;

constexpr double inf = std::numeric_limits<double>::infinity();

// UTF-16 text, as many rows hold characters beyond ASCII.
struct number_case {
    const char16_t* text;
    double value;
};

// Reads up to the terminating NUL, so a row can't contain one.
QString q(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Same double, with the sign of zero told apart.
void expect_same(double actual, double expected, const QString& text) {
    EXPECT_EQ(actual, expected) << text.toStdString();
    // 0.0 == -0.0 holds, so this check is the one that fails if -1e-400 loses its minus.
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << text.toStdString();
}

TEST(read_number, accepts_the_number_syntax) {
    // Numbers out of range are accepted, becoming infinity or a signed zero. 9007199254740993 is
    // 2^53 + 1, halfway between two doubles, and goes to the even one; the tiny fraction in the
    // next row tips it upwards.
    const number_case cases[] = {
        {u" 12.5 ", 12.5},
        {u"12.5", 12.5},
        {u"1_5", 15},
        {u"1_000_000.000_5", 1000000.0005},
        {u"2e2", 200},
        {u"2E+2", 200},
        {u"25e-1", 2.5},
        {u"1_0e1_0", 10e10},
        {u"+7", 7},
        {u"-.5", -0.5},
        {u"12.", 12},
        {u".5", 0.5},
        {u"-0", -0.0},
        {u"007", 7},
        {u"0.1", 0.1},
        {u"5280560", 5280560},
        {u"1e400", inf},
        {u"-1e400", -inf},
        {u"1e-400", 0.0},
        {u"-1e-400", -0.0},
        {u"1e99999999999999999999", inf},
        {u"0e99999999999999999999", 0.0},
        {u"4.9406564584124654e-324", 4.9406564584124654e-324},
        {u"1.7976931348623157e308", 1.7976931348623157e308},
        // A tie between two doubles, decided by digits far past the 17th: correct rounding.
        {u"9007199254740993", 9007199254740992.0},
        {u"9007199254740993.0000000000000000000001", 9007199254740994.0},
        {u"Infinity", inf},
        {u"-inf", -inf},
        {u"+INF", inf},
        {u"iNfInItY", inf},
        // Unicode white space at the ends, digits of other scripts.
        {u"\u00a012.5\u00a0", 12.5},
        {u"\u3000\t\n12.5\u2029", 12.5},
        {u"\uff11\uff12.\uff15", 12.5}, // full-width digits
        {u"\u0967\u0968", 12},          // Devanagari
        {u"\u0661\u0662.\u0665", 12.5}, // Arabic-Indic
        {u"\U0001D7CF\U0001D7D0", 12},  // mathematical bold digits, outside the BMP
    };
    for (const auto& c : cases) {
        const QString text = q(c.text);
        expect_same(read_number(text), c.value, text);
    }
    // NaN equals nothing, itself included, so these can't be rows of the table.
    EXPECT_TRUE(std::isnan(read_number("NaN")));
    EXPECT_TRUE(std::isnan(read_number(" nan ")));
    EXPECT_TRUE(std::signbit(read_number("-nan")));
    EXPECT_FALSE(std::signbit(read_number("+nan")));
}

// An underscore must stand between two digits: 1_5 is read as 15, but 1__5 and 1_.5 are refused.
// White space is dropped at the ends and refused inside.
TEST(read_number, refuses_everything_else) {
    const char16_t* refused[] = {
        u"12,5",
        u"",
        u"   ",
        u"\u00a0",
        u"1 000",
        u"1__5",
        u"_1",
        u"1_",
        u"1_.5",
        u"1._5",
        u"1e_5",
        u"1e5_",
        u"_",
        u"0x10",
        u"0b1",
        u"1e",
        u"1e+",
        u"e5",
        u".",
        u"-",
        u"+",
        u"+-1",
        u"--1",
        u"1.2.3",
        u"1,234.5",
        u"1.234.5",
        u"infinit",
        u"nana",
        u"in f",
        u"12a",
        u"1e5.0",
        u"\u221212", // MINUS SIGN is not a sign here
        u"\u0661\u0662\u066b",
        u"1\uff3f5",
        u"\uff49\uff4e\uff46", // full-width letters
        u"1\u00a02",
        u"12.5\u200b", // zero width space isn't white space
    };
    for (const char16_t* raw : refused) {
        const QString text = q(raw);
        EXPECT_THROW(read_number(text), suite::invalid_number) << text.toStdString();
    }
}

TEST(read_number, description_quotes_the_untrimmed_text) {
    const auto ascii = thrown<suite::invalid_number>([] { read_number(" 12,5 "); });
    // Stops the test here if nothing was thrown, before the result is dereferenced.
    ASSERT_TRUE(ascii);
    EXPECT_STREQ(ascii->what(), "could not convert string to float: ' 12,5 '");
    const auto full_width = thrown<suite::invalid_number>([] { read_number(q(u"\uff11,\uff15")); });
    ASSERT_TRUE(full_width);
    // The message is UTF-8, so it is decoded before the comparison.
    EXPECT_EQ(QString::fromUtf8(full_width->what()),
              q(u"could not convert string to float: '\uff11,\uff15'"));
}

// A user with a decimal-comma locale must read and write the same numbers.
TEST(number_text_and_read_number, ignore_the_process_locale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
#ifdef _WIN32
    const char* const decimal_comma = "German_Germany.1252"; // the C runtime's names
#else
    const char* const decimal_comma = "de_DE.UTF-8";
#endif
    // Null means that the locale isn't installed. Failing then keeps the checks below from passing
    // under a locale with a decimal point.
    ASSERT_NE(std::setlocale(LC_ALL, decimal_comma), nullptr) << decimal_comma << " missing";
    EXPECT_EQ(read_number("12.5"), 12.5);
    EXPECT_THROW(read_number("12,5"), suite::invalid_number);
    EXPECT_EQ(suite::number_text(104.12), "104.12");
    EXPECT_EQ(suite::general_text(2.5), "2.5");
    EXPECT_EQ(suite::fixed3_text(-84.87), "-84.870");
    // Reached even after a failed check, since EXPECT carries on; an ASSERT after the switch would
    // return first and leave the comma locale to later tests.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
