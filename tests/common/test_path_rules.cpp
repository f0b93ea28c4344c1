/*
 * Runs the path functions over tables of literal paths and the results expected. Where the rules
 * differ by platform the style is an argument, so the Windows rows also run on POSIX and the other
 * way round. The functions build on one another: folder_part gives what join_path takes, and
 * usual_form undoes extended_form. path_refusal returns a message, with an empty one meaning that
 * the path can be named.
 */
#include "common/core/path_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using suite::folder_part;
using suite::join_path;
using suite::path_style;

struct path_case {
    const char* path;
    const char* folder;
};

// The folder is what stands before the last slash, less its trailing slashes, unless nothing else
// is left: /a/b//x.dxf gives /a/b, but //x.dxf gives a single slash.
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

// The file name joined is the same in all rows, so a row holds just the folder and the result.
struct join_case {
    const char* folder;
    const char* joined;
};

// A slash is added unless the folder is empty or already ends in one. Backslash and colon are
// ordinary characters here, so a folder ending in either still gets its slash.
TEST(join_path, posix_rules) {
    const join_case cases[] = {
        {"", "4corners.txt"},           {"/", "/4corners.txt"},      {"/a/b", "/a/b/4corners.txt"},
        {"/a/b/", "/a/b/4corners.txt"}, {"a\\", "a\\/4corners.txt"}, {"C:", "C:/4corners.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(join_path(c.folder, "4corners.txt", path_style::posix), c.joined) << c.folder;
    }
}

// The separator added is a backslash, but those already in the folder stay as they are: C:/maps
// becomes C:/maps\4corners.txt. Nothing is added after a bare drive, which would turn a
// drive-relative path into one from the root.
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

// The two functions have to agree on the bare drive: folder_part keeps C: and join_path adds no
// separator, so the new file stays in the drive's current folder, beside the drawing.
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

// The flags are true where the platform accepts the path. The path is a std::string because some
// rows contain a NUL, at which a plain C string would end.
struct naming_case {
    std::string path;
    bool posix;
    bool windows;
};

// POSIX refuses just the rows with a NUL. Windows also refuses control characters and the reserved
// punctuation, and takes a colon only after a leading drive letter: a:b.dxf passes,
// C:\maps\a:b.dxf doesn't.
TEST(path_refusal, refuses_what_each_platform_cant_name) {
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
        EXPECT_EQ(suite::path_refusal(c.path, path_style::posix).empty(), c.posix) << c.path;
        EXPECT_EQ(suite::path_refusal(c.path, path_style::windows).empty(), c.windows) << c.path;
    }
}

// Each name Windows reserves for a device, in any case, with any extension, and as a folder;
// names that only start like one are fine. POSIX names them all.
TEST(path_refusal, windows_refuses_device_names_everywhere_in_the_path) {
    // The device is spelled as the message gives it, in upper case whatever the path has: Con.dxf
    // expects CON.
    struct device_case {
        std::string path;
        std::string device; // empty: nameable
    };
    // A name is reserved when the whole of it before its first dot is a device: aux.tar.gz is
    // refused, while COM10.dxf and .con are not. A vector, since the loop below adds rows.
    std::vector<device_case> cases = {
        {"CON.dxf", "CON"},
        {"con", "CON"},
        {"C:\\maps\\Con.dxf", "CON"},
        {"C:\\maps\\prn.txt", "PRN"},
        {"aux.tar.gz", "AUX"},
        {"\\\\?\\C:\\maps\\nul.dxf", "NUL"},
        {"C:\\maps\\nul .dxf", "NUL"}, // spaces before the extension are dropped
        {"C:/CON/plan.dxf", "CON"},
        {"C:\\maps\\lpt1\\sub\\plan.dxf", "LPT1"},
        {"\\\\server\\aux\\plan.dxf", "AUX"},
        {"COM\xc2\xb9.dxf", "COM\xc2\xb9"}, // superscript one
        {"lpt\xc2\xb3", "LPT\xc2\xb3"},
        {"console.dxf", ""},
        {"CONS.dxf", ""},
        {"my con.dxf", ""},
        {"NULL.dxf", ""},
        {"COM0.dxf", ""},
        {"COM10.dxf", ""},
        {"LPT.dxf", ""},
        {"C:\\con_plan\\plan.dxf", ""},
        {".con", ""},
    };
    // Adds COM1 to COM9 and LPT1 to LPT9, with and without an extension: 2 x 9 x 2 = 36 rows.
    for (const char* device : {"COM", "LPT"}) {
        for (char digit = '1'; digit <= '9'; ++digit) {
            const std::string name = std::string(device) + digit;
            cases.push_back({"C:\\maps\\" + name + ".dxf", name});
            cases.push_back({"C:\\maps\\" + name, name});
        }
    }
    for (const auto& c : cases) {
        const std::string expected =
            c.device.empty() ? "" : "The name " + c.device + " is reserved by Windows for a device";
        EXPECT_EQ(suite::path_refusal(c.path, path_style::windows), expected) << c.path;
        EXPECT_EQ(suite::path_refusal(c.path, path_style::posix), "") << c.path;
    }
}

// The rule holds for folders as well as for the last name. The names "." and ".." are exempt, but
// "..." is not, and a leading dot or space is allowed.
TEST(path_refusal, windows_refuses_names_ending_in_a_dot_or_a_space) {
    const std::string refused = "A file or folder name can't end in a dot or a space";
    const naming_case cases[] = {
        {"plan.dxf.", true, false},
        {"plan.dxf ", true, false},
        {"C:\\maps\\plan.", true, false},
        {"C:\\maps.\\plan.dxf", true, false},
        {"C:\\maps \\plan.dxf", true, false},
        {"C:/maps/.../plan.dxf", true, false},
        {"\\\\?\\C:\\maps\\plan. ", true, false},
        {"C:\\maps\\..\\plan.dxf", true, true},
        {".\\plan.dxf", true, true},
        {"C:\\maps\\\\plan.dxf", true, true},
        {"C:\\maps\\", true, true}, // no name after the separator: nothing to refuse here
        {"C:.", true, true},
        {" plan.dxf", true, true},
        {".plan", true, true},
    };
    for (const auto& c : cases) {
        // Compares the whole message, so a path refused for another reason fails here too.
        EXPECT_EQ(suite::path_refusal(c.path, path_style::windows), c.windows ? "" : refused)
            << c.path;
        EXPECT_EQ(suite::path_refusal(c.path, path_style::posix), "") << c.path;
    }
}

TEST(path_refusal, a_character_refusal_is_named_as_one) {
    EXPECT_EQ(suite::path_refusal("CON|x.dxf", path_style::windows),
              "Invalid character in the path");
    // The length is given because the literal would otherwise end at its NUL and leave the valid
    // name "a".
    EXPECT_EQ(suite::path_refusal(std::string("a\0b", 3), path_style::posix),
              "Invalid character in the path");
}

} // namespace

namespace {

// Serves both directions: the path is what goes in and the form what must come out, whether the
// prefix is being added or taken off.
struct form_case {
    const char* path;
    const char* form;
};

TEST(extended_form, gives_drives_and_shares_the_form_without_a_length_limit) {
    const form_case cases[] = {
        {"C:\\maps\\x.dxf", "\\\\?\\C:\\maps\\x.dxf"},
        {"C:\\", "\\\\?\\C:\\"},
        {"d:\\x", "\\\\?\\d:\\x"},
        {"\\\\server\\share\\maps\\x.dxf", "\\\\?\\UNC\\server\\share\\maps\\x.dxf"},
        {"\\\\server\\share", "\\\\?\\UNC\\server\\share\\"},
        {"\\\\server\\share\\", "\\\\?\\UNC\\server\\share\\"},
        {"\\\\?\\C:\\maps\\x.dxf", "\\\\?\\C:\\maps\\x.dxf"},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\?\\UNC\\server\\share\\x"},
        {"\\\\.\\COM1", "\\\\.\\COM1"},
        {"x.dxf", "x.dxf"}, // not a full path: nothing to add
        {"C:x.dxf", "C:x.dxf"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::extended_form(c.path), c.form) << c.path;
    }
}

// The prefix comes off only where an ordinary path remains, on a drive or a share; a volume name
// has no such form and keeps it.
TEST(usual_form, takes_the_extended_prefix_off_again) {
    const form_case cases[] = {
        {"\\\\?\\C:\\maps\\x.dxf", "C:\\maps\\x.dxf"},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\server\\share\\x"},
        {"\\\\?\\Volume{1234}\\x", "\\\\?\\Volume{1234}\\x"}, // no drive to give it
        {"C:\\maps", "C:\\maps"},
        {"\\\\server\\share", "\\\\server\\share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::usual_form(c.path), c.form) << c.path;
    }
    // The path has 3 + 300 + 6 = 309 characters, beyond the usual Windows limit of 260, and must
    // survive the round trip unchanged.
    const std::string long_path = "C:\\" + std::string(300, 'd') + "\\x.dxf";
    EXPECT_EQ(suite::usual_form(suite::extended_form(long_path)), long_path);
}

// The base is a full folder path; the resolved text is compared character by character, separators
// included.
struct resolve_case {
    const char* path;
    const char* base;
    const char* resolved;
};

TEST(resolved_in, a_path_without_a_folder_lies_in_the_base_folder) {
    // A path takes from the base just what it lacks: a plain name the whole folder, one starting
    // with a backslash the drive or share alone. C:plan.dxf joins a base on the same drive, in
    // either case of the letter, but D:plan.dxf stays as it is. Parts such as ".." are kept, not
    // worked out, and an empty path stays empty instead of becoming the base folder.
    const resolve_case windows[] = {
        {"plan.dxf", "C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents\\plan.dxf"},
        {"maps\\plan.dxf", "C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents\\maps\\plan.dxf"},
        {"..\\plan.dxf", "C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents\\..\\plan.dxf"},
        {"C:plan.dxf", "C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents\\plan.dxf"},
        {"c:plan.dxf", "C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents\\plan.dxf"},
        {"C:", "C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents"},
        {"D:plan.dxf", "C:\\Users\\me\\Documents", "D:plan.dxf"}, // D:'s own current folder
        {"\\maps\\plan.dxf", "C:\\Users\\me\\Documents", "C:\\maps\\plan.dxf"},
        {"\\maps\\plan.dxf", "\\\\server\\home\\me\\Documents", "\\\\server\\home\\maps\\plan.dxf"},
        {"plan.dxf", "\\\\server\\home\\me\\Documents",
         "\\\\server\\home\\me\\Documents\\plan.dxf"},
        {"plan.dxf", "\\\\?\\C:\\Users\\me\\Documents", "C:\\Users\\me\\Documents\\plan.dxf"},
        {"C:\\maps\\plan.dxf", "D:\\Documents", "C:\\maps\\plan.dxf"},
        {"C:/maps/plan.dxf", "D:\\Documents", "C:/maps/plan.dxf"},
        {"\\\\server\\share\\plan.dxf", "C:\\Documents", "\\\\server\\share\\plan.dxf"},
        {"\\\\?\\C:\\plan.dxf", "D:\\Documents", "\\\\?\\C:\\plan.dxf"},
        {"", "C:\\Documents", ""},
        {"plan.dxf", "C:\\", "C:\\plan.dxf"},
    };
    for (const auto& c : windows) {
        EXPECT_EQ(suite::resolved_in(c.path, c.base, path_style::windows), c.resolved)
            << c.path << " in " << c.base;
    }
    // Only a leading slash makes a path full here, so C:plan.dxf is an ordinary file name and goes
    // into the base folder.
    const resolve_case posix[] = {
        {"plan.dxf", "/home/me/Documents", "/home/me/Documents/plan.dxf"},
        {"maps/plan.dxf", "/home/me", "/home/me/maps/plan.dxf"},
        {"../plan.dxf", "/home/me", "/home/me/../plan.dxf"},
        {"/srv/maps/plan.dxf", "/home/me", "/srv/maps/plan.dxf"},
        {"C:plan.dxf", "/home/me", "/home/me/C:plan.dxf"},
        {"", "/home/me", ""},
    };
    for (const auto& c : posix) {
        EXPECT_EQ(suite::resolved_in(c.path, c.base, path_style::posix), c.resolved)
            << c.path << " in " << c.base;
    }
}

} // namespace
