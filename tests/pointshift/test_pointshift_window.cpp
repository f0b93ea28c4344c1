#include "pointshift/pointshift_window.hpp"
#include "pointshift/proj_data.hpp"
#include "pointshift/startup.hpp"

#include "common/shell/dialogs.hpp"
#include "common/shell/field_text.hpp"
#include "common/shell/window_frame.hpp"
#include "tests/support/accessible_tree.hpp"
#include "tests/support/atspi_reader.hpp"
#include "tests/support/expected_line_end.hpp"
#include "tests/support/keyboard.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/real_box.hpp"
#include "tests/support/screen_colours.hpp"
#include "tests/support/tab_order.hpp"
#include "tests/support/window_fixture.hpp"
#include "tests/support/window_layout.hpp"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <sstream>
#include <vector>

using suite::box_kind;
using test_support::one_box;
using test_support::read_all;
using box_list = std::vector<test_support::shown_box>;

namespace {

const QByteArray line_end(test_support::expected_line_end.data(),
                          test_support::expected_line_end.size());

// What PROJ gives for the window's default point (38.20, -84.87), checked against an
// independent computation in the transformation's own test.
const QByteArray default_line =
    "Lat: 38.2, Lon: -84.87 -> X: 5174120.019, Y: 3961711.452" + line_end;
const QString default_result = QStringLiteral("X: 5174120.019\nY: 3961711.452");
const QString unconverted = QStringLiteral("X: ---\nY: ---");
const test_support::program_texts& texts = test_support::pointshift_texts;

bool shown_in_blue(QLabel* label) {
    label->ensurePolished();
    return label->palette().color(label->foregroundRole()) == QColor(Qt::blue);
}

} // namespace

class pointshift_window_test : public QObject, public test_support::window_fixture {
    Q_OBJECT

    QString path(const QString& name) const { return dir->filePath(name); }

    void convert(const QString& lat, const QString& lon) {
        pointshift::entry_lat->setText(lat);
        pointshift::entry_lon->setText(lon);
        QTest::mouseClick(pointshift::btn_convert, Qt::LeftButton);
    }

    static test_support::shown_box saved_box(const QString& log_path) {
        return {box_kind::information, texts.success_title,
                texts.success_text + test_support::shown_path(log_path)};
    }

  private slots:
    void initTestCase() {
        std::ostringstream diagnostics;
        QVERIFY2(pointshift::create_transformer(diagnostics, pointshift::proj_search_paths()),
                 diagnostics.str().c_str());
    }

    void init() {
        pointshift::saved_output_path.reset(); // a new run
        start(pointshift::build_window);
        QVERIFY(dir->isValid());
    }

    void cleanup() { stop(); }

    void window_shows_title_size_defaults_and_stack() {
        QCOMPARE(root->windowTitle(), texts.title);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        QCOMPARE(root->size(), QSize(500, 350));
        QCOMPARE(pointshift::entry_lat->text(), texts.defaults[0]);
        QCOMPARE(pointshift::entry_lon->text(), texts.defaults[1]);
        QCOMPARE(pointshift::entry_lat->accessibleName(), texts.labels[0]);
        QCOMPARE(pointshift::entry_lon->accessibleName(), texts.labels[1]);
        QCOMPARE(pointshift::btn_convert->text(), texts.action_text);
        QCOMPARE(pointshift::result_label->text(), unconverted);
        QVERIFY(pointshift::result_label->font().bold());
        QCOMPARE(pointshift::result_label->font().pointSize(), 20);
        QVERIFY(!shown_in_blue(pointshift::result_label));
        QCOMPARE(pointshift::footer->text(), suite::site_address());

        // Stacked top to bottom, centred; the link against the bottom edge across the width.
        const QWidget* stacked[] = {pointshift::entry_lat, pointshift::entry_lon,
                                    pointshift::btn_convert, pointshift::result_label};
        int previous_bottom = -1;
        for (const QWidget* widget : stacked) {
            QVERIFY(widget->geometry().top() > previous_bottom);
            QVERIFY(qAbs(widget->geometry().center().x() - 250) <= 1);
            previous_bottom = widget->geometry().bottom();
        }
        QVERIFY(pointshift::footer->geometry().top() >= previous_bottom + 20);
        QCOMPARE(pointshift::footer->geometry().bottom(), 350 - 10 - 1);
        QCOMPARE(pointshift::footer->width(), 500);

        QCOMPARE(test_support::next_tab_stop(pointshift::entry_lat), pointshift::entry_lon);
        QCOMPARE(test_support::next_tab_stop(pointshift::entry_lon), pointshift::btn_convert);
        QTest::mouseClick(pointshift::footer, Qt::LeftButton);
        QCOMPARE(dialogs->opened_urls, std::vector<QUrl>{suite::site_url()});
    }

    // Enter of the main keyboard or the keypad, in either field or on the focused Convert
    // button, converts exactly as a click does.
    void enter_converts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter in latitude") << "entry_lat" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in longitude") << "entry_lon" << int(Qt::Key_Enter);
        QTest::newRow("Enter on Convert") << "btn_convert" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter on Convert") << "btn_convert" << int(Qt::Key_Enter);
    }
    void enter_converts() {
        QFETCH(QString, control);
        QFETCH(int, key);
        dialogs->save_answers = {path("output.txt")};
        QVERIFY(test_support::show_active(root.get()));
        auto* widget = root->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QVERIFY(test_support::press_on(widget, Qt::Key(key),
                                       key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier));
        QCOMPARE(pointshift::result_label->text(), default_result);
        QCOMPARE(read_all(path("output.txt")), default_line);
        QCOMPARE(dialogs->boxes, box_list{saved_box(path("output.txt"))});
    }

    // The result takes the focus after every conversion, so that a screen reader speaks it;
    // Tab reaches it after Convert and the link after it; its text can be selected and copied.
    void the_result_takes_the_focus_and_can_be_copied() {
        dialogs->save_answers = {path("output.txt")};
        QVERIFY(test_support::show_active(root.get()));
        QVERIFY(test_support::press_on(pointshift::entry_lon, Qt::Key_Return));
        QCOMPARE(QApplication::focusWidget(), pointshift::result_label);

        pointshift::entry_lat->setText(QStringLiteral("38"));
        QVERIFY(test_support::press_on(pointshift::entry_lat, Qt::Key_Return));
        QCOMPARE(QApplication::focusWidget(), pointshift::result_label);
        const QString second = pointshift::result_label->text();
        QVERIFY(second != default_result);
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});

        pointshift::btn_convert->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pointshift::result_label);
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), second);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pointshift::footer);
    }

    // The "Saved" box, a real one, opens where the result stays in sight.
    void the_saved_box_leaves_the_result_in_sight() {
        dialogs.reset(); // the Qt boxes from here on
        pointshift::saved_output_path = suite::path_text(path("output.txt"));
        QVERIFY(test_support::show_active(root.get()));
        test_support::caught_box caught;
        QRect box;
        test_support::catch_next_box(caught, &box);
        QVERIFY(test_support::press_on(pointshift::entry_lat, Qt::Key_Return));
        QVERIFY(caught.seen);
        QCOMPARE(caught.title, texts.success_title);
        const QRect result(pointshift::result_label->mapToGlobal(QPoint(0, 0)),
                           pointshift::result_label->size());
        QVERIFY2(!box.intersects(result),
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4 over the result at %5,%6 %7x%8")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(result.x())
                                .arg(result.y())
                                .arg(result.width())
                                .arg(result.height())));
        QVERIFY(root->screen()->availableGeometry().contains(box));
    }

    // Convert, the result and the link show their focus: rings that change at least two
    // pixels of every side by 3:1 or more and stand out 3:1 or more from the window.
    void focus_shows_on_convert_the_result_and_the_link_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("Convert") << "btn_convert";
        QTest::newRow("result") << "result_label";
        QTest::newRow("link") << "footer";
    }
    void focus_shows_on_convert_the_result_and_the_link() {
        QFETCH(QString, control);
        auto* widget = root->findChild<QWidget*>(control);
        QVERIFY(test_support::show_active(root.get()));
        pointshift::entry_lat->setFocus(Qt::TabFocusReason);
        const QImage unfocused = test_support::drawn(widget);
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), widget);
        const auto check = test_support::check_focus_mark(root.get(), widget, unfocused);
        QVERIFY2(check.shows, qPrintable(check.numbers));
        qInfo("%s", qPrintable(check.numbers));
    }

    // Convert is drawn flat in "green" (#008000), its white text at 4.5:1 or more.
    void convert_is_drawn_flat_in_green() {
        QVERIFY(test_support::show_active(root.get()));
        const QImage image = test_support::drawn(pointshift::btn_convert);
        const QColor fill = test_support::commonest_colour(image);
        QCOMPARE(fill.name(), QColor(QStringLiteral("green")).name());
        const double text = test_support::strongest_contrast(image, fill);
        QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("text at %1:1").arg(text)));
        qInfo("white text at %.2f:1", text);
    }

    // On the screen the test runs on (also a 1366 x 768 one at scale 2 and 3, in the runs
    // named for it) the window starts at 500 x 350 or as much of it as the free area holds,
    // every control whole, and can be made smaller, every control still whole. The "Save
    // Output" dialog, Qt's own, is inside the free area with its buttons.
    void window_and_its_dialog_fit_the_screen() {
        QVERIFY(test_support::show_active(root.get()));
        QCOMPARE(root->size(), QSize(500, 350).boundedTo(root->size()));
        QVERIFY(root->minimumSizeHint().height() < 350);
        QCOMPARE(test_support::window_fit_problem(root.get()), QString());

#ifdef _WIN32
        QSKIP("Windows shows its own file dialogs, which fit its screen themselves");
#endif
        dialogs.reset(); // the Qt dialogs from here on
        QCOMPARE(test_support::file_dialog_fit_problem(root->screen()->availableGeometry(),
                                                       [] { pointshift::btn_convert->click(); }),
                 QString());
        QCOMPARE(pointshift::result_label->text(), default_result);
    }

    // On a dark or a black high-contrast desktop the window keeps the light palette that its
    // fixed colours were chosen for: every text, the blue result and link included, at 4.5:1
    // or more against its background.
    void texts_keep_their_contrast_on_dark_desktops_data() {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("dark") << "dark";
        QTest::newRow("high contrast") << "high contrast";
    }
    void texts_keep_their_contrast_on_dark_desktops() {
        QFETCH(QString, desktop);
        const test_support::palette_restorer restorer;
        QApplication::setPalette(test_support::desktop_palette(desktop));
        dialogs->save_answers = {path("output.txt")};
        QVERIFY(test_support::show_active(root.get()));
        pointshift::btn_convert->click();
        QVERIFY(shown_in_blue(pointshift::result_label));
        double weakest = 0;
        QCOMPARE(test_support::texts_below(root.get(), 4.5, &weakest), QString());
        qInfo("weakest text at %.2f:1", weakest);
    }

    // Assistive technology sees a frame named by the title, holding the labelled controls
    // with nothing between, the result named by its text and the link as a link to press.
    void the_accessibility_tree_is_plain() {
        QVERIFY(test_support::show_active(root.get()));
        QCOMPARE(test_support::tree_not_plain(root.get()), QString());
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(root.get());
        QCOMPARE(frame->text(QAccessible::Name), root->windowTitle());
        QCOMPARE(frame->childCount(), 7);
        QAccessibleInterface* result =
            QAccessible::queryAccessibleInterface(pointshift::result_label);
        QCOMPARE(result->text(QAccessible::Name), unconverted);
        QVERIFY(result->state().focusable);
        QCOMPARE(QAccessible::queryAccessibleInterface(pointshift::footer)->role(),
                 QAccessible::Link);
        QAccessibleActionInterface* press = test_support::press_of(pointshift::footer);
        QVERIFY(press != nullptr);
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(dialogs->opened_urls, std::vector<QUrl>{suite::site_url()});
    }

    // Through AT-SPI, as a screen reader hears it: after each conversion, started by Enter in
    // a field, the result takes the focus under its new text, which is what a screen reader
    // speaks; the fields are labelled and the result and the link reached by the focus.
    void a_screen_reader_hears_each_result() {
        if (const char* missing = test_support::atspi_missing()) {
            QSKIP(missing);
        }
        dialogs->save_answers = {path("output.txt")};
        QVERIFY(test_support::show_active(root.get()));
        const QList<QJsonObject> nodes = test_support::atspi_tree();
        QVERIFY(!nodes.isEmpty());
        QCOMPARE(nodes[0].value("role").toString(), QStringLiteral("frame"));
        QStringList labelled;
        QStringList focusable;
        for (const QJsonObject& node : nodes) {
            const QString name = node.value("name").toString();
            if (!node.value("labelled_by").toArray().isEmpty()) {
                labelled.append(name + " by " +
                                node.value("labelled_by").toArray().first().toString());
            }
            if (node.value("focusable").toBool() && node.value("depth").toInt() == 1) {
                focusable.append(node.value("role").toString() + " " + name);
            }
        }
        QCOMPARE(labelled, QStringList({"Latitude: by Latitude:", "Longitude: by Longitude:"}));
        QVERIFY2(focusable.contains("label " + unconverted) &&
                     focusable.contains("link " + suite::site_address()),
                 qPrintable(focusable.join("; ")));

        test_support::atspi_focus_events heard;
        QVERIFY(heard.start());
        QVERIFY(test_support::press_on(pointshift::entry_lat, Qt::Key_Return));
        QVERIFY2(heard.wait_for(QStringLiteral("label"), default_result),
                 qPrintable(heard.heard()));
        pointshift::entry_lat->setText(QStringLiteral("38"));
        QVERIFY(test_support::press_on(pointshift::entry_lat, Qt::Key_Return));
        // With the bridge on, keys reach the window by way of the AT-SPI registry, later.
        QTRY_VERIFY(pointshift::result_label->text() != default_result);
        const QString second = pointshift::result_label->text();
        QVERIFY2(heard.wait_for(QStringLiteral("label"), second), qPrintable(heard.heard()));
    }

    // After the "Input Error" box the focus is on the field that isn't a number, its text
    // selected. A real box, closed as a user closes it.
    void focus_goes_to_the_field_that_is_not_a_number_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("field");
        QTest::newRow("latitude") << "1,234.5"
                                  << "-84.87"
                                  << "entry_lat";
        QTest::newRow("longitude") << "38.20"
                                   << "- 84.87"
                                   << "entry_lon";
    }
    void focus_goes_to_the_field_that_is_not_a_number() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, field);
        dialogs.reset(); // the Qt boxes from here on
        pointshift::entry_lat->setText(lat);
        pointshift::entry_lon->setText(lon);
        QVERIFY(test_support::show_active(root.get()));
        test_support::caught_box caught;
        test_support::catch_next_box(caught);
        QVERIFY(test_support::press_on(pointshift::btn_convert, Qt::Key_Space));
        QVERIFY(caught.seen);
        QCOMPARE(caught.title, texts.invalid_number_title);
        auto* expected = root->findChild<QLineEdit*>(field);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(expected->selectedText(), expected->text());
    }

    void typed_text_is_cleaned_before_reading_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("is_number");
        const QString minus = QString(QChar(0x2212));
        const QString nbsp = QString(QChar(0x00A0));
        QTest::newRow("comma as decimal point") << "38,20"
                                                << "-84.87" << true;
        QTest::newRow("leading MINUS SIGN") << "38.20" << minus + "84.87" << true;
        QTest::newRow("blanks, tab and no-break space")
            << " \t38.20" + nbsp << nbsp + QChar(0x2003) + "-84,87 " << true;
        QTest::newRow("thousands separator") << "1,234.5"
                                             << "-84.87" << false;
        QTest::newRow("blank inside") << "38.20"
                                      << "- 84.87" << false;
        QTest::newRow("only blanks") << nbsp + " " << "-84.87" << false;
    }
    void typed_text_is_cleaned_before_reading() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(bool, is_number);
        dialogs->save_answers = {path("output.txt")};
        convert(lat, lon);
        if (is_number) {
            QCOMPARE(pointshift::result_label->text(), default_result);
            QCOMPARE(read_all(path("output.txt")), default_line);
            QCOMPARE(dialogs->boxes, box_list{saved_box(path("output.txt"))});
        } else {
            QCOMPARE(dialogs->boxes, one_box(box_kind::error, texts.invalid_number_title,
                                             texts.invalid_number_text));
            QCOMPARE(pointshift::result_label->text(), unconverted);
            QVERIFY(dialogs->save_requests.empty());
            QVERIFY(!QFile::exists(path("output.txt")));
        }
    }

    void cancel_shows_values_logs_nothing_and_asks_again() {
        dialogs->save_answers = {QString(), path("output.txt")};
        QTest::mouseClick(pointshift::btn_convert, Qt::LeftButton);
        QCOMPARE(pointshift::result_label->text(), default_result);
        QVERIFY(shown_in_blue(pointshift::result_label));
        QVERIFY(dialogs->boxes.empty());
        QVERIFY(!pointshift::saved_output_path);
        QCOMPARE(dialogs->save_requests.size(), std::size_t{1});
        const suite::save_as_request& request = dialogs->save_requests[0];
        QCOMPARE(request.title, QStringLiteral("Save Output"));
        QCOMPARE(request.filter_name, QStringLiteral("Text Files"));
        QCOMPARE(request.filter_pattern, QStringLiteral("*.txt"));
        QCOMPARE(request.default_suffix, QStringLiteral("txt"));
        QCOMPARE(request.initial_name, QStringLiteral("output.txt"));
        QVERIFY(!request.confirm_overwrite);       // the log is appended to, never replaced
        QCOMPARE(request.start_folder, documents); // not the folder the program started in

        QTest::mouseClick(pointshift::btn_convert, Qt::LeftButton);
        QCOMPARE(dialogs->save_requests.size(), std::size_t{2});
        QCOMPARE(read_all(path("output.txt")), default_line);
        QCOMPARE(dialogs->boxes, box_list{saved_box(path("output.txt"))});
    }

    void later_conversions_append_to_the_chosen_file_without_a_dialog() {
        const QString log = path("output.txt");
        dialogs->save_answers = {log, path("never asked.txt")};
        convert("38.20", "-84.87");
        convert("38", "-84.87");
        QCOMPARE(pointshift::result_label->text(),
                 QStringLiteral("X: 5174806.751\nY: 3888887.593"));
        QCOMPARE(dialogs->save_requests.size(), std::size_t{1});
        QCOMPARE(read_all(log), default_line +
                                    "Lat: 38.0, Lon: -84.87 -> X: 5174806.751, Y: 3888887.593" +
                                    line_end);
        QCOMPARE(dialogs->boxes, (box_list{saved_box(log), saved_box(log)}));
    }

    void an_existing_file_keeps_its_lines() {
        const QString log = path("kept.txt");
        QVERIFY(test_support::write_all(log, "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n"));
        dialogs->save_answers = {log};
        convert("38.20", "-84.87");
        QCOMPARE(read_all(log), "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n" + default_line);
    }

    // A path beyond ASCII reaches the save layer whole.
    void a_log_beyond_ascii_gets_its_line() {
        const QString log = path(QStringLiteral(
            "\u041f\u0440\u043e\u0442\u043e\u043a\u043e\u043b \u00fc \u5730\u56f3.txt"));
        dialogs->save_answers = {log};
        convert("38.20", "-84.87");
        QCOMPARE(read_all(log), default_line);
        QCOMPARE(dialogs->boxes, box_list{saved_box(log)});
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QFileInfo(log).fileName()});
    }

    void points_outside_the_zone_are_shown_and_logged_in_fixed_form_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("equator at Greenwich")
            << "0"
            << "0"
            << "X: 38053076.944\nY: 5489048.101"
            << "Lat: 0.0, Lon: 0.0 -> X: 38053076.944, Y: 5489048.101" + line_end;
        QTest::newRow("infinite latitude") << "inf"
                                           << "-84.87"
                                           << "X: inf\nY: inf"
                                           << "Lat: inf, Lon: -84.87 -> X: inf, Y: inf" + line_end;
    }
    void points_outside_the_zone_are_shown_and_logged_in_fixed_form() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, result);
        QFETCH(QByteArray, line);
        dialogs->save_answers = {path("output.txt")};
        convert(lat, lon);
        QCOMPARE(pointshift::result_label->text(), result);
        QCOMPARE(read_all(path("output.txt")), line);
        QCOMPARE(dialogs->boxes, box_list{saved_box(path("output.txt"))});
    }

    void a_point_proj_refuses_is_reported_and_changes_nothing() {
        dialogs->save_answers = {path("output.txt")};
        convert("95", "-84.87");
        QCOMPARE(
            dialogs->boxes,
            one_box(box_kind::error, QStringLiteral("Error"),
                    texts.error_prefix + "Invalid coordinate at longitude -84.87, latitude 95.0"));
        QCOMPARE(pointshift::result_label->text(), unconverted);
        QVERIFY(dialogs->save_requests.empty());
        QVERIFY(!pointshift::saved_output_path);
    }

    void an_unwritable_log_is_reported_and_tried_again_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder as the log") << "taken.txt";
        QTest::newRow("in a missing folder") << "later/output.txt";
    }
    void an_unwritable_log_is_reported_and_tried_again() {
        QFETCH(QString, name);
        const QString log = path(name);
        if (name == QStringLiteral("taken.txt")) {
            QVERIFY(QDir(dir->path()).mkdir(name));
        }
        dialogs->save_answers = {log};
        QTest::mouseClick(pointshift::btn_convert, Qt::LeftButton);
        QTest::mouseClick(pointshift::btn_convert, Qt::LeftButton);
        QCOMPARE(dialogs->save_requests.size(), std::size_t{1}); // the path stays chosen
        QCOMPARE(pointshift::saved_output_path,
                 std::optional<std::string>(test_support::shown_path(log).toStdString()));
        QCOMPARE(pointshift::result_label->text(), default_result);
        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        for (const test_support::shown_box& box : dialogs->boxes) {
            QCOMPARE(box.kind, box_kind::error);
            QCOMPARE(box.title, QStringLiteral("Error"));
            QVERIFY2(box.text.startsWith(texts.error_prefix), qPrintable(box.text));
            QVERIFY2(box.text.contains(test_support::shown_path(log)), qPrintable(box.text));
        }
        if (name != QStringLiteral("taken.txt")) {
            // Once the folder exists, the next press writes to the same file.
            QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("later")));
            QTest::mouseClick(pointshift::btn_convert, Qt::LeftButton);
            QCOMPARE(read_all(log), default_line);
            QCOMPARE(dialogs->boxes.back().title, texts.success_title);
        }
    }

    // The real Qt box: the path exactly as chosen, never read as markup, and the box over the
    // window even when no window is active (just after the file dialog closed).
    void a_real_box_shows_plain_text_over_its_window() {
        dialogs.reset(); // the Qt dialogs from here on
        QVERIFY(QApplication::activeWindow() == nullptr);
        const QString log = path(test_support::marked_file_name(".txt"));
        pointshift::saved_output_path = suite::path_text(log);
        test_support::caught_box caught;
        test_support::catch_next_box(caught);
        pointshift::btn_convert->click();
        test_support::expect_caught(caught, {true, texts.success_title,
                                             texts.success_text + test_support::shown_path(log),
                                             Qt::PlainText, root.get(), QMessageBox::Information});
        QCOMPARE(read_all(log), default_line);
    }

    void start_without_proj_data_reports_why() {
        std::ostringstream diagnostics;
        QVERIFY(!pointshift::create_transformer(diagnostics, {dir->path().toStdString()}));
        QCOMPARE(dialogs->boxes.size(), std::size_t{1});
        QCOMPARE(dialogs->boxes[0].kind, box_kind::error);
        QCOMPARE(dialogs->boxes[0].title, QStringLiteral("Error"));
        const QString text = dialogs->boxes[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Cannot create the coordinate transformation")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("proj.db")), qPrintable(text));
        QCOMPARE(QString::fromStdString(diagnostics.str()),
                 QStringLiteral("pointshift: ") + text + QStringLiteral("\n"));
        // The transformation made at the start of this test run is still there.
        QVERIFY(pointshift::transformer);
        // At start no window exists yet: the box has no parent, the one box of the suite
        // that may have none.
        QCOMPARE(dialogs->boxes[0].parent, static_cast<QWidget*>(nullptr));
        QCOMPARE(dialogs->boxes[0].format, Qt::PlainText);
        dialogs->boxes.clear();
    }

    void a_decimal_comma_locale_is_in_force_when_asked_for() {
        // Guards the run under LC_ALL=de_DE.UTF-8: the log lines above are only proven
        // locale-free if the locale really uses a decimal comma there.
        if (!qEnvironmentVariable("LC_ALL").startsWith(QStringLiteral("de_DE"))) {
            QSKIP("not run under a decimal-comma locale");
        }
        QCOMPARE(std::localeconv()->decimal_point, ",");
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }
};

QTEST_MAIN(pointshift_window_test)
#include "test_pointshift_window.moc"
