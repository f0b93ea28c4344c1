// The sheet form as each of the three sheet programs builds it, driven through the real
// windows: one table row a program, so the programs' differences stand side by side.
#include "common/shell/dialogs.hpp"
#include "common/shell/window_frame.hpp"
#include "tests/support/accessible_tree.hpp"
#include "tests/support/atspi_reader.hpp"
#include "tests/support/keyboard.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/real_box.hpp"
#include "tests/support/screen_colours.hpp"
#include "tests/support/sheet_program_fixture.hpp"
#include "tests/support/sheet_programs.hpp"
#include "tests/support/tab_order.hpp"
#include "tests/support/window_fixture.hpp"
#include "tests/support/window_layout.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <array>

using suite::box_kind;
using test_support::one_box;
using test_support::shown_path;

namespace {

const auto& programs = test_support::sheet_programs;

} // namespace

class sheet_forms_test : public QObject, public test_support::sheet_program_fixture {
    Q_OBJECT

    std::array<QLineEdit*, 5> number_fields() const {
        return {form().ent_width, form().ent_height, form().ent_scale, form().ent_x, form().ent_y};
    }

    // The controls a keyboard user reaches, by number: the five fields, the destination,
    // Browse, Generate, the site link.
    QWidget* control(int index) const {
        const std::array<QWidget*, 9> controls{
            form().ent_width,  form().ent_height,   form().ent_scale,
            form().ent_x,      form().ent_y,        form().destination,
            form().btn_browse, form().btn_generate, form().link_label};
        return controls.at(static_cast<std::size_t>(index));
    }

    bool destination_is_a_file() const {
        return program->texts->destination_field == QStringLiteral("ent_file");
    }

    // The box for a bad number: the program's fixed text, or the catch-all's quoting `text`.
    std::vector<test_support::shown_box> bad_number_box(const QString& text) const {
        return one_box(box_kind::error, "Error",
                       program->texts->invalid_number_text.isEmpty()
                           ? program->texts->error_prefix + "could not convert string to float: '" +
                                 text + "'"
                           : program->texts->invalid_number_text);
    }

  private slots:
    void cleanup() { stop(); }

    void window_shows_its_title_fields_and_defaults_data() { add_program_rows(); }
    void window_shows_its_title_fields_and_defaults() {
        open_program();
        QCOMPARE(root->windowTitle(), program->texts->title);
        const auto fields = number_fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields[i]->text(), program->texts->defaults[i]);
            QCOMPARE(fields[i]->accessibleName(), program->texts->labels[i]);
        }
        QCOMPARE(form().destination->text(), QString());
        QCOMPARE(form().destination->accessibleName(), program->texts->destination_label);
        QCOMPARE(form().destination->objectName(), program->texts->destination_field);
        QCOMPARE(form().btn_browse->text(), program->texts->browse_text);
        QCOMPARE(form().btn_generate->text(), program->texts->action_text);
        QVERIFY(form().btn_generate->styleSheet().contains(program->texts->action_background));
        QCOMPARE(form().btn_generate->font().family() == QStringLiteral("Arial") &&
                     form().btn_generate->font().bold(),
                 program->texts->action_bold_arial);
        QCOMPARE(form().link_label->text(), suite::site_address());
    }

    void tab_walks_the_rows_in_order_then_the_buttons_data() { add_program_rows(); }
    void tab_walks_the_rows_in_order_then_the_buttons() {
        open_program();
        const QWidget* const expected_order[] = {
            form().ent_height,  form().ent_scale,  form().ent_x,       form().ent_y,
            form().destination, form().btn_browse, form().btn_generate};
        QWidget* current = form().ent_width;
        for (const QWidget* next : expected_order) {
            current = test_support::next_tab_stop(current);
            QCOMPARE(current, next);
        }
    }

    // Every field, each with another kind of bad text, and the destination left empty: the
    // number error comes first and the field keeps its text.
    void a_bad_number_comes_before_the_destination_check_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        const char* const texts[] = {"12,5", "", "1 000", " 0x10", "1_"};
        for (int p = 0; p < int(std::size(programs)); ++p) {
            for (int field = 0; field < 5; ++field) {
                QTest::addRow("%s field %d '%s'", programs[p].texts->name, field, texts[field])
                    << p << field << QString(texts[field]);
            }
        }
    }
    void a_bad_number_comes_before_the_destination_check() {
        open_program();
        QFETCH(int, field);
        QFETCH(QString, text);
        number_fields()[field]->setText(text);
        form().btn_generate->click();
        if (program->texts->invalid_number_text.isEmpty()) {
            QVERIFY2(shows_one_error_naming("'" + text + "'"), qPrintable(shown_boxes()));
        } else {
            QCOMPARE(dialogs->boxes,
                     one_box(box_kind::error, "Error", program->texts->invalid_number_text));
        }
        QCOMPARE(number_fields()[field]->text(), text);
        QVERIFY(files_in_dir().isEmpty());
    }

    // A NUL in the refused number stays in the box text, closing quote included.
    void a_nul_in_a_number_stays_in_the_box_data() { add_program_rows(); }
    void a_nul_in_a_number_stays_in_the_box() {
        open_program();
        const QString text = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
        test_support::set_worked_example(form(), dir->path());
        form().ent_width->setText(text);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, bad_number_box(text));
    }

    void an_empty_destination_gives_the_warning_data() { add_program_rows(); }
    void an_empty_destination_gives_the_warning() {
        open_program();
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes,
                 one_box(box_kind::warning, "Warning", program->texts->destination_warning));
    }

    // A path beyond ASCII reaches the save layer whole: a folder and a file name in other
    // scripts get the same bytes as plain ones, and the box names them as chosen.
    void a_path_beyond_ascii_gets_the_same_bytes_data() { add_program_rows(); }
    void a_path_beyond_ascii_gets_the_same_bytes() {
        open_program();
        const QString plain = dir->filePath("plain");
        const QString other =
            dir->filePath(QStringLiteral("Kartenbl\u00e4tter \u03a9 \u5730\u56f3"));
        const QString other_name = QStringLiteral("Blatt \u00fc \u5730\u56f3.dxf");
        QVERIFY(QDir().mkdir(plain));
        QVERIFY(QDir().mkdir(other));
        QStringList plain_names = program->texts->outputs;
        QStringList other_names = program->texts->outputs;
        if (destination_is_a_file()) {
            other_names[0] = other_name;
        }
        const QString plain_destination =
            destination_is_a_file() ? plain + "/" + plain_names[0] : plain;
        const QString other_destination =
            destination_is_a_file() ? other + "/" + other_name : other;

        test_support::set_worked_example(form(), plain_destination);
        form().btn_generate->click();
        form().destination->setText(other_destination);
        form().btn_generate->click();

        QCOMPARE(dialogs->boxes.size(), std::size_t{2});
        QCOMPARE(dialogs->boxes[0].kind, box_kind::information);
        test_support::shown_box expected = dialogs->boxes[0];
        expected.text.replace(shown_path(plain_destination), shown_path(other_destination));
        expected.text.replace(shown_path(plain), shown_path(other));
        QCOMPARE(dialogs->boxes[1], expected);
        for (int i = 0; i < plain_names.size(); ++i) {
            const QByteArray bytes = test_support::read_all(plain + "/" + plain_names[i]);
            QVERIFY(bytes != "<missing>");
            QCOMPARE(test_support::read_all(other + "/" + other_names[i]), bytes);
        }
        other_names.sort();
        QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                       QDir::Name),
                 other_names);
    }

    // A file destination that can't be written: the system's error, naming the path as the
    // boxes show paths, and nothing written.
    void an_unwritable_file_destination_reports_the_system_error_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("make_folder");
        for (int p = 0; p < int(std::size(programs)); ++p) {
            if (programs[p].texts->destination_field != QStringLiteral("ent_file")) {
                continue; // a folder program's missing folder is its warning
            }
            QTest::addRow("%s: missing folder", programs[p].texts->name)
                << p << "missing/out.dxf" << false;
            QTest::addRow("%s: a folder as target", programs[p].texts->name)
                << p << "taken.dxf" << true;
        }
    }
    void an_unwritable_file_destination_reports_the_system_error() {
        open_program();
        QFETCH(QString, name);
        QFETCH(bool, make_folder);
        if (make_folder) {
            QVERIFY(QDir(dir->path()).mkdir(name));
        }
        const QString out_file = dir->filePath(name);
        test_support::set_worked_example(form(), out_file);
        form().btn_generate->click();
        QVERIFY2(shows_one_error_naming(shown_path(out_file)), qPrintable(shown_boxes()));
        QCOMPARE(files_in_dir(), make_folder ? QStringList{name} : QStringList{});
        QCOMPARE(QFileInfo(out_file).isDir(), make_folder);
    }

    // The real Qt boxes: the text exactly as typed, never read as markup, and the box over
    // the program's window even when no window is active (just after a file dialog closed).
    void a_real_box_shows_plain_text_over_its_window_data() { add_program_rows(); }
    void a_real_box_shows_plain_text_over_its_window() {
        open_program();
        dialogs.reset(); // the Qt dialogs from here on
        QVERIFY(QApplication::activeWindow() == nullptr);
        test_support::set_worked_example(form(), dir->path());
        test_support::caught_box expected;
        if (program->texts->invalid_number_text.isEmpty()) {
            const QString marked = QStringLiteral("<b>5</b>");
            form().ent_width->setText(marked);
            expected = {true,
                        "Error",
                        program->texts->error_prefix + "could not convert string to float: '" +
                            marked + "'",
                        Qt::PlainText,
                        root.get(),
                        QMessageBox::Critical};
        } else {
            const QString out_file = dir->filePath(test_support::marked_file_name(".dxf"));
            form().destination->setText(out_file);
            expected = {true,
                        program->texts->success_title,
                        program->texts->success_text + shown_path(out_file),
                        Qt::PlainText,
                        root.get(),
                        QMessageBox::Information};
        }
        test_support::caught_box caught;
        test_support::catch_next_box(caught);
        form().btn_generate->click();
        test_support::expect_caught(caught, expected);
    }

    void browse_fills_the_field_and_cancel_keeps_it_data() { add_program_rows(); }
    void browse_fills_the_field_and_cancel_keeps_it() {
        open_program();
        const bool folder = program->texts->destination_field == QStringLiteral("ent_dir");
        const QString chosen = folder ? dir->path() : dir->filePath("chosen.dxf");
        auto& answers = folder ? dialogs->directory_answers : dialogs->save_answers;
        answers = {chosen, QString()};
        form().btn_browse->click();
        QCOMPARE(form().destination->text(), chosen);
        if (folder) {
            QCOMPARE(dialogs->directory_titles,
                     std::vector<QString>{QStringLiteral("Select Output Directory")});
        } else {
            QCOMPARE(dialogs->save_requests.size(), std::size_t{1});
            const auto& request = dialogs->save_requests[0];
            QCOMPARE(request.title, QStringLiteral("Save DXF File As"));
            QCOMPARE(request.filter_name, QStringLiteral("DXF Files"));
            QCOMPARE(request.filter_pattern, QStringLiteral("*.dxf"));
            QCOMPARE(request.default_suffix, QStringLiteral("dxf"));
        }

        form().destination->setText(" typed by hand ");
        form().btn_browse->click();
        QCOMPARE(form().destination->text(), QStringLiteral(" typed by hand "));
        QVERIFY(files_in_dir().isEmpty()); // the dialogs create no file
        QVERIFY(dialogs->boxes.empty());
    }

    // A key on the focused control does what a click does: Enter of the main keyboard or the
    // keypad in every field and on Generate generates, on Browse it browses; Enter and Space
    // on the site link open the site.
    void keys_on_the_focused_control_act_as_a_click_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<int>("control_index");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        const char* const names[] = {"width", "height",      "scale",  "x",
                                     "y",     "destination", "Browse", "Generate"};
        for (int p = 0; p < int(std::size(programs)); ++p) {
            for (int index = 0; index < 8; ++index) {
                const char* effect = index == 6 ? "browses" : "generates";
                QTest::addRow("%s: Enter on %s", programs[p].texts->name, names[index])
                    << p << index << int(Qt::Key_Return) << QString(effect);
            }
            QTest::addRow("%s: keypad Enter in x", programs[p].texts->name)
                << p << 3 << int(Qt::Key_Enter) << QStringLiteral("generates");
            QTest::addRow("%s: keypad Enter on Generate", programs[p].texts->name)
                << p << 7 << int(Qt::Key_Enter) << QStringLiteral("generates");
            QTest::addRow("%s: Enter on the link", programs[p].texts->name)
                << p << 8 << int(Qt::Key_Return) << QStringLiteral("opens the site");
            QTest::addRow("%s: Space on the link", programs[p].texts->name)
                << p << 8 << int(Qt::Key_Space) << QStringLiteral("opens the site");
        }
    }
    void keys_on_the_focused_control_act_as_a_click() {
        open_program();
        QFETCH(int, control_index);
        QFETCH(int, key);
        QFETCH(QString, effect);
        const QString destination =
            destination_is_a_file() ? dir->filePath(program->texts->outputs[0]) : dir->path();
        test_support::set_worked_example(form(), destination);
        QVERIFY(test_support::show_active(root.get()));
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QVERIFY(test_support::press_on(control(control_index), Qt::Key(key), modifiers));

        const std::size_t dialogs_asked =
            dialogs->save_requests.size() + dialogs->directory_titles.size();
        if (effect == QStringLiteral("opens the site")) {
            QCOMPARE(dialogs->opened_urls, std::vector<QUrl>{suite::site_url()});
            QVERIFY(dialogs->boxes.empty());
            QVERIFY(files_in_dir().isEmpty());
        } else if (effect == QStringLiteral("generates")) {
            QCOMPARE(dialogs->boxes.size(), std::size_t{1});
            QCOMPARE(dialogs->boxes[0].title, program->texts->success_title);
            QStringList written = program->texts->outputs;
            written.sort();
            QCOMPARE(files_in_dir(), written);
            QCOMPARE(dialogs_asked, std::size_t{0});
        } else {
            QCOMPARE(dialogs_asked, std::size_t{1});
            QVERIFY(dialogs->boxes.empty());
            QVERIFY(files_in_dir().isEmpty());
        }
    }

    // After the warning or the bad-number box, started from the keyboard on Generate, the
    // focus is on the field to correct (a bad number selected, ready to be typed over). Real
    // boxes, closed as a user closes them.
    void focus_goes_to_the_field_to_correct_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        for (int p = 0; p < int(std::size(programs)); ++p) {
            QTest::addRow("%s: no destination", programs[p].texts->name) << p << 5 << QString();
            QTest::addRow("%s: bad width", programs[p].texts->name)
                << p << 0 << QStringLiteral("12,5");
            QTest::addRow("%s: bad y", programs[p].texts->name)
                << p << 4 << QStringLiteral("1 000");
        }
    }
    void focus_goes_to_the_field_to_correct() {
        open_program();
        QFETCH(int, field);
        QFETCH(QString, text);
        dialogs.reset(); // the Qt boxes from here on
        if (field < 5) {
            test_support::set_worked_example(form(), dir->path());
            static_cast<QLineEdit*>(control(field))->setText(text);
        }
        QVERIFY(test_support::show_active(root.get()));
        test_support::caught_box caught;
        test_support::catch_next_box(caught);
        QVERIFY(test_support::press_on(form().btn_generate, Qt::Key_Space));
        QVERIFY(caught.seen);
        QCOMPARE(caught.title, field < 5 ? QStringLiteral("Error") : QStringLiteral("Warning"));
        QTRY_COMPARE(QApplication::focusWidget(), control(field));
        QCOMPARE(static_cast<QLineEdit*>(control(field))->selectedText(), text);
    }

    // Browse, Generate and the site link (reached by Tab from Generate) show their focus:
    // rings that change at least two pixels of every side by 3:1 or more and stand out 3:1 or
    // more from the window around them, whatever the control's own colours.
    void focus_shows_on_every_button_and_the_link_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<int>("control_index");
        for (int p = 0; p < int(std::size(programs)); ++p) {
            QTest::addRow("%s: Browse", programs[p].texts->name) << p << 6;
            QTest::addRow("%s: Generate", programs[p].texts->name) << p << 7;
            QTest::addRow("%s: link", programs[p].texts->name) << p << 8;
        }
    }
    void focus_shows_on_every_button_and_the_link() {
        open_program();
        QFETCH(int, control_index);
        QWidget* widget = control(control_index);
        QVERIFY(test_support::show_active(root.get()));
        form().ent_width->setFocus(Qt::TabFocusReason);
        const QImage unfocused = test_support::drawn(widget);
        QWidget* before = control(control_index - 1);
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widget);
        const auto check = test_support::check_focus_mark(root.get(), widget, unfocused);
        QVERIFY2(check.shows, qPrintable(check.numbers));
        qInfo("%s", qPrintable(check.numbers));
    }

    // The generate button is drawn flat in the colour it names, its white text at 4.5:1 or
    // more against it.
    void generate_is_drawn_flat_in_its_colour_data() { add_program_rows(); }
    void generate_is_drawn_flat_in_its_colour() {
        open_program();
        QVERIFY(test_support::show_active(root.get()));
        const QImage image = test_support::drawn(form().btn_generate);
        const QColor fill = test_support::commonest_colour(image);
        QCOMPARE(fill.name(), QColor(program->texts->action_background).name());
        const double text = test_support::strongest_contrast(image, fill);
        QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("text at %1:1").arg(text)));
        qInfo("white text at %.2f:1", text);
    }

    // On the screen the test runs on (also a 1366 x 768 one at scale 2 and 3, in the runs
    // named for it) the window starts inside the free area, every control whole, and it can be
    // made smaller than it starts, down to the least it allows, every control still whole.
    // The file dialog that Browse opens, Qt's own, is inside the free area with its buttons.
    void window_and_its_dialog_fit_the_screen_data() { add_program_rows(); }
    void window_and_its_dialog_fit_the_screen() {
        open_program();
        QVERIFY(test_support::show_active(root.get()));
        const QSize least = root->minimumSizeHint();
        QVERIFY2(least.height() < root->sizeHint().height(),
                 qPrintable(QStringLiteral("least height %1, wanted %2")
                                .arg(least.height())
                                .arg(root->sizeHint().height())));
        QCOMPARE(test_support::window_fit_problem(root.get()), QString());

#ifdef _WIN32
        QSKIP("Windows shows its own file dialogs, which fit its screen themselves");
#endif
        dialogs.reset(); // the Qt dialogs from here on
        QCOMPARE(test_support::file_dialog_fit_problem(root->screen()->availableGeometry(),
                                                       [this] { form().btn_browse->click(); }),
                 QString());
    }

    // Maximised, the fields grow with the window while the rows keep their distance, Browse
    // keeps its size beside its field, and Generate its size.
    void maximised_the_fields_grow_and_the_buttons_keep_their_size_data() { add_program_rows(); }
    void maximised_the_fields_grow_and_the_buttons_keep_their_size() {
        open_program();
        QVERIFY(test_support::show_active(root.get()));
        // From the size the window asks for, which a small screen may not have given it.
        root->resize(root->sizeHint());
        QTRY_COMPARE(root->size(), root->sizeHint());
        const auto fields = number_fields();
        const int row_distance = fields[1]->y() - fields[0]->y();
        const int field_width = fields[0]->width();
        const QSize browse = form().btn_browse->size();
        const QSize generate = form().btn_generate->size();
        const QSize start = root->size();
        root->showMaximized();
        if (!QTest::qWaitFor([&] { return root->width() > start.width(); })) {
            QSKIP("the screen is no wider than the window asks to be");
        }
        QTRY_COMPARE(fields[0]->width() - field_width, root->width() - start.width());
        QCOMPARE(fields[1]->y() - fields[0]->y(), row_distance);
        QCOMPARE(form().destination->width(), fields[0]->width());
        QCOMPARE(form().btn_browse->size(), browse);
        const int gap = form().btn_browse->x() - form().destination->geometry().right() - 1;
        QCOMPARE(gap, 10 + 5);
        QCOMPARE(form().btn_generate->size(), generate);
        QCOMPARE(test_support::controls_not_whole(root.get()), QString());
    }

    // On a dark or a black high-contrast desktop the window keeps the light palette that its
    // fixed colours were chosen for: every text at 4.5:1 or more against its background.
    void texts_keep_their_contrast_on_dark_desktops_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<QString>("desktop");
        for (int p = 0; p < int(std::size(programs)); ++p) {
            for (const char* desktop : {"dark", "high contrast"}) {
                QTest::addRow("%s: %s", programs[p].texts->name, desktop) << p << QString(desktop);
            }
        }
    }
    void texts_keep_their_contrast_on_dark_desktops() {
        QFETCH(QString, desktop);
        const test_support::palette_restorer restorer;
        QApplication::setPalette(test_support::desktop_palette(desktop));
        open_program();
        form().destination->setText(dir->path());
        QVERIFY(test_support::show_active(root.get()));
        double weakest = 0;
        QCOMPARE(test_support::texts_below(root.get(), 4.5, &weakest), QString());
        qInfo("weakest text at %.2f:1", weakest);
    }

    // Assistive technology sees a frame named by the title, holding the labelled controls
    // with nothing between, and the site link as a link whose press action opens the site.
    void the_accessibility_tree_is_plain_data() { add_program_rows(); }
    void the_accessibility_tree_is_plain() {
        open_program();
        QVERIFY(test_support::show_active(root.get()));
        QCOMPARE(test_support::tree_not_plain(root.get()), QString());
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(root.get());
        QCOMPARE(frame->text(QAccessible::Name), program->texts->title);
        QCOMPARE(frame->childCount(), 6 + 6 + 2 + 1);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(form().link_label);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), suite::site_address());
        QAccessibleActionInterface* press = test_support::press_of(form().link_label);
        QVERIFY(press != nullptr);
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(dialogs->opened_urls, std::vector<QUrl>{suite::site_url()});
    }

    // Through AT-SPI, as a screen reader reads it: a frame named by the title, then the
    // controls with nothing between, each field labelled by its label, the link a link that
    // can be pressed and reached by the focus; no filler anywhere.
    void a_screen_reader_reads_the_form_data() { add_program_rows(); }
    void a_screen_reader_reads_the_form() {
        if (const char* missing = test_support::atspi_missing()) {
            QSKIP(missing);
        }
        open_program();
        QVERIFY(test_support::show_active(root.get()));
        const QList<QJsonObject> nodes = test_support::atspi_tree();
        QVERIFY(!nodes.isEmpty());
        QCOMPARE(nodes[0].value("role").toString(), QStringLiteral("frame"));
        QCOMPARE(nodes[0].value("name").toString(), program->texts->title);
        QStringList labels = program->texts->labels;
        labels.append(program->texts->destination_label);
        QStringList labelled;
        bool link_pressable = false;
        for (qsizetype i = 1; i < nodes.size(); ++i) {
            const QJsonObject& node = nodes[i];
            const QString role = node.value("role").toString();
            const QString name = node.value("name").toString();
            QVERIFY2(node.value("depth").toInt() == 1 && role != QStringLiteral("filler") &&
                         !name.isEmpty(),
                     qPrintable(QStringLiteral("a wrapper: ") +
                                QString::fromUtf8(QJsonDocument(node).toJson())));
            const QJsonArray by = node.value("labelled_by").toArray();
            if (!by.isEmpty()) {
                QCOMPARE(by.first().toString(), name);
                labelled.append(name);
            }
            if (role == QStringLiteral("link")) {
                QCOMPARE(name, suite::site_address());
                QVERIFY(node.value("focusable").toBool());
                const QVariantList actions = node.value("actions").toArray().toVariantList();
                link_pressable = std::any_of(actions.begin(), actions.end(), [](const auto& a) {
                    return a.toString().compare(QStringLiteral("press"), Qt::CaseInsensitive) == 0;
                });
            }
        }
        QCOMPARE(labelled, labels);
        QVERIFY(link_pressable);
    }

    void the_link_opens_the_site_and_shows_nothing_data() { add_program_rows(); }
    void the_link_opens_the_site_and_shows_nothing() {
        open_program();
        QTest::mouseClick(form().link_label, Qt::LeftButton);
        QCOMPARE(dialogs->opened_urls, std::vector<QUrl>{QUrl("https://" + suite::site_address())});
        QTest::mouseClick(form().link_label, Qt::RightButton);
        QTest::mouseClick(root.get(), Qt::LeftButton);
        QCOMPARE(dialogs->opened_urls.size(), std::size_t{1});
        QVERIFY(dialogs->boxes.empty());
    }
};

QTEST_MAIN(sheet_forms_test)
#include "test_sheet_forms.moc"
