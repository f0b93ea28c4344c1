/*
 * Builds DXF text in out_ as pairs of lines, a group code and then its value. The typed writers
 * turn their argument into text and hand it to code() and value(), which end each line with CR LF.
 * Strings and reals are checked before the code line goes out, so a rejected value leaves no half
 * pair behind.
 */
#include "common/dxf/internal/tag_writer.hpp"

#include "common/dxf/internal/drawing_checks.hpp"
#include "common/dxf/serialise.hpp"

#include <array>
#include <charconv>
#include <system_error>

namespace dxf {
namespace {

// Digits come out lowest first, so each is put in front: 26 gives "A", then "1A". The loop body
// runs once even for 0, which gives "0" and not an empty value.
std::string handle_text(std::uint32_t handle) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[handle % 16]);
        handle /= 16;
    } while (handle != 0);
    return text;
}

} // namespace

std::string real_text(double value) {
    check_finite(value);
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    const auto exponent = text.find('e');
    // The ".0" must go before an exponent: 1e+20 becomes 1.0e+20, and 5 becomes 5.0.
    if (text.find('.') == std::string::npos) {
        // Some readers take a real without '.' for an integer.
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

void tag_writer::code(int code) {
    // Codes right aligned in three columns, as AutoCAD writes them.
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), code);
    const auto length = static_cast<std::size_t>(result.ptr - buffer.data());
    // The subtraction is unsigned, so without this test a four-digit code would wrap to a huge
    // padding count.
    if (length < 3) {
        out_.append(3 - length, ' ');
    }
    out_.append(buffer.data(), length);
    out_ += "\r\n";
}

void tag_writer::value(std::string_view value) {
    out_ += value;
    out_ += "\r\n";
}

void tag_writer::text(int code, std::string_view value) {
    // A line break would end the value early, and a reader would take the rest for the next group
    // code.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw unwritable_drawing("cannot write a DXF group value with a line break in it");
    }
    this->code(code);
    this->value(value);
}

void tag_writer::integer(int code, long long value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    this->code(code);
    this->value(
        std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

void tag_writer::real(int code, double value) {
    const std::string digits = real_text(value);
    this->code(code);
    this->value(digits);
}

void tag_writer::handle(int code, std::uint32_t value) {
    this->code(code);
    this->value(handle_text(value));
}

void tag_writer::xy(int code, double x, double y) {
    real(code, x);
    real(code + 10, y);
}

// Code 11 gives the codes 11, 21 and 31, in that order.
void tag_writer::xyz(int code, double x, double y, double z) {
    xy(code, x, y);
    real(code + 20, z);
}

void tag_writer::section(std::string_view name) {
    text(0, "SECTION");
    text(2, name);
}

} // namespace dxf
