// The one save path below Qt, on the platform it was built for (natively, and the Windows
// build under wine): whole files or nothing, refused paths and targets, whole log lines.
#include "common/core/failures.hpp"
#include "common/files/files.hpp"
#include "tests/support/thrown.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using test_support::thrown;

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "<missing>";
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// One save of either kind: a line appended to the log at `path`, or the file replaced.
void save(bool append, const std::string& path) {
    if (append) {
        suite::files::append_line(path, "line\n");
    } else {
        suite::files::replace(path, "data");
    }
}

class files_test : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        std::random_device random;
        dir = fs::temp_directory_path() / ("files-" + std::to_string(random()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string path(const std::string& name) const { return utf8(dir / name); }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.insert(utf8(entry.path().filename()));
        }
        return names;
    }
};

TEST_F(files_test, creates_then_replaces_the_whole_file_byte_for_byte) {
    const std::string first("a\r\nlonger first content\n\0z", 27);
    suite::files::replace(path("x.dxf"), first);
    EXPECT_EQ(contents(path("x.dxf")), first);
    suite::files::replace(path("x.dxf"), "b\n");
    EXPECT_EQ(contents(path("x.dxf")), "b\n");
    EXPECT_EQ(entries(), std::set<std::string>{"x.dxf"}); // no temporary file beside it
}

// Refused before anything is written; the description names the path once.
TEST_F(files_test, refused_paths_and_targets_leave_everything_as_it_was) {
    using namespace std::string_literals;
    fs::create_directory(dir / "taken.dxf");
    write_file(dir / "kept.dxf", "old");
    struct refusal {
        std::string path;
        std::string description; // empty: the system's own words
    };
    const refusal cases[] = {
        {path("missing/x.dxf"), ""},
        {path("taken.dxf"), "Is a folder"},
        {path("a\0b.dxf"s), "Invalid character in the path"},
        {path("kept.dxf\0.txt"s), "Invalid character in the path"},
#ifdef _WIN32
        {path("a|b.dxf"), "Invalid character in the path"},
        {path("a?.dxf"), "Invalid character in the path"},
        {path("a\x01.dxf"), "Invalid character in the path"},
        {path("CON.dxf"), "The name CON is reserved by Windows for a device"},
        {path("lpt1"), "The name LPT1 is reserved by Windows for a device"},
        {path("nul/x.dxf"), "The name NUL is reserved by Windows for a device"},
        {path("kept.dxf."), "A file or folder name can't end in a dot or a space"},
        {path("kept.dxf "), "A file or folder name can't end in a dot or a space"},
#endif
    };
    for (const refusal& c : cases) {
        for (const bool append : {false, true}) {
            const auto failure = thrown<suite::file_error>([&] { save(append, c.path); });
            ASSERT_TRUE(failure);
            const std::string& text = failure->description();
            const std::string tail = ": '" + c.path + "'";
            ASSERT_GT(text.size(), tail.size()) << text;
            EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
            EXPECT_EQ(text.find(c.path), text.size() - tail.size() + 3) << "path named twice";
            if (!c.description.empty()) {
                EXPECT_EQ(text, c.description + tail);
            }
        }
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"kept.dxf", "taken.dxf"}));
    EXPECT_EQ(contents(dir / "kept.dxf"), "old");
    EXPECT_TRUE(fs::is_directory(dir / "taken.dxf"));
}

TEST_F(files_test, append_creates_then_keeps_earlier_lines) {
    suite::files::append_line(path("log.txt"), "one\n");
    suite::files::append_line(path("log.txt"), "two\n");
    EXPECT_EQ(contents(path("log.txt")), "one\ntwo\n");
}

// What a log holds before a line is appended, and after: every byte the user wrote is kept,
// a last line without a line end gets the platform's in front of the new line, and only the
// layer's own write whose pages a crash lost is cut off, from its first NUL byte on.
TEST_F(files_test, append_keeps_every_byte_it_did_not_write) {
#ifdef _WIN32
    const std::string end = "\r\n";
#else
    const std::string end = "\n";
#endif
    const std::string line = "Lat: 5.0 -> X: 7.000" + end;
    const std::string zeros(20, '\0');
    const struct {
        std::string held, after;
    } cases[] = {
        {"one" + end + "Sheet 4 checked by AB", "one" + end + "Sheet 4 checked by AB" + end + line},
        {"Sheet 4 checked by AB", "Sheet 4 checked by AB" + end + line},
        {"one" + end + "half\r", "one" + end + "half\r\n" + line},
        {"one" + end + "Lat: 38.2, Lo" + zeros, "one" + end + "Lat: 38.2, Lo" + end + line},
        {"Sheet 4 checked by AB" + zeros, "Sheet 4 checked by AB" + end + line},
        {"one" + end + zeros, "one" + end + line},
        // NUL bytes the user's text holds, not where a lost page would end: kept.
        {std::string("a\0b", 3), std::string("a\0b", 3) + end + line},
    };
    for (const auto& c : cases) {
        write_file(dir / "log.txt", c.held);
        suite::files::append_line(path("log.txt"), line);
        EXPECT_EQ(contents(dir / "log.txt"), c.after) << c.held;
    }
    // A lost page in the middle of the last line: zeros up to a block boundary, then its rest.
    const std::string earlier = std::string(506, 'e') + "\n";
    write_file(dir / "log.txt", earlier + std::string(5, '\0') + "tail\n");
    suite::files::append_line(path("log.txt"), line);
    EXPECT_EQ(contents(dir / "log.txt"), earlier + line);
}

#ifndef _WIN32

TEST_F(files_test, pipes_and_devices_are_refused_without_being_opened) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0); // no reader: an open would block
    // As root a device node like /dev/null made here, so that a save that wrongly replaced
    // it couldn't harm the real one; another user can't replace the real one.
    std::string device = "/dev/null";
    if (::getuid() == 0) {
        device = path("null");
        if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
            GTEST_SKIP() << "no device node can be made here";
        }
    }
    for (const std::string& target : {path("pipe"), device}) {
        for (const bool append : {false, true}) {
            const auto failure = thrown<suite::file_error>([&] { save(append, target); });
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->description(), "Not a regular file: '" + target + "'");
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file(device));
    std::set<std::string> expected{"pipe"};
    if (device != "/dev/null") {
        expected.insert("null");
    }
    EXPECT_EQ(entries(), expected); // nothing written beside them
}

// Links stay links, relative ones and chains of them included; the file at their end is
// replaced, and a link to a missing file creates that file.
TEST_F(files_test, a_link_stays_and_the_file_it_leads_to_is_replaced) {
    fs::create_directory(dir / "real");
    write_file(dir / "real" / "plan.dxf", "old");
    fs::create_symlink("real/plan.dxf", dir / "step");
    fs::create_symlink("step", dir / "plan.dxf");
    fs::create_symlink("real/later.dxf", dir / "dangling.dxf");
    ::chmod(path("real/plan.dxf").c_str(), 0604);

    suite::files::replace(path("plan.dxf"), "new");
    suite::files::replace(path("dangling.dxf"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "plan.dxf"));
    EXPECT_TRUE(fs::is_symlink(dir / "step"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.dxf"));
    EXPECT_EQ(contents(dir / "real" / "plan.dxf"), "new");
    EXPECT_EQ(contents(dir / "real" / "later.dxf"), "made");
    struct stat info{};
    ASSERT_EQ(::stat(path("real/plan.dxf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t{0604});
    EXPECT_EQ(entries(), (std::set<std::string>{"dangling.dxf", "plan.dxf", "real", "step"}));
}

// A replaced file keeps what the process may give the new one: its owner (a save by root into
// another user's file leaves that user able to replace it again), its permission bits and its
// extended attributes, where ACLs live too.
TEST_F(files_test, a_replaced_file_keeps_its_owner_mode_and_extended_attributes) {
    write_file(dir / "plan.dxf", "old");
    const std::string plan = path("plan.dxf");
    ASSERT_EQ(::chmod(plan.c_str(), 0640), 0);
    const bool other_owner = ::getuid() == 0 && ::chown(plan.c_str(), 65534, 65534) == 0;
    const bool attributes = ::setxattr(plan.c_str(), "user.sheet", "7", 1, 0) == 0;

    suite::files::replace(plan, "new");
    struct stat info{};
    ASSERT_EQ(::stat(plan.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t{0640});
    if (other_owner) {
        EXPECT_EQ(info.st_uid, uid_t{65534});
        EXPECT_EQ(info.st_gid, gid_t{65534});
    }
    if (attributes) {
        char value[4] = {};
        EXPECT_EQ(::getxattr(plan.c_str(), "user.sheet", value, sizeof value), 1);
        EXPECT_EQ(std::string(value), "7");
    }
    EXPECT_EQ(contents(dir / "plan.dxf"), "new");
    if (!other_owner || !attributes) {
        GTEST_SKIP() << "owner kept: " << other_owner << ", attributes kept: " << attributes
                     << " (not root, or no user attributes on this file system)";
    }
}

// Several processes appending to one log: every line arrives whole, none is lost.
TEST_F(files_test, many_processes_append_whole_lines_to_one_log) {
    const std::string log = path("output.txt");
    constexpr int processes = 8;
    constexpr int lines_each = 200;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            for (int i = 0; i < lines_each; ++i) {
                // Lines of different lengths, so that a torn line could not pass as another.
                const std::string line = "process " + std::to_string(p) + " line " +
                                         std::to_string(i) + " " + std::string(i % 97, 'x') + "\n";
                try {
                    suite::files::append_line(log, line);
                } catch (...) {
                    status = 1;
                }
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream text(contents(log));
    std::set<std::string> seen;
    for (std::string line; std::getline(text, line);) {
        seen.insert(line);
    }
    EXPECT_EQ(seen.size(), std::size_t{processes * lines_each});
    for (int p = 0; p < processes; ++p) {
        for (int i = 0; i < lines_each; ++i) {
            const std::string line = "process " + std::to_string(p) + " line " + std::to_string(i) +
                                     " " + std::string(i % 97, 'x');
            EXPECT_EQ(seen.count(line), 1u) << line;
        }
    }
}

#endif

} // namespace

#ifdef _WIN32

// The temporary file is hidden while it is written; the saved file has the hidden mark the
// old one had, and none when there was none.
TEST_F(files_test, a_saved_file_is_hidden_only_where_the_old_one_was) {
    const auto hidden = [&](const std::string& name) {
        const DWORD attributes = GetFileAttributesW((dir / name).wstring().c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
    };
    suite::files::replace(path("new.dxf"), "new");
    EXPECT_FALSE(hidden("new.dxf"));
    write_file(dir / "marked.dxf", "old");
    ASSERT_TRUE(SetFileAttributesW((dir / "marked.dxf").wstring().c_str(), FILE_ATTRIBUTE_HIDDEN));
    suite::files::replace(path("marked.dxf"), "new");
    EXPECT_TRUE(hidden("marked.dxf"));
    EXPECT_EQ(contents(dir / "marked.dxf"), "new");
    EXPECT_EQ(entries(), (std::set<std::string>{"marked.dxf", "new.dxf"}));
}

// A file marked read-only is neither replaced nor appended to, and the box says why.
// (Device names such as NUL are refused by the path rules, in the table of refused paths.)
TEST_F(files_test, read_only_files_are_refused_as_read_only) {
    write_file(dir / "kept.dxf", "old");
    const std::wstring kept = (dir / "kept.dxf").wstring();
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    for (const bool append : {false, true}) {
        const auto refused = thrown<suite::file_error>([&] { save(append, path("kept.dxf")); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->description(), "The file is read-only: '" + path("kept.dxf") + "'");
        EXPECT_EQ(contents(dir / "kept.dxf"), "old");
    }
    SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(entries(), std::set<std::string>{"kept.dxf"});
}

// The description of the file_error `work` throws, or "done".
template <class Work> std::string outcome(Work&& work) {
    try {
        work();
    } catch (const suite::file_error& failure) {
        return failure.description();
    }
    return "done";
}

// What Windows keeps with a file stays through a save: its attributes (a hidden drawing stays
// hidden) and, where the file system keeps one, its creation time.
TEST_F(files_test, a_replaced_file_keeps_its_attributes_and_creation_time) {
    const DWORD attribute_sets[] = {FILE_ATTRIBUTE_HIDDEN,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED};
    for (const DWORD attributes : attribute_sets) {
        write_file(dir / "plan.dxf", "old");
        const std::wstring name = (dir / "plan.dxf").wstring();
        const HANDLE original =
            CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(original, INVALID_HANDLE_VALUE);
        const FILETIME year_2001{0xd53e8000, 0x01c07385};
        SetFileTime(original, &year_2001, nullptr, nullptr);
        CloseHandle(original);
        ASSERT_TRUE(SetFileAttributesW(name.c_str(), attributes));
        WIN32_FILE_ATTRIBUTE_DATA before{};
        ASSERT_TRUE(GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &before));
        // What the file system took of them (wine keeps hidden and system only).
        ASSERT_NE(before.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0u);
        const bool creation_kept = CompareFileTime(&before.ftCreationTime, &year_2001) == 0;

        suite::files::replace(path("plan.dxf"), "new");
        EXPECT_EQ(contents(dir / "plan.dxf"), "new");
        WIN32_FILE_ATTRIBUTE_DATA after{};
        ASSERT_TRUE(GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &after));
        EXPECT_EQ(after.dwFileAttributes & attributes, before.dwFileAttributes & attributes)
            << std::hex << attributes;
        if (creation_kept) {
            EXPECT_EQ(CompareFileTime(&after.ftCreationTime, &year_2001), 0);
        }
        EXPECT_EQ(entries(), std::set<std::string>{"plan.dxf"});
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(dir / "plan.dxf");
    }
}

// A drawing another program holds open (as a CAD program holds its drawings, sharing less
// than everything) is named as that, not as "Access denied", and keeps its old bytes.
TEST_F(files_test, a_file_open_in_another_program_is_named_as_such_and_kept) {
    struct holder {
        DWORD share;
        bool replace_refused;
        bool append_refused;
    };
    const holder holders[] = {
        {0, true, true},
        {FILE_SHARE_READ, true, true},
        {FILE_SHARE_READ | FILE_SHARE_WRITE, true, false},
        {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false, false},
    };
    const std::string in_use =
        "The file is open in another program; close it there first: '" + path("plan.dxf") + "'";
    for (const holder& h : holders) {
        write_file(dir / "plan.dxf", "old\n");
        const HANDLE held = CreateFileW((dir / "plan.dxf").wstring().c_str(), GENERIC_READ, h.share,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const std::string replaced =
            outcome([&] { suite::files::replace(path("plan.dxf"), "new\n"); });
        const std::string appended =
            outcome([&] { suite::files::append_line(path("plan.dxf"), "line\n"); });
        CloseHandle(held);
        EXPECT_EQ(replaced, h.replace_refused ? in_use : "done") << "share " << h.share;
        EXPECT_EQ(appended, h.append_refused ? in_use : "done") << "share " << h.share;
        const std::string first = h.replace_refused ? "old\n" : "new\n";
        EXPECT_EQ(contents(dir / "plan.dxf"), h.append_refused ? first : first + "line\n")
            << "share " << h.share;
        EXPECT_EQ(entries(), std::set<std::string>{"plan.dxf"}) << "share " << h.share;
        fs::remove(dir / "plan.dxf");
    }
}

// A path longer than MAX_PATH (260) saves and replaces like any other, where the system lets
// the process use such paths (the programs declare it in their manifest; wine always does).
TEST_F(files_test, a_path_longer_than_max_path_saves) {
    fs::path folder = dir;
    while (folder.native().size() < 280) {
        folder /= std::string(40, 'd');
    }
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        GTEST_SKIP() << "this system refuses paths longer than MAX_PATH: " << made.message();
    }
    const std::string long_path = utf8(folder / "plan.dxf");
    ASSERT_GT(long_path.size(), 260u);
    suite::files::replace(long_path, "first");
    suite::files::replace(long_path, "second");
    EXPECT_EQ(contents(folder / "plan.dxf"), "second");
}

#endif

// A file with other names (hard links) is written in place, so that every name holds the new
// bytes and the names stay one file.
TEST_F(files_test, every_name_of_a_file_gets_the_new_bytes) {
    write_file(dir / "a.dxf", "old");
    std::error_code linked;
    fs::create_hard_link(dir / "a.dxf", dir / "b.dxf", linked);
    if (linked) {
        GTEST_SKIP() << "no hard links here: " << linked.message();
    }
    suite::files::replace(path("a.dxf"), "new bytes");
    EXPECT_EQ(contents(dir / "a.dxf"), "new bytes");
    EXPECT_EQ(contents(dir / "b.dxf"), "new bytes");
    suite::files::replace(path("b.dxf"), "newer"); // still one file, through either name
    EXPECT_EQ(contents(dir / "a.dxf"), "newer");
    EXPECT_EQ(entries(), (std::set<std::string>{"a.dxf", "b.dxf"}));
}
