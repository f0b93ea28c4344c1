// Saves into folders deeper than Windows' old limit of 260 characters, on a Windows without
// long path support (LongPathsEnabled unset, the default), played by default_path_limit: the
// save layer's Win32 calls then meet the limit as they would there. Under C:\ and on a share.
#include "common/core/failures.hpp"
#include "common/files/files.hpp"
#include "common/platform/wide_text.hpp"
#include "tests/support/default_path_limit.hpp"
#include "tests/support/thrown.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using suite::platform::narrow;
using suite::platform::wide;
using test_support::default_path_limit;

constexpr std::string_view drawing_name = "plan.dxf";
constexpr std::string_view log_name = "logs.txt"; // as long as the drawing's name
constexpr std::size_t lengths[] = {240, 259, 300, 1000};

// The extended form of a full path, for the test's own calls, which the limit lets through.
std::wstring extended(const std::string& full) {
    const std::wstring name = wide(full);
    return name.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + name.substr(2) : L"\\\\?\\" + name;
}

std::string read_back(const std::string& path) {
    const HANDLE file = CreateFileW(extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<missing>";
    }
    std::string bytes(4096, '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

// The names in `folder`, "." and ".." left out.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((extended(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(narrow(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void remove_tree(const std::string& folder) {
    for (const std::string& name : names_in(folder)) {
        const std::string path = folder + "\\" + name;
        if (GetFileAttributesW(extended(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            remove_tree(path);
        } else {
            SetFileAttributesW(extended(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(extended(path).c_str());
        }
    }
    RemoveDirectoryW(extended(folder).c_str());
}

// wine's ReplaceFileW copies the replaced path into a buffer of 260 characters, cuts it back
// to its last separator and makes a temporary name "rf<number>.tmp" there, with the room left
// in that buffer: where the separator stands beyond 256 there is none, and the name is
// written past the buffer. A folder laid out so that it doesn't keeps the tests clear of that
// fault of wine's; Windows' own ReplaceFileW takes any length.
bool clear_of_wines_replace_buffer(const std::wstring& given_target) {
    const std::size_t cut = given_target.substr(0, MAX_PATH - 1).rfind(L'\\');
    return given_target.size() < MAX_PATH || cut + std::wstring_view(L"\\rf").size() < MAX_PATH;
}

// A folder under `root` made so that a file of `name_length` characters in it has a path
// of exactly `length` characters; made with the extended form.
std::string deep_folder(const std::string& root, std::size_t length, std::size_t name_length) {
    const std::size_t folder_length = length - name_length - 1;
    for (std::size_t first = 100; first > 50; first -= 7) {
        std::string folder = root;
        std::vector<std::string> made;
        while (folder.size() < folder_length) {
            const std::size_t room = folder_length - folder.size() - 1;
            const std::size_t part = std::min(room, made.empty() ? first : std::size_t{100});
            folder += "\\" + std::string(std::max<std::size_t>(part, 1), 'd');
            made.push_back(folder);
        }
        if (folder.size() != folder_length) {
            continue;
        }
        const std::wstring target = extended(folder + "\\" + std::string(name_length, 'x'));
        if (!clear_of_wines_replace_buffer(target)) {
            continue;
        }
        for (const std::string& step : made) {
            CreateDirectoryW(extended(step).c_str(), nullptr);
        }
        return folder;
    }
    ADD_FAILURE() << "no layout for " << length;
    return root;
}

struct place {
    const char* name;
    std::string root; // where the test's folders go; empty: not at hand here
};

class long_paths_test : public ::testing::TestWithParam<int> {
  protected:
    std::vector<place> places;

    void SetUp() override {
        std::random_device random;
        const std::string unique = "sheet-tools-long-" + std::to_string(random() % 1000000);
        places.push_back({"C:\\", "C:\\" + unique});
        // The share the test run provides (under wine, a folder mapped into the prefix's
        // dosdevices\unc\localhost); the share's cases skip where there is none.
        const std::string share = "\\\\localhost\\sheet-tools";
        const bool shared = GetFileAttributesW(extended(share).c_str()) != INVALID_FILE_ATTRIBUTES;
        places.push_back({"share", shared ? share + "\\" + unique : ""});
        for (const place& p : places) {
            if (!p.root.empty()) {
                ASSERT_TRUE(CreateDirectoryW(extended(p.root).c_str(), nullptr))
                    << p.root << ": " << GetLastError();
            }
        }
    }
    void TearDown() override {
        for (const place& p : places) {
            if (!p.root.empty()) {
                remove_tree(p.root);
            }
        }
    }
};

// The limit is in place: the calls of this program meet it, and the extended form passes.
TEST(default_path_limit, refuses_long_paths_as_a_default_windows_does) {
    const default_path_limit limit;
    ASSERT_GT(limit.taken_over(), 0u);
    const std::wstring parent = L"C:\\" + std::wstring(200, L'p');
    const std::wstring child = parent + L"\\" + std::wstring(100, L'c');
    ASSERT_TRUE(CreateDirectoryW(parent.c_str(), nullptr)) << GetLastError(); // 203 characters
    EXPECT_FALSE(CreateDirectoryW(child.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_TRUE(CreateDirectoryW((L"\\\\?\\" + child).c_str(), nullptr)) << GetLastError();
    EXPECT_TRUE(RemoveDirectoryW((L"\\\\?\\" + child).c_str()));
    EXPECT_TRUE(RemoveDirectoryW(parent.c_str()));
}

// A drawing saved, then saved again over itself, and a log made and appended to, at each
// length: the right bytes, and nothing left beside them.
TEST_F(long_paths_test, drawings_and_logs_save_at_every_length) {
    const default_path_limit limit;
    for (const place& where : places) {
        if (where.root.empty()) {
            std::cout << "no share \\\\localhost\\sheet-tools here: " << where.name << " skipped\n";
            continue;
        }
        for (const std::size_t length : lengths) {
            const std::string folder = deep_folder(where.root, length, drawing_name.size());
            const std::string drawing = folder + "\\" + std::string(drawing_name);
            const std::string log = folder + "\\" + std::string(log_name);
            ASSERT_EQ(drawing.size(), length);
            SCOPED_TRACE(std::string(where.name) + " " + std::to_string(length));
            const auto saved = [&](auto&& save) {
                try {
                    save();
                    return std::string("saved");
                } catch (const suite::file_error& failure) {
                    return failure.description();
                }
            };
            EXPECT_EQ(saved([&] { suite::files::replace(drawing, "first\r\n"); }), "saved");
            EXPECT_EQ(saved([&] { suite::files::replace(drawing, "second\r\n"); }), "saved");
            EXPECT_EQ(saved([&] { suite::files::append_line(log, "one\r\n"); }), "saved");
            EXPECT_EQ(saved([&] { suite::files::append_line(log, "two\r\n"); }), "saved");
            EXPECT_EQ(read_back(drawing), "second\r\n");
            EXPECT_EQ(read_back(log), "one\r\ntwo\r\n");
            EXPECT_EQ(names_in(folder),
                      (std::vector<std::string>{std::string(log_name), std::string(drawing_name)}));
        }
    }
}

// "/", "." and ".." mean what Windows makes of them, also where the path is too long for the
// system to clean it up itself; a refusal names the path as given, never the extended form.
TEST_F(long_paths_test, a_path_is_made_normal_first_and_named_as_given) {
    const default_path_limit limit;
    const std::string folder = deep_folder(places[0].root, 300, drawing_name.size());
    const std::string drawing = folder + "\\" + std::string(drawing_name);
    std::string roundabout = folder + "/not here/../.\\" + std::string(drawing_name);
    std::replace(roundabout.begin(), roundabout.begin() + 10, '\\', '/');
    suite::files::replace(roundabout, "bytes");
    EXPECT_EQ(read_back(drawing), "bytes");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{std::string(drawing_name)});

    ASSERT_TRUE(SetFileAttributesW(extended(drawing).c_str(), FILE_ATTRIBUTE_READONLY));
    for (const std::string& given : {drawing, roundabout}) {
        const auto refused =
            test_support::thrown<suite::file_error>([&] { suite::files::replace(given, "new"); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->description(), "The file is read-only: '" + given + "'");
    }
    EXPECT_EQ(read_back(drawing), "bytes");
}

} // namespace
