// The frame of every file: first and last groups, line ends, values that can't break lines,
// and how text reaches each release's encoding.
#include "tests/dxf/dxf_tags.hpp"

#include "common/dxf/serialise.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using dxf_test::lines_of;
using dxf_test::tags_of;
using dxf_test::values_in;

// The first point is repeated at the end, so the ring closes by its vertices alone.
const std::vector<dxf::point> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// Exactly one text goes in, so a test can expect a single TEXT value back. The lightweight
// polyline is added for R2010 only, because serialise throws for one in an R12 drawing and each
// test using this helper would end there.
dxf::drawing every_kind(dxf::release version, const std::string& text = "title") {
    dxf::drawing d{version, {dxf::polyline2d{square, 1}, dxf::text{text, 0.2, {1, 2}}}};
    if (version == dxf::release::r2010) {
        d.entities.emplace_back(dxf::lwpolyline{square});
    }
    return d;
}

// Every LF is the end of a CR LF, and every CR is followed by LF.
bool only_crlf(const std::string& file) {
    // The index is tested before the neighbour is read, so an LF as the first byte or a CR as the
    // last one counts as a failure instead of reading outside the string. In "a\r\r\n" the first
    // CR fails, since its follower is another CR.
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r')) {
            return false;
        }
        if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n')) {
            return false;
        }
    }
    return true;
}

TEST(dxf_file, header_first_then_one_eof_at_the_end) {
    const struct {
        dxf::release version;
        const char* acadver;
    } releases[] = {{dxf::release::r12, "AC1009"}, {dxf::release::r2010, "AC1024"}};
    for (const auto& r : releases) {
        const std::string file = dxf::serialise(every_kind(r.version));
        const auto tags = tags_of(file);
        // The checks below index tags 0 to 5, so a shorter file has to stop the test here.
        ASSERT_GE(tags.size(), 6U);
        EXPECT_EQ(tags[0].code, 0);
        EXPECT_EQ(tags[0].value, "SECTION");
        EXPECT_EQ(tags[1].code, 2);
        EXPECT_EQ(tags[1].value, "HEADER");
        EXPECT_EQ(tags[2].value, "$ACADVER");
        EXPECT_EQ(tags[3].code, 1);
        EXPECT_EQ(tags[3].value, r.acadver);
        // Only R12 is checked for a code page: its text is written in Windows-1252 bytes, while
        // R2010 text stays UTF-8.
        if (r.version == dxf::release::r12) {
            EXPECT_EQ(tags[4].value, "$DWGCODEPAGE");
            EXPECT_EQ(tags[5].code, 3);
            EXPECT_EQ(tags[5].value, "ANSI_1252");
        }
        EXPECT_TRUE(only_crlf(file)) << r.acadver;
        // The tail is 10 bytes: three for the code, three for EOF and two for each line end.
        EXPECT_EQ(file.substr(file.size() - 10), "  0\r\nEOF\r\n") << r.acadver;
        int eofs = 0;
        for (const auto& t : tags) {
            // The comparison adds 0 or 1. Asking for code 0 as well keeps a text that merely reads
            // EOF out of the count.
            eofs += t.code == 0 && t.value == "EOF";
            EXPECT_NE(t.code, -1) << r.acadver << ": a code line '" << t.value << "'";
        }
        EXPECT_EQ(eofs, 1) << r.acadver;
        // tags_of drops a last line that has no partner, so an odd line count would go unnoticed
        // without this check.
        EXPECT_EQ(lines_of(file).size() % 2, 0U) << r.acadver;
    }
}

TEST(dxf_file, control_characters_in_text_cannot_break_a_line) {
    // The NUL is appended as a char because the constructor from a literal stops at the first NUL.
    const std::string value = std::string("a\r\nb\nc\rd\te^f") + '\0' + "g";
    for (const auto version : {dxf::release::r12, dxf::release::r2010}) {
        const std::string file = dxf::serialise(every_kind(version, value));
        EXPECT_TRUE(only_crlf(file));
        const auto texts = values_in(tags_of(file), "TEXT", 1);
        ASSERT_EQ(texts.size(), 1U);
        // AutoCAD's caret form: a control character as ^ and a letter, a caret as "^ ".
        EXPECT_EQ(texts[0], "a^M^Jb^Jc^Md^Ie^ f^@g");
        // This searches the whole file, not just the text's value, so a NUL in any other group
        // fails too.
        EXPECT_EQ(file.find('\0'), std::string::npos);
    }
}

TEST(dxf_file, text_in_each_releases_encoding) {
    // U+FFFD, the replacement character, in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    // R12 gets a single byte where Windows-1252 has the character, else \U+ and four hex digits. A
    // character beyond the BMP needs two of these: U+1F600 less 0x10000 is 0xF600, whose upper and
    // lower ten bits give D83D and DE00. Each invalid byte is replaced on its own, so the cut-off
    // pair E2 82 yields two replacements.
    const struct {
        const char* what;
        std::string utf8;
        std::string r12;
        std::string r2010;
    } cases[] = {
        {"ASCII", "SCALE 1\"=10'", "SCALE 1\"=10'", "SCALE 1\"=10'"},
        {"Latin-1 letters", "\xC3\xA9\xC3\xBF", "\xE9\xFF", "\xC3\xA9\xC3\xBF"},
        {"Windows-1252 extras", "\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D", "\x80 \x93\x94",
         "\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D"},
        {"outside Windows-1252", "\xCE\xA9", "\\U+03A9", "\xCE\xA9"},
        {"beyond the BMP", "\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
        {"C1 control and DEL", "\xC2\x81\x7F", "\\U+0081\\U+007F", "\xC2\x81\\U+007F"},
        {"invalid UTF-8",
         "a\xFF"
         "b\xE2\x82",
         "a\\U+FFFDb\\U+FFFD\\U+FFFD", "a" + replacement + "b" + replacement + replacement},
    };
    for (const auto& c : cases) {
        const auto r12 =
            values_in(tags_of(dxf::serialise(every_kind(dxf::release::r12, c.utf8))), "TEXT", 1);
        const auto r2010 =
            values_in(tags_of(dxf::serialise(every_kind(dxf::release::r2010, c.utf8))), "TEXT", 1);
        // Comparing with a list of one value also fails when the text is missing or written twice.
        EXPECT_EQ(r12, std::vector<std::string>{c.r12}) << c.what;
        EXPECT_EQ(r2010, std::vector<std::string>{c.r2010}) << c.what;
    }
}

// Colour 256 means by layer and leaves group 62 out, while 0 is a colour of its own and must be
// written. values_in stops at the next 0 group, so a colour on a following entity would not be
// counted.
TEST(dxf_file, polyline_colour_only_when_not_by_layer) {
    const struct {
        int color;
        std::vector<std::string> written;
    } cases[] = {{1, {"1"}}, {7, {"7"}}, {0, {"0"}}, {256, {}}};
    for (const auto& c : cases) {
        for (const auto version : {dxf::release::r12, dxf::release::r2010}) {
            const auto tags =
                tags_of(dxf::serialise({version, {dxf::polyline2d{square, c.color}}}));
            EXPECT_EQ(values_in(tags, "POLYLINE", 62), c.written) << c.color;
        }
    }
}

} // namespace
