#include "rectwright/rectwright_window.hpp"

#include "common/tool_shell.hpp"
#include "tests/support/dxf_readback.hpp"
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
using test_support::set_worked_example;

class rectwright_window_test : public QObject, public test_support::window_fixture {
    Q_OBJECT

    const suite::sheet_form& form() const { return rectwright::window; }

  private slots:
    void init() { start(rectwright::build_window); }
    void cleanup() { stop(); }

    void window_shows_its_title_fields_and_defaults() {
        QCOMPARE(root->windowTitle(), QStringLiteral("DXF Rect Generator"));
        const QLineEdit* fields[] = {form().ent_width, form().ent_height, form().ent_scale,
                                     form().ent_x,     form().ent_y,      form().destination};
        const QStringList texts{"17", "11", "100", "5280560", "3890654", ""};
        const QStringList names{
            "Width:", "Height:", "Scale:", "X Offset:", "Y Offset:", "Output File:"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(fields[i]->text(), texts[i]);
            QCOMPARE(fields[i]->accessibleName(), names[i]);
        }
        QCOMPARE(form().btn_browse->text(), QStringLiteral("Browse..."));
        QCOMPARE(form().btn_generate->text(), QStringLiteral("Generate DXF"));
        QCOMPARE(form().link_label->text(), suite::site_address());
        // Tab walks the rows in order, then the two buttons.
        const QWidget* const expected_order[] = {
            form().ent_height,  form().ent_scale,  form().ent_x,       form().ent_y,
            form().destination, form().btn_browse, form().btn_generate};
        QWidget* current = form().ent_width;
        for (const QWidget* next : expected_order) {
            do {
                current = current->nextInFocusChain();
            } while (!(current->focusPolicy() & Qt::TabFocus));
            QCOMPARE(current, next);
        }
    }

    void a_bad_number_comes_before_the_destination_check_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("width comma") << 0 << "12,5";
        QTest::newRow("height empty") << 1 << "";
        QTest::newRow("scale blank inside") << 2 << "1 000";
        QTest::newRow("x hexadecimal") << 3 << "0x10";
        QTest::newRow("y underscore at end") << 4 << "1_";
    }
    void a_bad_number_comes_before_the_destination_check() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QLineEdit* fields[] = {form().ent_width, form().ent_height, form().ent_scale, form().ent_x,
                               form().ent_y};
        fields[field]->setText(text);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::error, "Error", "Please enter valid numeric values."));
        QCOMPARE(fields[field]->text(), text);
    }

    void an_empty_destination_gives_the_warning() {
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, one_box(box_kind::warning, "Warning",
                                         "Please select an output file destination."));
    }

    void the_worked_example_is_written_and_reads_back_exactly() {
        const QString out_file = dir->filePath("frame.dxf");
        set_worked_example(form(), out_file);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::information, "Success", "Created DXF at:\n" + out_file));

        const auto back = test_support::dxf_readback(out_file.toStdString());
        QVERIFY2(back.clean, back.lines.empty() ? "" : back.lines.back().c_str());
        QCOMPARE(back.lines.size(), std::size_t{2});
        QCOMPARE(back.lines[0], std::string("version AC1024"));
        QCOMPARE(back.lines[1],
                 std::string("LWPOLYLINE color=256 closed=0 layer=0 elevation=0 const_width=0 "
                             "extras=0 vertices=(90.0, 45.0) (110.0, 45.0) (110.0, 55.0) "
                             "(90.0, 55.0) (90.0, 45.0)"));
    }

    void the_defaults_are_centred_on_their_offsets() {
        const QString out_file = dir->filePath("defaults.dxf");
        form().destination->setText(out_file);
        form().btn_generate->click();
        const auto back = test_support::dxf_readback(out_file.toStdString());
        QVERIFY(back.clean);
        const auto polylines = test_support::lines_starting(back, "LWPOLYLINE");
        QCOMPARE(polylines.size(), std::size_t{1});
        QVERIFY(polylines[0].find("vertices=(5279710.0, 3890104.0) (5281410.0, 3890104.0) "
                                  "(5281410.0, 3891204.0) (5279710.0, 3891204.0) "
                                  "(5279710.0, 3890104.0)") != std::string::npos);
    }

    void a_destination_is_used_exactly_as_typed() {
        const QString out_file = dir->filePath(" no extension ");
        set_worked_example(form(), out_file);
        form().btn_generate->click();
        QCOMPARE(files_in_dir(), QStringList{" no extension "});
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::information, "Success", "Created DXF at:\n" + out_file));
    }

    void an_unwritable_destination_reports_the_system_error_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("make_folder");
        QTest::newRow("missing folder") << "missing/frame.dxf" << false;
        QTest::newRow("a folder as target") << "taken.dxf" << true;
    }
    void an_unwritable_destination_reports_the_system_error() {
        QFETCH(QString, name);
        QFETCH(bool, make_folder);
        if (make_folder) {
            QVERIFY(QDir(dir->path()).mkdir(name));
        }
        const QString out_file = dir->filePath(name);
        set_worked_example(form(), out_file);
        form().btn_generate->click();
        QVERIFY2(shows_one_error_naming(out_file), qPrintable(shown_boxes()));
        QCOMPARE(files_in_dir(), make_folder ? QStringList{name} : QStringList{});
        QCOMPARE(QFileInfo(out_file).isDir(), make_folder);
    }

    void an_infinite_coordinate_is_refused_and_an_earlier_file_kept() {
        const QString out_file = dir->filePath("frame.dxf");
        set_worked_example(form(), out_file);
        form().btn_generate->click();
        const QByteArray earlier = read_all(out_file);

        form().ent_scale->setText("inf");
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        QCOMPARE(dialogs->boxes[1].kind, box_kind::error);
        QVERIFY(dialogs->boxes[1].text.startsWith("An error occurred: "));
        QVERIFY2(dialogs->boxes[1].text.contains("infinite"), qPrintable(dialogs->boxes[1].text));
        QCOMPARE(read_all(out_file), earlier);
        QCOMPARE(files_in_dir(), QStringList{"frame.dxf"});
    }

    void browse_fills_the_field_and_cancel_keeps_it() {
        dialogs->save_answers = {dir->filePath("chosen.dxf"), QString()};
        form().btn_browse->click();
        QCOMPARE(form().destination->text(), dir->filePath("chosen.dxf"));
        QCOMPARE(dialogs->save_requests.size(), std::size_t{1});
        const auto& request = dialogs->save_requests[0];
        QCOMPARE(request.title, QStringLiteral("Save DXF File As"));
        QCOMPARE(request.filter_name, QStringLiteral("DXF Files"));
        QCOMPARE(request.filter_pattern, QStringLiteral("*.dxf"));
        QCOMPARE(request.default_suffix, QStringLiteral("dxf"));

        form().destination->setText(" typed by hand ");
        form().btn_browse->click();
        QCOMPARE(form().destination->text(), QStringLiteral(" typed by hand "));
        QVERIFY(files_in_dir().isEmpty()); // the dialog creates no file
    }

    void the_link_opens_the_site_and_shows_nothing() {
        QTest::mouseClick(form().link_label, Qt::LeftButton);
        QCOMPARE(dialogs->opened_urls.size(), std::size_t{1});
        QCOMPARE(dialogs->opened_urls[0], QUrl("https://" + suite::site_address()));
        QTest::mouseClick(form().link_label, Qt::RightButton);
        QTest::mouseClick(root.get(), Qt::LeftButton);
        QCOMPARE(dialogs->opened_urls.size(), std::size_t{1});
        QVERIFY(dialogs->boxes.empty());
    }
};

QTEST_MAIN(rectwright_window_test)
#include "test_rectwright_window.moc"
