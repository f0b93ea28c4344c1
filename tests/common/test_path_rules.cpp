#include "common/core/path_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using suite::folder_part;
using suite::join_path;
using suite::path_style;

struct path_case {
    const char* path;
    const char* folder;
};

TEST(folder_part, posix_rules) {
    const path_case cases[] = {
        {"x.dxf", ""},           {"/x.dxf", "/"},       {"//x.dxf", "/"}, {"/a/b/x.dxf", "/a/b"},
        {"/a/b//x.dxf", "/a/b"}, {"a/x.dxf", "a"},      {"a/", "a"},      {"/a/b/", "/a/b"},
        {"a\\b\\x.dxf", ""}, // the backslash is an ordinary character here
        {"C:x.dxf", ""},         {" a /x.dxf ", " a "}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folder_part(c.path, path_style::posix), c.folder) << c.path;
    }
}

TEST(folder_part, windows_rules) {
    const path_case cases[] = {
        {"x.dxf", ""},
        {"C:x.dxf", "C:"},
        {"C:/x.dxf", "C:/"},
        {"C:\\x.dxf", "C:\\"},
        {"C:\\\\x.dxf", "C:\\"},
        {"C:\\maps\\x.dxf", "C:\\maps"},
        {"C:\\maps\\\\x.dxf", "C:\\maps"},
        {"C:/maps/sheets/x.dxf", "C:/maps/sheets"},
        {"C:\\maps/sheets\\x.dxf", "C:\\maps/sheets"},
        {"d:maps\\x.dxf", "d:maps"},
        {"\\x.dxf", "\\"},
        {"/x.dxf", "/"},
        {"maps\\x.dxf", "maps"},
        {"\\\\server\\share\\x.dxf", "\\\\server\\share"},
        {"1:x.dxf", ""}, // not a drive letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folder_part(c.path, path_style::windows), c.folder) << c.path;
    }
}

struct join_case {
    const char* folder;
    const char* joined;
};

TEST(join_path, posix_rules) {
    const join_case cases[] = {
        {"", "4corners.txt"},           {"/", "/4corners.txt"},      {"/a/b", "/a/b/4corners.txt"},
        {"/a/b/", "/a/b/4corners.txt"}, {"a\\", "a\\/4corners.txt"}, {"C:", "C:/4corners.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(join_path(c.folder, "4corners.txt", path_style::posix), c.joined) << c.folder;
    }
}

TEST(join_path, windows_rules) {
    const join_case cases[] = {
        {"", "4corners.txt"},
        {"C:", "C:4corners.txt"},
        {"C:/", "C:/4corners.txt"},
        {"C:\\", "C:\\4corners.txt"},
        {"C:\\maps", "C:\\maps\\4corners.txt"},
        {"C:/maps", "C:/maps\\4corners.txt"},
        {"C:/maps/", "C:/maps/4corners.txt"},
        {"maps", "maps\\4corners.txt"},
        {"\\\\server\\share", "\\\\server\\share\\4corners.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(join_path(c.folder, "4corners.txt", path_style::windows), c.joined) << c.folder;
    }
}

TEST(join_path, folder_part_of_a_drawing_then_join_lands_beside_it) {
    EXPECT_EQ(
        join_path(folder_part("/maps/x.dxf", path_style::posix), "4corners.txt", path_style::posix),
        "/maps/4corners.txt");
    EXPECT_EQ(
        join_path(folder_part("C:x.dxf", path_style::windows), "4corners.txt", path_style::windows),
        "C:4corners.txt");
}

} // namespace

namespace {

struct naming_case {
    std::string path;
    bool posix;
    bool windows;
};

TEST(is_nameable_path, refuses_what_each_platform_cant_name) {
    using namespace std::string_literals;
    const naming_case cases[] = {
        {"/home/me/plan.dxf", true, true},
        {"C:\\maps\\plan.dxf", true, true},
        {"C:plan.dxf", true, true},
        {"\\\\?\\C:\\maps\\plan.dxf", true, true},
        {"\\\\server\\share\\plan.dxf", true, true},
        {"plan \xc3\xa9t\xc3\xa9.dxf", true, true}, // UTF-8 beyond ASCII
        {"a\0b.dxf"s, false, false},
        {"plan.dxf\0"s, false, false},
        {"a\x01.dxf", true, false},
        {"a\x1f.dxf", true, false},
        {"a\tb.dxf", true, false},
        {"<b>5</b>.dxf", true, false},
        {"ab:c.dxf", true, false},
        {"a:b.dxf", true, true}, // the drive-relative form: drive a, file b.dxf
        {"C:\\maps\\a:b.dxf", true, false},
        {"a\"b.dxf", true, false},
        {"a|b.dxf", true, false},
        {"a?.dxf", true, false},
        {"a*.dxf", true, false},
        {"1:plan.dxf", true, false}, // not a drive letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::is_nameable_path(c.path, path_style::posix), c.posix) << c.path;
        EXPECT_EQ(suite::is_nameable_path(c.path, path_style::windows), c.windows) << c.path;
    }
}

} // namespace
