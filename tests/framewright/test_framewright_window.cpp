/*
 * Fills the window's form and presses its generate button as a user would, then checks the results
 * together: the boxes shown, the drawing read back from its DXF file and the corner report written
 * beside it. The worked example supplies most expected values, and several tests start from it and
 * change one thing. A failed drawing must leave neither file, while a failed report must leave the
 * drawing. The exact folder listings hold only if the folder is empty when a test starts.
 */
#include "framewright/framewright_window.hpp"

#include "common/shell/dialogs.hpp"
#include "common/shell/window_frame.hpp"
#include "tests/support/dxf_readback.hpp"
#include "tests/support/expected_line_end.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/window_fixture.hpp"

#include <QDate>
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
using test_support::set_sheet;

namespace {

const test_support::program_texts& texts = test_support::framewright_texts;

// Must stay above worked_example_report, which is built from it, since these constants are
// initialised from top to bottom.
const QByteArray line_end(test_support::expected_line_end.data(),
                          test_support::expected_line_end.size());

// The report of the worked example: 2 x 1 at 1:10 centred on (100, 50).
const QByteArray worked_example_report =
    "Bottom-Left:  X=90.0, Y=45.0" + line_end + "Bottom-Right: X=110.0, Y=45.0" + line_end +
    "Top-Right:    X=110.0, Y=55.0" + line_end + "Top-Left:     X=90.0, Y=55.0" + line_end;

std::string today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// The insertion point is the title box's lower left corner (104.0, 45.0) moved by 0.12 and 0.1.
// Position and scale are fixed, so this fits only the worked example.
std::string text_line(const std::string& date) {
    return "TEXT height=0.1 insert=(104.12, 45.1) halign=0 valign=0 rotation=0 style=Standard "
           "layer=0 color=256 text=" +
           suite::site_address().toStdString() + " " + date + " SCALE 1\"=10'";
}

// A rotation of 0 reads back as 0 when the file leaves it at its default and as 0.0 when
// the file states it; both are the same drawing.
std::string with_default_rotation(std::string line) {
    // The trailing space limits the match to the whole value: without it, rotation=0.05 would
    // match too.
    const std::string stated = "rotation=0.0 ";
    if (const auto at = line.find(stated); at != std::string::npos) {
        line.replace(at, stated.size(), "rotation=0 ");
    }
    return line;
}

} // namespace

// Qt Test calls the private slots as tests in the order they are declared, so a helper must not be
// put among them.
class framewright_window_test : public test_support::sheet_window_test {
    Q_OBJECT

  public:
    framewright_window_test() : sheet_window_test(framewright::build_window, framewright::window) {}

  private slots:
    void the_worked_example_reads_back_exactly_with_its_corner_report() {
        const QString out_file = dir->filePath("sheet.dxf");
        // The date is taken before and after the drawing is made, since midnight may pass in
        // between and the text may then carry either day.
        const std::string date_before = today();
        generate_worked_example(out_file);
        const std::string date_after = today();
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::information, texts.success_title,
                         texts.success_text + test_support::shown_path(dir->path())));

        const auto back = test_support::dxf_readback(out_file.toStdString());
        QVERIFY2(back.clean, back.lines.empty() ? "" : back.lines.back().c_str());
        // A failed QCOMPARE leaves the test, so the indexes 0 to 4 below stay within the list.
        QCOMPARE(back.lines.size(), std::size_t{5});
        QCOMPARE(back.lines[0], std::string("version AC1009"));
        // The outline is not flagged as closed but ends on its first corner again, which makes
        // five vertices for four corners.
        QCOMPARE(back.lines[1],
                 std::string("POLYLINE color=7 closed=0 flags=0 layer=0 z=[0.0] vertices=(90.0, "
                             "45.0) (110.0, 45.0) (110.0, 55.0) (90.0, 55.0) (90.0, 45.0)"));
        // A box of 6 by 2.5 in the sheet's lower right corner: 110 - 6 = 104 and 45 + 2.5 = 47.5.
        QCOMPARE(back.lines[2],
                 std::string("POLYLINE color=1 closed=0 flags=0 layer=0 z=[0.0] vertices=(104.0, "
                             "45.0) (110.0, 45.0) (110.0, 47.5) (104.0, 47.5) (104.0, 45.0)"));
        QCOMPARE(back.lines[3],
                 std::string("POLYLINE color=3 closed=0 flags=0 layer=0 z=[0.0] vertices=(104.0, "
                             "45.0) (110.0, 45.0) (110.0, 45.5) (104.0, 45.5) (104.0, 45.0)"));
        const std::string text = with_default_rotation(back.lines[4]);
        QVERIFY2(text == text_line(date_before) || text == text_line(date_after), text.c_str());

        QCOMPARE(read_all(dir->filePath("4corners.txt")), worked_example_report);
        QCOMPARE(files_in_dir(), (QStringList{"4corners.txt", "sheet.dxf"}));
    }

    void a_second_drawing_in_the_same_folder_replaces_the_report() {
        generate_worked_example(dir->filePath("first.dxf"));
        // Only the centre changes; 2 x 1 at 1:10 is still 20 by 10, so the corners lie at -10 and
        // 10, -5 and 5.
        form().ent_x->setText("0");
        form().ent_y->setText("0");
        form().destination->setText(dir->filePath("second.dxf"));
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        QCOMPARE(dialogs->boxes[1].kind, box_kind::information);
        QCOMPARE(read_all(dir->filePath("4corners.txt")),
                 "Bottom-Left:  X=-10.0, Y=-5.0" + line_end + "Bottom-Right: X=10.0, Y=-5.0" +
                     line_end + "Top-Right:    X=10.0, Y=5.0" + line_end +
                     "Top-Left:     X=-10.0, Y=5.0" + line_end);
        QCOMPARE(files_in_dir(), (QStringList{"4corners.txt", "first.dxf", "second.dxf"}));
    }

    // A name without a folder lands in the user's Documents, where the dialogs open, not in
    // the folder the program was started in, and the box names that folder.
    void a_destination_without_a_folder_part_writes_into_documents() {
        // Makes the test folder the current one, so that a drawing written relative to it would
        // show up in the listing that must be empty below.
        QVERIFY(QDir::setCurrent(dir->path()));
        const QString name = QFileInfo(dir->path()).fileName() + ".dxf"; // the test's own
        generate_worked_example(name);
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, texts.success_title,
                                         texts.success_text + documents));
        QVERIFY(files_in_dir().isEmpty());
        const QString drawing = QDir(documents).filePath(name);
        const QString report = QDir(documents).filePath("4corners.txt");
        QVERIFY(test_support::dxf_readback(drawing.toStdString()).clean);
        QCOMPARE(read_all(report), worked_example_report);
        // Both files lie outside the test's own folder, so they are removed by hand.
        QFile::remove(drawing);
        QFile::remove(report);
    }

    // The paths that can't be written are rows of the shared sheet-forms table; a drawing the
    // writer refuses writes no report either.
    void a_drawing_with_infinite_coordinates_writes_no_report() {
        set_sheet(form(), "2", "1", "inf", "100", "50", dir->filePath("sheet.dxf"));
        form().btn_generate->click();
        QVERIFY2(shows_one_error_naming(QString()), qPrintable(shown_boxes()));
        QVERIFY(files_in_dir().isEmpty());
    }

    void a_report_that_cant_be_written_keeps_the_drawing() {
        // A folder that already has the report's name makes opening it as a file for writing fail,
        // with no change of permissions needed.
        QVERIFY(QDir(dir->path()).mkdir("4corners.txt"));
        const QString out_file = dir->filePath("sheet.dxf");
        generate_worked_example(out_file);
        QVERIFY2(shows_one_error_naming(test_support::joined(dir->path(), "4corners.txt")),
                 qPrintable(shown_boxes()));
        const auto back = test_support::dxf_readback(out_file.toStdString());
        QVERIFY(back.clean);
        QCOMPARE(back.lines.size(), std::size_t{5});
        QVERIFY(QFileInfo(dir->filePath("4corners.txt")).isDir());
        QCOMPARE(files_in_dir(), (QStringList{"4corners.txt", "sheet.dxf"}));
    }
};

QTEST_MAIN(framewright_window_test)
#include "test_framewright_window.moc"
