// Files written to disk and read back by independent readers: ezdxf (strict load and a
// clean audit) and GDAL's ogrinfo.
#include "common/dxf/serialise.hpp"
#include "tests/support/dxf_readback.hpp"
#include "tests/support/exact_doubles.hpp"
#include "tests/support/linux_readers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using test_support::bits;
using test_support::command_result;
using test_support::dxf_readback;
using test_support::exact_double;
using test_support::lines_starting;

// A frame at the default sheet centre, with coordinates that need all 17 digits.
const std::vector<dxf::point> frame{{5279710.000000001, 3890103.9999999995},
                                    {5281410, 0.1 + 0.2},
                                    {-0.0, 1e-300},
                                    {1e17, 3891204.0000000005},
                                    {5279710.000000001, 3890103.9999999995}};
// Parentheses pick the count constructor: five copies of one point, an outline without any size.
const std::vector<dxf::point> zero_size(5, {100, 50});
const dxf::text title{"sheettools.example.com 2024-05-01 SCALE 1\"=10'", 0.1, {104.12, 45.1}};
// Windows-1252 has all of these; they go into the R12 file as its single bytes.
const dxf::text latin{"Gr\xC3\xB6\xC3\x9F"
                      "e \xE2\x80\x93 12 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D "
                      "\xC2\xBD \xC5\x92uvre",
                      0.30000000000000004,
                      {5280560.000000001, -1e-300}};
// None of these characters is in Windows-1252, and the last needs four bytes in UTF-8. The text is
// used with R2010 only, where it can be stored as it is.
const dxf::text beyond{"\xCE\xA9 \xE2\x88\x91 \xF0\x9F\x98\x80", 2.5, {1, 2}};

// The (x, y) pairs after "vertices=" in a line of the reader.
std::vector<dxf::point> vertices_of(const std::string& line) {
    std::vector<dxf::point> points;
    // The search starts at "vertices=", so brackets earlier in the line are not taken for points.
    // Without that word the inner find returns npos, the outer one then finds nothing, and the
    // result is empty.
    for (auto open = line.find('(', line.find("vertices=")); open != std::string::npos;
         open = line.find('(', open + 1)) {
        const auto comma = line.find(", ", open);
        const auto close = line.find(')', comma);
        // In "(1.5, 2)" the bracket is at 0, the comma at 4 and the end at 7, so x is the 3
        // characters from 1 and y the 1 character from 6.
        points.push_back(
            {exact_double(std::string_view(line).substr(open + 1, comma - open - 1)),
             exact_double(std::string_view(line).substr(comma + 2, close - comma - 2))});
    }
    return points;
}

// Returns void because ASSERT_EQ needs it. A wrong count ends only this function, before the loop
// could index past the shorter list; the calling test goes on.
void expect_same(const std::vector<dxf::point>& read, const std::vector<dxf::point>& written) {
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(bits(read[i].x), bits(written[i].x)) << "vertex " << i;
        EXPECT_EQ(bits(read[i].y), bits(written[i].y)) << "vertex " << i;
    }
}

// "name=value" out of a line of the reader; the value ends at the next blank.
std::string field(const std::string& line, const std::string& name) {
    // The blank in front keeps a name from matching the tail of a longer one, so a field that
    // opens the line is not found.
    const auto start = line.find(' ' + name + '=');
    if (start == std::string::npos) {
        return "";
    }
    // Skips the blank, the name and the equals sign. In "TEXT height=0.1 insert=" the match is at
    // 4, the value starts at 4 + 6 + 2 = 12, and the next blank at 15 ends it.
    const auto value = start + name.size() + 2;
    return line.substr(value, line.find(' ', value) - value);
}

void expect_text(const std::string& line, const dxf::text& t) {
    EXPECT_EQ(bits(exact_double(field(line, "height"))), bits(t.height)) << line;
    // Puts the expected word in front of what follows "insert=", so vertices_of can read the
    // point. Brackets in the text itself may add more points, which is why only the first is used.
    const auto insert = vertices_of("vertices=" + line.substr(line.find("insert=") + 7));
    ASSERT_FALSE(insert.empty()) << line;
    EXPECT_EQ(bits(insert[0].x), bits(t.insert.x)) << line;
    EXPECT_EQ(bits(insert[0].y), bits(t.insert.y)) << line;
    EXPECT_NE(line.find(" halign=0 valign=0 rotation=0 style=Standard layer=0 color=256 text="),
              std::string::npos)
        << line;
    // The text is compared to the end of the line, since field would cut it at its first blank.
    // This relies on text being the last field.
    EXPECT_EQ(line.substr(line.find(" text=") + 6), t.value);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Gives each test its own folder under the system's temporary one, and removes it with the files
// in it afterwards.
class dxf_oracle : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new folder of its own: create_directory fails on a name that exists.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("dxf_oracle_" + std::to_string(random()));
            // A false result means that the name was taken, so another number is tried, up to 100
            // times. This keeps tests that run at the same moment out of each other's folder.
            if (fs::create_directory(candidate)) {
                folder_ = candidate;
            }
        }
        // A fatal failure here makes GoogleTest skip the test body, so nothing is saved under an
        // empty path.
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a file that can't be deleted doesn't
        // fail the test.
        fs::remove_all(folder_, ignored);
    }

    std::string save(const std::string& name, const dxf::drawing& d) const {
        const std::string path = (folder_ / name).string();
        // Binary mode keeps the bytes as serialised. In text mode Windows would write each LF as
        // CR LF and turn the line ends into CR CR LF. The stream closes on return, before a reader
        // gets the path.
        std::ofstream out(path, std::ios::binary);
        out << dxf::serialise(d);
        EXPECT_TRUE(out.good()) << path;
        return path;
    }

    static command_result ogrinfo(const std::string& path) {
        return test_support::run_reader("ogrinfo", path);
    }

  private:
    fs::path folder_;
};

TEST_F(dxf_oracle, r12_polylines_and_texts) {
    const std::string path =
        save("sheet.dxf", {dxf::release::r12,
                           {dxf::polyline2d{frame, 7}, dxf::polyline2d{frame, 1},
                            dxf::polyline2d{zero_size, 3}, title, latin}});
    const auto read = dxf_readback(path);
    // Nothing below is worth comparing when the load or the audit failed, so the test stops and
    // prints what was read.
    ASSERT_TRUE(read.clean) << ::testing::PrintToString(read.lines);
    ASSERT_FALSE(read.lines.empty());
    EXPECT_EQ(read.lines[0], "version AC1009");

    const auto polylines = lines_starting(read, "POLYLINE");
    ASSERT_EQ(polylines.size(), 3U);
    const struct {
        const char* color;
        const std::vector<dxf::point>& vertices;
    } expected[] = {{"7", frame}, {"1", frame}, {"3", zero_size}};
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        // The part before the vertices is compared as text, the vertices by their bits. The
        // polyline counts as open although it ends where it began: the repeated vertex closes it,
        // not a flag.
        EXPECT_EQ(polylines[i].substr(0, polylines[i].find(" vertices=")),
                  std::string("POLYLINE color=") + expected[i].color +
                      " closed=0 flags=0 layer=0 z=[0.0]");
        expect_same(vertices_of(polylines[i]), expected[i].vertices);
    }
    const auto texts = lines_starting(read, "TEXT");
    ASSERT_EQ(texts.size(), 2U);
    expect_text(texts[0], title);
    expect_text(texts[1], latin);
    // One version line, three polylines and two texts.
    EXPECT_EQ(read.lines.size(), 6U) << "nothing else in model space";

    const auto gdal = ogrinfo(path);
    EXPECT_EQ(gdal.status, 0) << gdal.output;
    // GDAL makes one feature of each entity: three polylines and two texts.
    EXPECT_EQ(count(gdal.output, "OGRFeature("), 5U) << gdal.output;
    EXPECT_EQ(count(gdal.output, "LINESTRING"), 3U) << gdal.output;
    EXPECT_EQ(count(gdal.output, "PEN(c:#ff0000)"), 1U) << gdal.output; // ACI 1 is red
    // The text was stored in Windows-1252 bytes and has to come back as UTF-8. The line feed makes
    // sure that nothing follows it.
    EXPECT_EQ(count(gdal.output, "Text (String) = " + latin.value + "\n"), 1U) << gdal.output;
    EXPECT_EQ(gdal.output.find("ERROR"), std::string::npos) << gdal.output;
}

TEST_F(dxf_oracle, r2010_one_lightweight_polyline) {
    const std::string path = save("frame.dxf", {dxf::release::r2010, {dxf::lwpolyline{frame}}});
    const auto read = dxf_readback(path);
    ASSERT_TRUE(read.clean) << ::testing::PrintToString(read.lines);
    // The version line and the one polyline.
    ASSERT_EQ(read.lines.size(), 2U) << ::testing::PrintToString(read.lines);
    EXPECT_EQ(read.lines[0], "version AC1024");
    const std::string& line = read.lines[1];
    // Colour 256 is by layer: the lightweight polyline is given vertices only.
    EXPECT_EQ(line.substr(0, line.find(" vertices=")),
              "LWPOLYLINE color=256 closed=0 layer=0 elevation=0 const_width=0 extras=0");
    expect_same(vertices_of(line), frame);

    const auto gdal = ogrinfo(path);
    EXPECT_EQ(gdal.status, 0) << gdal.output;
    EXPECT_EQ(count(gdal.output, "OGRFeature("), 1U) << gdal.output;
    EXPECT_EQ(count(gdal.output, "AcDbEntity:AcDbPolyline"), 1U) << gdal.output;
    EXPECT_EQ(gdal.output.find("ERROR"), std::string::npos) << gdal.output;
}

TEST_F(dxf_oracle, r2010_polyline_and_utf8_text) {
    const std::string path =
        save("mixed.dxf", {dxf::release::r2010, {dxf::polyline2d{zero_size, 2}, latin, beyond}});
    const auto read = dxf_readback(path);
    ASSERT_TRUE(read.clean) << ::testing::PrintToString(read.lines);
    const auto polylines = lines_starting(read, "POLYLINE");
    ASSERT_EQ(polylines.size(), 1U);
    EXPECT_NE(polylines[0].find("POLYLINE color=2 closed=0 flags=0 "), std::string::npos);
    expect_same(vertices_of(polylines[0]), zero_size);
    const auto texts = lines_starting(read, "TEXT");
    ASSERT_EQ(texts.size(), 2U);
    // The same text as in the R12 test, here stored as UTF-8 instead of single bytes, must read
    // back the same.
    expect_text(texts[0], latin);
    expect_text(texts[1], beyond);

    const auto gdal = ogrinfo(path);
    EXPECT_EQ(gdal.status, 0) << gdal.output;
    // One polyline and two texts.
    EXPECT_EQ(count(gdal.output, "OGRFeature("), 3U) << gdal.output;
}

} // namespace
