/*
 * Turns UTF-8 text into DXF string values, as Windows-1252 bytes or as UTF-8. Both converters
 * decode one code point at a time, give control characters and carets their caret form, and write
 * the rest directly or as \U+XXXX escapes. Malformed input doesn't fail but comes out as U+FFFD.
 * No CR or LF survives the caret step, so the results pass the line break check in
 * tag_writer::text.
 */
#include "common/dxf/internal/text_encoding.hpp"

#include <array>

namespace dxf {
namespace {

constexpr char32_t replacement = 0xFFFD;

struct sequence_start {
    int continuation_bytes;
    // The lead byte's payload, to which each continuation byte adds six lower bits.
    char32_t bits;
    char32_t minimum; // smaller values are overlong forms
};

// What a lead byte of a multi-byte sequence announces; no continuation bytes if invalid.
sequence_start classify(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return {1, lead & 0x1Fu, 0x80};
    }
    if ((lead & 0xF0) == 0xE0) {
        return {2, lead & 0x0Fu, 0x800};
    }
    if ((lead & 0xF8) == 0xF0) {
        return {3, lead & 0x07u, 0x10000};
    }
    // Stray continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF end here; 0xF5 to 0xF7 pass as lead
    // bytes and fail the range check after decoding.
    return {0, 0, 0};
}

// Decodes one code point at `pos` and advances past it; malformed input gives U+FFFD for
// its first byte and resumes at the next one.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    const sequence_start start = classify(lead);
    const auto count = static_cast<std::size_t>(start.continuation_bytes);
    // Checked before the loop below reads ahead, so a sequence cut off by the end of the text is
    // never read past it.
    if (count == 0 || s.size() - pos < count) {
        return replacement;
    }
    char32_t value = start.bits;
    for (std::size_t i = 0; i < count; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        // pos still stands just behind the lead byte, so the bytes after it are decoded afresh: E2
        // 41 42 gives U+FFFD, A, B.
        if ((next & 0xC0) != 0x80) {
            return replacement;
        }
        // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, and is refused as overlong. Surrogates are
    // refused too, even when they come as a pair.
    if (value < start.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return replacement;
    }
    pos += count;
    return value;
}

// True (and the caret form appended) for a control character or a caret.
bool append_caret_form(std::string& out, char32_t c) {
    // A line feed, 0x0A, becomes ^J, as 0x0A + 0x40 is 'J'.
    if (c < 0x20) {
        out += '^';
        out += static_cast<char>(c + 0x40);
        return true;
    }
    // The added space keeps a literal caret from reading as the start of a control character's
    // form.
    if (c == U'^') {
        out += "^ ";
        return true;
    }
    return false;
}

// Writes exactly four hex digits, so the unit must fit in 16 bits; higher bits would be dropped.
void append_escape(std::string& out, char32_t unit) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(unit >> shift) & 0xF];
    }
}

// Relies on next_code_point having refused surrogates and values above 0x10FFFF.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of Windows-1252's bytes 0x80..0x9F (0 where the byte is unassigned).
constexpr std::array<char16_t, 32> ansi_1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of `c`, or 0 where it has none.
unsigned char ansi_1252_byte(char32_t c) {
    if (c >= 0xA0 && c <= 0xFF) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < ansi_1252_high.size(); ++i) {
        // Zero marks an unassigned byte and must not match code point 0.
        if (ansi_1252_high[i] != 0 && ansi_1252_high[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
}

} // namespace

std::string ansi_1252_value(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_code_point(utf8, pos);
        if (append_caret_form(out, c)) {
            continue;
        }
        // 0x7F is left out here and has no byte in the lookup either, so it ends up as \U+007F.
        if (c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const unsigned char byte = ansi_1252_byte(c); byte != 0) {
            out += static_cast<char>(byte);
        } else if (c < 0x10000) {
            append_escape(out, c);
        } else {
            // Above 0xFFFF the escape needs a surrogate pair: U+1F600 has offset 0xF600, giving
            // \U+D83D\U+DE00.
            const char32_t offset = c - 0x10000;
            append_escape(out, 0xD800 + (offset >> 10));
            append_escape(out, 0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

std::string utf8_value(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_code_point(utf8, pos);
        if (append_caret_form(out, c)) {
            continue;
        }
        // DEL is the one control character that the caret form doesn't cover below 0x80.
        if (c == 0x7F) {
            append_escape(out, c);
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

} // namespace dxf
