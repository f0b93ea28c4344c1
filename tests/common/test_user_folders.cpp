// Where the three sheet programs take the user: the dialogs open in Documents or where the
// field points, a name typed without a folder lands in Documents, every box names the
// absolute folder it wrote to. One table row a program.
#include "common/core/path_rules.hpp"
#include "common/shell/user_folders.hpp"
#include "tests/support/keyboard.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/sheet_program_fixture.hpp"
#include "tests/support/sheet_programs.hpp"
#include "tests/support/window_fixture.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#ifdef _WIN32
#include <windows.h>
#endif

using suite::box_kind;
using test_support::one_box;
using test_support::shown_path;

namespace {

const auto& programs = test_support::sheet_programs;

} // namespace

class user_folders_test : public QObject, public test_support::sheet_program_fixture {
    Q_OBJECT

    bool folder_field() const { return program->texts->destination_field == "ent_dir"; }

    // The folder the press's browse dialog opened in.
    QString opened_in() {
        form().btn_browse->click();
        if (folder_field()) {
            return dialogs->directory_start_folders.empty()
                       ? QStringLiteral("<none>")
                       : dialogs->directory_start_folders.back();
        }
        return dialogs->save_requests.empty() ? QStringLiteral("<none>")
                                              : dialogs->save_requests.back().start_folder;
    }

    // The success box for a save into `folder` (a file program: of `file` in it).
    QString success_text(const QString& folder, const QString& file) const {
        const QString named = program->names_folder || folder_field()
                                  ? folder
                                  : QDir::toNativeSeparators(folder + "/" + file);
        return program->texts->success_text + named;
    }

  private slots:
    void cleanup() { stop(); }

    void dialogs_open_in_documents_or_where_the_field_points_data() { add_program_rows(); }
    void dialogs_open_in_documents_or_where_the_field_points() {
        open_program();
        QVERIFY(!documents.isEmpty());
        QVERIFY(QFileInfo(documents).isDir());
        const QString here = shown_path(dir->path());
        const QString in_here = folder_field() ? here : shown_path(dir->filePath("plan.dxf"));
        struct field_case {
            QString text;
            QString folder;
        };
        const field_case cases[] = {
            {QString(), documents},
            {in_here, here},
            {shown_path(dir->filePath("missing/plan.dxf")), documents},
            {QStringLiteral("plan.dxf"), documents},
        };
        for (const field_case& c : cases) {
            form().destination->setText(c.text);
            QCOMPARE(opened_in(), c.folder);
        }
#ifndef _WIN32
        // Without a Documents folder, the home folder.
        QVERIFY(QDir(documents).removeRecursively());
        form().destination->clear();
        QCOMPARE(opened_in(), QDir::toNativeSeparators(QDir::homePath()));
#endif
        qInfo("Documents: %s", qPrintable(documents));
    }

    // Qt's own dialog (the one the programs show where the platform has none of its own)
    // opens in the folder the handler asked for.
    void the_real_dialog_opens_where_asked_data() { add_program_rows(); }
    void the_real_dialog_opens_where_asked() {
        open_program();
#ifdef _WIN32
        QSKIP("Windows shows its own file dialogs, which a test can't read back here");
#endif
        dialogs.reset(); // the Qt dialogs from here on
        QVERIFY(test_support::show_active(root.get()));
        for (const QString& field : {QString(), shown_path(dir->filePath("plan.dxf"))}) {
            form().destination->setText(folder_field() && !field.isEmpty() ? dir->path() : field);
            QString opened = QStringLiteral("<no dialog>");
            QTimer::singleShot(100, [&] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    opened = QDir::toNativeSeparators(dialog->directory().absolutePath());
                    dialog->reject();
                }
            });
            form().btn_browse->click();
            QCOMPARE(opened, field.isEmpty() ? documents : shown_path(dir->path()));
        }
    }

    // A name without a folder (for Splitmask a folder name) is taken in Documents, whatever
    // the program's working folder, and the box names the absolute folder.
    void a_name_without_a_folder_lands_in_documents_data() { add_program_rows(); }
    void a_name_without_a_folder_lands_in_documents() {
        open_program();
        QVERIFY(QDir::setCurrent(dir->path()));
        const QString own = QFileInfo(dir->path()).fileName(); // a name no one else uses
        const QString typed = folder_field() ? own : own + ".dxf";
        QString folder = documents;
        if (folder_field()) {
            QVERIFY(QDir(documents).mkdir(own));
            folder = QDir::toNativeSeparators(documents + "/" + own);
        }
        test_support::set_worked_example(form(), typed);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, program->texts->success_title,
                                         success_text(folder, typed)));
        QVERIFY(files_in_dir().isEmpty());
        const QStringList outputs = folder_field()
                                        ? program->texts->outputs
                                        : QStringList{typed} + program->texts->outputs.mid(1);
        for (const QString& name : outputs) {
            const QString path = folder + "/" + name;
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            QFile::remove(path);
        }
        if (folder_field()) {
            QVERIFY(QDir(documents).rmdir(own));
        }
    }

    // A folder given with "." and "..", or (on Windows) by a drive prefix alone, is named in
    // the box as the absolute, normal folder the files went to.
    void boxes_name_the_absolute_normal_folder_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<QString>("typed_folder"); // relative to the test's folder
        for (int p = 0; p < int(std::size(programs)); ++p) {
            QTest::addRow("%s: ..", programs[p].texts->name) << p << "nosub/..";
            QTest::addRow("%s: .", programs[p].texts->name) << p << "./nosub/.";
        }
    }
    void boxes_name_the_absolute_normal_folder() {
        open_program();
        QFETCH(QString, typed_folder);
        QVERIFY(QDir(dir->path()).mkdir("nosub")); // POSIX goes through it; Windows by the text
        const QString typed = shown_path(dir->path() + "/" + typed_folder);
        const QString landed = shown_path(QDir::cleanPath(dir->path() + "/" + typed_folder));
        const QString file = "plan.dxf";
        test_support::set_worked_example(form(),
                                         folder_field() ? typed : typed + QDir::separator() + file);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, program->texts->success_title,
                                         success_text(landed, file)));
        const QString first = folder_field() ? program->texts->outputs[0] : file;
        QVERIFY(QFileInfo(landed + "/" + first).isFile());
    }

#ifdef _WIN32
    // "C:plan.dxf" where Documents is on drive C: the drive's current folder is, for these
    // programs, Documents; the box names it rather than "C:".
    void a_drive_prefix_alone_is_taken_in_documents_data() { add_program_rows(); }
    void a_drive_prefix_alone_is_taken_in_documents() {
        open_program();
        if (folder_field()) {
            QSKIP("a folder field's drive prefix alone names Documents itself: covered by the "
                  "path rules");
        }
        const QString own = QFileInfo(dir->path()).fileName() + ".dxf";
        test_support::set_worked_example(form(), documents.left(2) + own);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, program->texts->success_title,
                                         success_text(documents, own)));
        QVERIFY(QFile::remove(documents + "/" + own));
        QFile::remove(documents + "/4corners.txt");
    }
#endif

#ifdef _WIN32
    // A folder typed by its short (8.3) name is named by its long one, as Explorer names it.
    void boxes_name_folders_by_their_long_names_data() { add_program_rows(); }
    void boxes_name_folders_by_their_long_names() {
        open_program();
        const QString long_folder = shown_path(dir->filePath("Kartenblaetter tools"));
        QVERIFY(QDir().mkdir(long_folder));
        const std::wstring long_name = long_folder.toStdWString();
        std::wstring short_name(long_name.size() + MAX_PATH, L'\0');
        const DWORD length = GetShortPathNameW(long_name.c_str(), short_name.data(),
                                               static_cast<DWORD>(short_name.size()));
        short_name.resize(length);
        const QString typed = QString::fromStdWString(short_name);
        if (length == 0 || typed == long_folder) {
            QSKIP("no short names on this file system");
        }
        const QString file = "plan.dxf";
        test_support::set_worked_example(form(), folder_field() ? typed : typed + "\\" + file);
        form().btn_generate->click();
        QCOMPARE(dialogs->boxes, one_box(box_kind::information, program->texts->success_title,
                                         success_text(long_folder, file)));
        qInfo("%s named %s", qPrintable(typed), qPrintable(long_folder));
    }
#endif
};

QTEST_MAIN(user_folders_test)
#include "test_user_folders.moc"
