/*
 * Drives the real window through its form and checks both the message boxes it raises and the DXF
 * file left on disk. The tests fill in the form, press the generate button, then read the drawing
 * back as text lines or compare its raw bytes. Boxes accumulate in a list during a test, so a
 * second save is judged by the second entry.
 */
#include "rectwright/rectwright_window.hpp"

#include "common/shell/dialogs.hpp"
#include "tests/support/dxf_readback.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/window_fixture.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using suite::box_kind;
using test_support::one_box;
using test_support::read_all;

namespace {
const test_support::program_texts& texts = test_support::rectwright_texts;
} // namespace

class rectwright_window_test : public test_support::sheet_window_test {
    Q_OBJECT

  public:
    rectwright_window_test() : sheet_window_test(rectwright::build_window, rectwright::window) {}

  private slots:
    void the_worked_example_is_written_and_reads_back_exactly() {
        const QString out_file = dir->filePath("frame.dxf");
        generate_worked_example(out_file);
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, texts.success_title,
                                         texts.success_text + test_support::shown_path(out_file)));

        const auto back = test_support::dxf_readback(out_file.toStdString());
        // The last line read serves as the failure message, with a guard because back() on an
        // empty vector is undefined.
        QVERIFY2(back.clean, back.lines.empty() ? "" : back.lines.back().c_str());
        // One version line and one entity: a stray extra entity fails here, and a failed QCOMPARE
        // leaves the test before the indexing below.
        QCOMPARE(back.lines.size(), std::size_t{2});
        QCOMPARE(back.lines[0], std::string("version AC1024"));
        // The outline is closed by repeating its first vertex as a fifth one, so the closed flag
        // stays 0.
        QCOMPARE(back.lines[1],
                 std::string("LWPOLYLINE color=256 closed=0 layer=0 elevation=0 const_width=0 "
                             "extras=0 vertices=(90.0, 45.0) (110.0, 45.0) (110.0, 55.0) "
                             "(90.0, 55.0) (90.0, 45.0)"));
    }

    void the_defaults_are_centred_on_their_offsets() {
        const QString out_file = dir->filePath("defaults.dxf");
        // Only the destination is set, so the other fields keep the values the window starts with.
        form().destination->setText(out_file);
        form().btn_generate->click();
        const auto back = test_support::dxf_readback(out_file.toStdString());
        QVERIFY(back.clean);
        const auto polylines = test_support::lines_starting(back, "LWPOLYLINE");
        QCOMPARE(polylines.size(), std::size_t{1});
        // The corners lie half the size either side of the centre (5280560, 3890654): 5280560 ±
        // 850 and 3890654 ± 550, a frame of 1700 by 1100.
        QVERIFY(polylines[0].find("vertices=(5279710.0, 3890104.0) (5281410.0, 3890104.0) "
                                  "(5281410.0, 3891204.0) (5279710.0, 3891204.0) "
                                  "(5279710.0, 3890104.0)") != std::string::npos);
    }

    void a_destination_is_used_exactly_as_typed() {
#ifdef _WIN32
        // Windows refuses a name that ends in a blank (a path rule with tests of its own).
        const QString name = QStringLiteral(" no extension");
#else
        const QString name = QStringLiteral(" no extension ");
#endif
        const QString out_file = dir->filePath(name);
        generate_worked_example(out_file);
        // Comparing the folder's listing catches a trimmed blank or an added extension, which
        // would give another name.
        QCOMPARE(files_in_dir(), QStringList{name});
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, texts.success_title,
                                         texts.success_text + test_support::shown_path(out_file)));
    }

    void an_infinite_coordinate_is_refused_and_an_earlier_file_kept() {
        const QString out_file = dir->filePath("frame.dxf");
        generate_worked_example(out_file);
        const QByteArray earlier = read_all(out_file);

        // The other fields still hold the worked example, so the scale alone causes the refusal.
        form().ent_scale->setText("inf");
        form().btn_generate->click();
        // The first box is the earlier save's success; the size is checked before index 1 is used.
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        QCOMPARE(dialogs->boxes[1].kind, box_kind::error);
        QVERIFY(dialogs->boxes[1].text.startsWith(texts.error_prefix));
        QVERIFY2(dialogs->boxes[1].text.contains("infinite"), qPrintable(dialogs->boxes[1].text));
        QCOMPARE(read_all(out_file), earlier);
        // A partial or temporary file left by the refused save would show up here.
        QCOMPARE(files_in_dir(), QStringList{"frame.dxf"});
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file, not a
// header.
QTEST_MAIN(rectwright_window_test)
#include "test_rectwright_window.moc"
