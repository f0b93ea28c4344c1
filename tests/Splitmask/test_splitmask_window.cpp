/*
 * Drives the splitmask window as a user would, by filling in the form and pressing Generate, then
 * checks the message boxes, the files in the test's folder and the drawings read back from them.
 * The fixture supplies the form, the folder `dir` and the recorded `dialogs`. The expected names
 * and messages come from the shared text table, while the coordinates are spelled out here.
 */
#include "Splitmask/splitmask_window.hpp"

#include "common/shell/dialogs.hpp"
#include "tests/support/dxf_readback.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/window_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <string>

using suite::box_kind;
using test_support::one_box;
using test_support::read_all;

namespace {

const test_support::program_texts& texts = test_support::splitmask_texts;
const QString& left = texts.outputs[0];
const QString& right = texts.outputs[1];

// Gives the text the readback must show for an open polyline; `vertices` is compared as text, so
// its spacing and decimals matter.
std::string polyline_line(int color, const char* vertices) {
    return "POLYLINE color=" + std::to_string(color) +
           " closed=0 flags=0 layer=0 z=[0.0] vertices=" + vertices;
}

// The pieces of 2 x 1 at 1:10 centred on (100, 50).
const char* const worked_left =
    "(90.0, 45.0) (104.0, 45.0) (104.0, 55.0) (90.0, 55.0) (90.0, 45.0)";
// The sheet is 20 x 10 units, so x runs from 90 to 110 and y from 45 to 55. The pieces meet at x =
// 104, 14 units from the left edge, and the right one starts 2.5 above the bottom.
const char* const worked_right =
    "(104.0, 47.5) (110.0, 47.5) (110.0, 55.0) (104.0, 55.0) (104.0, 47.5)";

} // namespace

class splitmask_window_test : public test_support::sheet_window_test {
    Q_OBJECT

  public:
    splitmask_window_test() : sheet_window_test(splitmask::build_window, splitmask::window) {}

    // The drawing reads back strictly and cleanly as exactly one polyline.
    void expect_piece(const QString& name, int color, const char* vertices) {
        const auto back = test_support::dxf_readback(dir->filePath(name).toStdString());
        // The check for an empty list keeps back() from being called on one.
        QVERIFY2(back.clean, back.lines.empty() ? "" : back.lines.back().c_str());
        // Two lines means the version and one entity. A failed QCOMPARE returns, so the indexes
        // below are reached only when both lines exist.
        QCOMPARE(back.lines.size(), std::size_t{2});
        QCOMPARE(back.lines[0], std::string("version AC1009"));
        QCOMPARE(back.lines[1], polyline_line(color, vertices));
    }

  private slots:
    void the_worked_example_writes_both_pieces_exactly() {
        generate_worked_example(dir->path());
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::information, texts.success_title,
                         texts.success_text + test_support::shown_path(dir->path())));
        expect_piece(left, 2, worked_left);
        expect_piece(right, 3, worked_right);
        // Comparing the whole listing also shows that no other file was left in the folder.
        QCOMPARE(files_in_dir(), texts.outputs);
    }

    void a_second_run_replaces_both_files() {
        generate_worked_example(dir->path());
        // Only the centre changes, so each expected vertex is the worked one less (100, 50): (104,
        // 47.5) becomes (4, -2.5).
        form().ent_x->setText("0");
        form().ent_y->setText("0");
        form().btn_generate->click();
        // The recorded boxes add up over both runs; index 1 is the second run's.
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        QCOMPARE(dialogs->boxes[1].kind, box_kind::information);
        expect_piece(left, 2, "(-10.0, -5.0) (4.0, -5.0) (4.0, 5.0) (-10.0, 5.0) (-10.0, -5.0)");
        expect_piece(right, 3, "(4.0, -2.5) (10.0, -2.5) (10.0, 5.0) (4.0, 5.0) (4.0, -2.5)");
        QCOMPARE(files_in_dir(), texts.outputs);
    }

    // Qt Test calls this function for the rows of the test with the same name without "_data".
    void a_folder_that_doesnt_exist_gives_the_warning_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("empty text") << QString();
        QTest::newRow("missing folder") << "/missing";
        QTest::newRow("blank after an existing folder") << " ";
        // The part before the NUL exists; the whole path can't be examined.
        QTest::newRow("character the file system refuses") << QString(QChar(u'\0'));
    }
    void a_folder_that_doesnt_exist_gives_the_warning() {
        QFETCH(QString, suffix);
        // The null suffix of the first row stands for an entirely empty field; the other rows
        // extend the path of the existing folder.
        const QString folder = suffix.isNull() ? QString() : dir->path() + suffix;
        generate_worked_example(folder);
        QCOMPARE(dialogs->boxes, one_box(box_kind::warning, "Warning", texts.destination_warning));
        QVERIFY(files_in_dir().isEmpty());
        // The warning leaves the user's entry in the field, unchanged.
        QCOMPARE(form().destination->text(), folder);
    }

    // Nothing can be saved into a file: it gets the warning a missing folder gets, not the
    // system's "Path not found" for the first drawing's path inside it.
    void an_existing_file_as_the_folder_gets_the_missing_folder_warning() {
        const QString file_path = dir->filePath("plain.txt");
        // The known content lets the test show afterwards that the file wasn't touched.
        QVERIFY(test_support::write_all(file_path, "keep"));
        generate_worked_example(file_path);
        QCOMPARE(dialogs->boxes, one_box(box_kind::warning, "Warning", texts.destination_warning));
        QCOMPARE(read_all(file_path), QByteArray("keep"));
        QCOMPARE(files_in_dir(), QStringList{"plain.txt"});
    }

    void a_failure_of_the_right_save_keeps_the_left_drawing() {
        // A directory under the right drawing's name makes that save fail, while the left one,
        // saved first, can still succeed.
        QVERIFY(QDir(dir->path()).mkdir(right));
        generate_worked_example(dir->path());
        QVERIFY2(shows_one_error_naming(test_support::joined(dir->path(), right)),
                 qPrintable(shown_boxes()));
        expect_piece(left, 2, worked_left);
        QVERIFY(QFileInfo(dir->filePath(right)).isDir());
        // The listing has both names, though the right one is still the directory made above.
        QCOMPARE(files_in_dir(), texts.outputs);
    }
};

// The Q_OBJECT class is defined in a .cpp, so moc's code for it is included below, after the
// definition.
QTEST_MAIN(splitmask_window_test)
#include "test_splitmask_window.moc"
