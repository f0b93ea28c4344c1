#include "Splitmask/splitmask_window.hpp"

#include "common/tool_shell.hpp"
#include "tests/support/dxf_readback.hpp"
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
using test_support::set_worked_example;

namespace {

std::string polyline_line(int color, const char* vertices) {
    return "POLYLINE color=" + std::to_string(color) +
           " closed=0 flags=0 layer=0 z=[0.0] vertices=" + vertices;
}

// The pieces of 2 x 1 at 1:10 centred on (100, 50).
const char* const worked_left =
    "(90.0, 45.0) (104.0, 45.0) (104.0, 55.0) (90.0, 55.0) (90.0, 45.0)";
const char* const worked_right =
    "(104.0, 47.5) (110.0, 47.5) (110.0, 55.0) (104.0, 55.0) (104.0, 47.5)";

} // namespace

class splitmask_window_test : public QObject, public test_support::window_fixture {
    Q_OBJECT

    const suite::sheet_form& form() const { return splitmask::window; }

    // The drawing reads back strictly and cleanly as exactly one polyline.
    void expect_piece(const QString& name, int color, const char* vertices) {
        const auto back = test_support::dxf_readback(dir->filePath(name).toStdString());
        QVERIFY2(back.clean, back.lines.empty() ? "" : back.lines.back().c_str());
        QCOMPARE(back.lines.size(), std::size_t{2});
        QCOMPARE(back.lines[0], std::string("version AC1009"));
        QCOMPARE(back.lines[1], polyline_line(color, vertices));
    }

  private slots:
    void init() { start(splitmask::build_window); }
    void cleanup() { stop(); }

    void window_shows_its_title_fields_and_defaults() {
        QCOMPARE(root->windowTitle(), QStringLiteral("Splitmask Generator"));
        const QLineEdit* fields[] = {form().ent_width, form().ent_height, form().ent_scale,
                                     form().ent_x,     form().ent_y,      form().destination};
        const QStringList texts{"17", "11", "100", "5281410", "3890104", ""};
        const QStringList names{
            "Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:", "Save Folder:"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(fields[i]->text(), texts[i]);
            QCOMPARE(fields[i]->accessibleName(), names[i]);
        }
        QCOMPARE(form().destination->objectName(), QStringLiteral("ent_dir"));
        QCOMPARE(form().btn_browse->text(), QStringLiteral("Select Folder"));
        QCOMPARE(form().btn_generate->text(), QStringLiteral("Generate DXFs"));
        QVERIFY(form().btn_generate->styleSheet().contains("#1a5276"));
        QCOMPARE(form().btn_generate->font().family(), QStringLiteral("Arial"));
        QVERIFY(form().btn_generate->font().bold());
        QCOMPARE(form().link_label->text(), suite::site_address());
    }

    void the_worked_example_writes_both_pieces_exactly() {
        set_worked_example(form(), dir->path());
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, "Success",
                                         "Created 2 DXF files in:\n" + dir->path()));
        expect_piece("SplitmaskLeft.dxf", 2, worked_left);
        expect_piece("SplitmaskRight.dxf", 3, worked_right);
        QCOMPARE(files_in_dir(), (QStringList{"SplitmaskLeft.dxf", "SplitmaskRight.dxf"}));
    }

    void a_second_run_replaces_both_files() {
        set_worked_example(form(), dir->path());
        form().btn_generate->click();
        form().ent_x->setText("0");
        form().ent_y->setText("0");
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        QCOMPARE(dialogs->boxes[1].kind, box_kind::information);
        expect_piece("SplitmaskLeft.dxf", 2,
                     "(-10.0, -5.0) (4.0, -5.0) (4.0, 5.0) (-10.0, 5.0) (-10.0, -5.0)");
        expect_piece("SplitmaskRight.dxf", 3,
                     "(4.0, -2.5) (10.0, -2.5) (10.0, 5.0) (4.0, 5.0) (4.0, -2.5)");
        QCOMPARE(files_in_dir(), (QStringList{"SplitmaskLeft.dxf", "SplitmaskRight.dxf"}));
    }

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
        const QString folder = suffix.isNull() ? QString() : dir->path() + suffix;
        set_worked_example(form(), folder);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::warning, "Warning", "Please select a valid output directory."));
        QVERIFY(files_in_dir().isEmpty());
        QCOMPARE(form().destination->text(), folder);
    }

    void an_existing_file_passes_the_check_and_fails_at_the_first_save() {
        const QString file_path = dir->filePath("plain.txt");
        {
            QFile file(file_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        set_worked_example(form(), file_path);
        form().btn_generate->click();
        QVERIFY2(shows_one_error_naming(file_path + "/SplitmaskLeft.dxf"),
                 qPrintable(shown_boxes()));
        QCOMPARE(read_all(file_path), QByteArray("keep"));
        QCOMPARE(files_in_dir(), QStringList{"plain.txt"});
    }

    void a_failure_of_the_right_save_keeps_the_left_drawing() {
        QVERIFY(QDir(dir->path()).mkdir("SplitmaskRight.dxf"));
        set_worked_example(form(), dir->path());
        form().btn_generate->click();
        QVERIFY2(shows_one_error_naming(dir->filePath("SplitmaskRight.dxf")),
                 qPrintable(shown_boxes()));
        expect_piece("SplitmaskLeft.dxf", 2, worked_left);
        QVERIFY(QFileInfo(dir->filePath("SplitmaskRight.dxf")).isDir());
        QCOMPARE(files_in_dir(), (QStringList{"SplitmaskLeft.dxf", "SplitmaskRight.dxf"}));
    }

    void a_bad_number_comes_before_the_folder_check() {
        form().ent_scale->setText("12,5");
        form().btn_generate->click();
        QVERIFY2(shows_one_error_naming("'12,5'"), qPrintable(shown_boxes()));
    }

    void select_folder_fills_the_field_and_cancel_keeps_it() {
        dialogs->directory_answers = {dir->path(), QString()};
        form().btn_browse->click();
        QCOMPARE(form().destination->text(), dir->path());
        QCOMPARE(dialogs->directory_titles.size(), std::size_t{1});
        QCOMPARE(dialogs->directory_titles[0], QStringLiteral("Select Output Directory"));

        form().destination->setText(" typed by hand ");
        form().btn_browse->click();
        QCOMPARE(form().destination->text(), QStringLiteral(" typed by hand "));
        QVERIFY(dialogs->boxes.empty());
    }
};

QTEST_MAIN(splitmask_window_test)
#include "test_splitmask_window.moc"
