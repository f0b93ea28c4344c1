/*
 * Checks save_file and append_line on a real disk: a test writes into its temporary folder, then
 * compares the bytes or lists what the folder holds. Failures must come as file_error and leave
 * nothing new behind.
 */
#include "common/core/failures.hpp"
#include "common/save_file.hpp"
#include "tests/support/thrown.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opened without text mode, so line ends come back as stored. The marker tells a file that can't
// be opened from an empty one.
std::string contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll().toStdString();
}

// GoogleTest builds a new fixture for each test, so the folder starts empty. Hidden entries are
// listed too, or a leftover hidden file would go unnoticed.
class save_file_test : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(save_file_test, creates_then_replaces_the_whole_file_byte_for_byte) {
    // The length keeps the NULs in the data, at which a plain C string would end.
    const std::string first("a\r\nlonger first content\n\0z", 27);
    suite::save_file(path("x.dxf"), first);
    EXPECT_EQ(contents(path("x.dxf")), first);
    // Shorter than before, so any remainder of the old content would show.
    suite::save_file(path("x.dxf"), "b\n");
    EXPECT_EQ(contents(path("x.dxf")), "b\n");
    EXPECT_EQ(entries(), QStringList{"x.dxf"}); // no temporary file left beside it
}

TEST_F(save_file_test, missing_folder_fails_with_the_path_and_writes_nothing) {
    const QString target = path("missing/x.dxf");
    const auto failure =
        test_support::thrown<suite::file_error>([&] { suite::save_file(target, "data"); });
    ASSERT_TRUE(failure);
    const std::string what = failure->what();
    EXPECT_NE(what.find(target.toStdString()), std::string::npos) << what;
    // The missing folder must not be created either.
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(save_file_test, a_folder_as_target_fails_and_stays_a_folder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.dxf"));
    EXPECT_THROW(suite::save_file(path("taken.dxf"), "data"), suite::file_error);
    EXPECT_TRUE(QFileInfo(path("taken.dxf")).isDir());
    EXPECT_EQ(entries(), QStringList{"taken.dxf"});
}

TEST_F(save_file_test, append_creates_then_keeps_earlier_lines) {
    suite::append_line(path("log.txt"), "one\n");
    suite::append_line(path("log.txt"), "two\n");
    EXPECT_EQ(contents(path("log.txt")), "one\ntwo\n");
}

TEST_F(save_file_test, append_to_a_folder_fails) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("log.txt"));
    EXPECT_THROW(suite::append_line(path("log.txt"), "one\n"), suite::file_error);
}

} // namespace
