// Saves under real faults, driven through the real windows of all four programs: a file-size
// limit, a full tmpfs, a named pipe, a device, a socket, a folder that takes no new entries,
// an unwritable file, a NUL in the path, a symbolic link. One table of programs, one of
// faults; each fault row makes its fault for real and says what the save must leave: the
// complete new bytes and the success box, or the old bytes and the error box naming the
// failure. The bytes on disk are checked before the box, the worse fault when both are wrong.
#include "Splitmask/splitmask_window.hpp"
#include "framewright/framewright_window.hpp"
#include "pointshift/pointshift_window.hpp"
#include "pointshift/proj_data.hpp"
#include "pointshift/startup.hpp"
#include "rectwright/rectwright_window.hpp"

#include "common/shell/dialogs.hpp"
#include "tests/support/fault_makers.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/window_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using suite::box_kind;
using test_support::read_all;
using test_support::shown_box;
using box_list = std::vector<shown_box>;

namespace {

QString system_text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

struct program_case {
    const test_support::program_texts* texts;
    QWidget* (*build_window)();
    const suite::sheet_form* form; // nullptr: pointshift, whose log comes from its dialog
    bool folder_destination;       // the program is given the folder, not the first output
    bool replaces;                 // false: appends to an existing file, needing no new entry
};

QWidget* new_pointshift_run() {
    pointshift::saved_output_path.reset();
    return pointshift::build_window();
}

const program_case programs[] = {
    {&test_support::framewright_texts, framewright::build_window, &framewright::window, false,
     true},
    {&test_support::splitmask_texts, splitmask::build_window, &splitmask::window, true, true},
    {&test_support::rectwright_texts, rectwright::build_window, &rectwright::window, false, true},
    {&test_support::pointshift_texts, new_pointshift_run, nullptr, false, false},
};

shown_box success_box(const program_case& program, const QString& folder,
                      const QString& destination) {
    const bool names_folder = program.texts->outputs.size() > 1 && !program.folder_destination;
    return {box_kind::information, program.texts->success_title,
            program.texts->success_text + (names_folder ? folder : destination)};
}

enum class expect {
    saved,   // the complete new bytes and the success box
    refused, // the old bytes and the error box: prefix, description, ": 'the faulted path'"
    warned,  // nothing written and the folder warning
};

// One save under one fault: where things are, what the fault changed, what is expected.
struct fault_scene {
    const program_case& program;
    QString folder;          // where the outputs are
    QStringList paths;       // each output's path in it
    QByteArray old;          // what each output holds before the save
    QList<QByteArray> fresh; // the complete new bytes of each output
    QString destination;     // what the program is given
    QString written_to;      // where the first output's bytes land
    QString faulted;         // the path a failure names
    bool special = false;    // the faulted output isn't a regular file
    QStringList entries{};   // what the folder holds afterwards
    rlim_t size_limit = RLIM_INFINITY;
    std::unique_ptr<test_support::pipe_watchdog> watchdog{};
    int socket = -1;
    expect outcome = expect::saved;
    QString description{};
};

struct fault_row {
    const char* name;
    // Makes the fault, just before the save; an empty text, or why it can't be made here.
    QString (*make)(fault_scene&);
    expect outcome;
    QString description;         // of the failure, when refused (a maker may refine it)
    int saved_before_fault = 0;  // outputs that are complete before the fault strikes
    bool on_small_tmpfs = false; // the folder is a tmpfs of 256 KiB, made before the old bytes
    const char* only_program = nullptr;
    void (*check_after)(const fault_scene&) = nullptr;
    // The fault is a folder that takes no new entries, which only means something for a
    // program that replaces its outputs: appending to an existing log needs no new entry.
    bool needs_a_new_entry = false;
};

// A fault that should have been made and wasn't fails the row (a skip is only for what the
// machine can't offer).
QString failed_to(const char* what) {
    QTest::qFail(what, __FILE__, __LINE__);
    return {};
}

QString nothing(fault_scene&) {
    return {};
}

// A limit the new content crosses: 1 KiB for a drawing, 20 bytes past the log's old end.
QString size_limit(fault_scene& s) {
    s.size_limit = s.program.form != nullptr ? 1024 : s.old.size() + 20;
    return {};
}

// One page free where the new content needs more (the save then fails after its first page),
// none where it fits into one; none for the log, whose last page has room for part of a line.
QString full_disk(fault_scene& s) {
    const bool needs_pages = s.program.form != nullptr && s.fresh[0].size() > 4096;
    s.entries.append(".filler");
    if (!test_support::fill_up(s.folder, needs_pages ? 1 : 0)) {
        return failed_to("fill up the file system");
    }
    return {};
}

QString named_pipe_at(fault_scene& s, const QString& path) {
    s.faulted = path;
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) {
        return failed_to("make a named pipe");
    }
    s.watchdog = std::make_unique<test_support::pipe_watchdog>(path);
    s.special = true;
    return {};
}

QString named_pipe(fault_scene& s) {
    return named_pipe_at(s, s.paths[0]);
}

QString report_pipe(fault_scene& s) {
    return named_pipe_at(s, s.paths[1]);
}

QString device(fault_scene& s) {
    QFile::remove(s.faulted);
    s.special = true;
    if (test_support::make_full_device(s.faulted)) {
        return {};
    }
    const bool given_any_path =
        !s.program.folder_destination && s.program.texts->outputs.size() == 1;
    if (::getuid() == 0 || !given_any_path) {
        return "no device node: " + system_text(errno);
    }
    // Not root: the real /dev/full, which this user can't replace.
    s.entries.removeAll(s.program.texts->outputs[0]);
    s.destination = s.written_to = s.faulted = QStringLiteral("/dev/full");
    return {};
}

QString socket(fault_scene& s) {
    QFile::remove(s.faulted);
    s.socket = test_support::bind_socket(s.faulted);
    s.special = true;
    return s.socket >= 0 ? QString() : failed_to("bind a socket");
}

QString immutable_folder(fault_scene& s) {
    if (!test_support::set_immutable(s.folder, true)) {
        return "chattr +i not available here: " + system_text(errno);
    }
    return {};
}

QString readonly_folder(fault_scene& s) {
    if (::getuid() == 0) {
        return QStringLiteral("root writes into any folder");
    }
    if (!QFile::setPermissions(s.folder, QFile::ReadOwner | QFile::ExeOwner)) {
        return failed_to("take the folder's write permission");
    }
    return {};
}

QString in_place_size_limit(fault_scene& s) {
    size_limit(s);
    return immutable_folder(s);
}

// chattr +i as root (who may write any file otherwise), else a read-only mode.
QString unwritable_file(fault_scene& s) {
    if (::getuid() == 0) {
        if (!test_support::set_immutable(s.faulted, true)) {
            return "chattr +i not available here: " + system_text(errno);
        }
        s.description = system_text(EPERM);
    } else if (!QFile::setPermissions(s.faulted, QFile::ReadOwner)) {
        return failed_to("make the file read-only");
    }
    return {};
}

QString nul_in_path(fault_scene& s) {
    if (s.program.folder_destination) {
        // The folder check comes first: a path that can't be examined doesn't exist.
        s.destination = s.folder + QChar(0) + "x";
        s.outcome = expect::warned;
        return {};
    }
    s.destination = s.faulted =
        s.folder + "/a" + QChar(0) + "b" + QFileInfo(s.program.texts->outputs[0]).fileName();
    return {};
}

QString symlink(fault_scene& s) {
    s.written_to = s.folder + "/real/" + s.program.texts->outputs[0];
    if (!QDir(s.folder).mkdir("real") || !QFile::rename(s.paths[0], s.written_to) ||
        !QFile::link(s.written_to, s.paths[0])) {
        return failed_to("link the output to a file in another folder");
    }
    s.entries.append("real");
    return {};
}

void still_a_link(const fault_scene& s) {
    QVERIFY(QFileInfo(s.paths[0]).isSymLink());
}

QString mode_0640(fault_scene& s) {
    if (!QFile::setPermissions(s.paths[0],
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)) {
        return failed_to("set the mode 0640");
    }
    return {};
}

void mode_still_0640(const fault_scene& s) {
    struct stat info{};
    QCOMPARE(::stat(QFile::encodeName(s.paths[0]).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t{0640});
}

const QString not_regular = QStringLiteral("Not a regular file");

const fault_row faults[] = {
    {"plain replace", nothing, expect::saved, {}},
    {"file-size limit", size_limit, expect::refused, system_text(EFBIG)},
    {"full disk", full_disk, expect::refused, system_text(ENOSPC), 0, true},
    {"named pipe", named_pipe, expect::refused, not_regular},
    {"report is a named pipe", report_pipe, expect::refused, not_regular, 1, false, "framewright"},
    {"device", device, expect::refused, not_regular},
    {"socket", socket, expect::refused, not_regular},
    {"folder takes no new entries",
     immutable_folder,
     expect::saved,
     {},
     0,
     false,
     nullptr,
     nullptr,
     true},
    {"folder without write permission",
     readonly_folder,
     expect::saved,
     {},
     0,
     false,
     nullptr,
     nullptr,
     true},
    {"in place, file-size limit", in_place_size_limit, expect::refused, system_text(EFBIG), 0,
     false, nullptr, nullptr, true},
    {"unwritable file", unwritable_file, expect::refused, system_text(EACCES)},
    {"NUL in the path", nul_in_path, expect::refused,
     QStringLiteral("Invalid character in the path")},
    {"symbolic link", symlink, expect::saved, {}, 0, false, nullptr, still_a_link},
    {"mode kept", mode_0640, expect::saved, {}, 0, false, nullptr, mode_still_0640},
};

bool applies(const fault_row& row, const program_case& program) {
    if (row.only_program != nullptr && QString(row.only_program) != program.texts->name) {
        return false;
    }
    return program.replaces || !row.needs_a_new_entry;
}

// The old content of every output: a short text or, for the log, an earlier line. On the
// small tmpfs the log fills its page but for 20 bytes, so that a new line is cut there.
QByteArray old_bytes(const program_case& program, const fault_row& row) {
    if (program.form == nullptr) {
        if (row.on_small_tmpfs) {
            return QByteArray(4096 - 21, 'x') + '\n';
        }
        return "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n";
    }
    return "old bytes of an earlier output, kept when a save fails\n";
}

const QByteArray default_line = "Lat: 38.2, Lon: -84.87 -> X: 5174120.019, Y: 3961711.452\n";

} // namespace

class save_faults_test : public QObject, public test_support::window_fixture {
    Q_OBJECT

    std::optional<fault_scene> scene;
    bool mounted = false;

    // Sets the destination and presses the program's button.
    void run(const program_case& program, const QString& destination) {
        if (program.form == nullptr) {
            dialogs->save_answers = {destination};
            pointshift::btn_convert->click();
            return;
        }
        test_support::set_worked_example(*program.form, destination);
        program.form->btn_generate->click();
    }

    // The complete new bytes of each output, from a save into a fresh folder.
    QList<QByteArray> fresh_bytes(const program_case& program, const QByteArray& old) {
        if (program.form == nullptr) {
            return {old + default_line};
        }
        QTemporaryDir fresh(QDir::currentPath() + "/fresh-XXXXXX");
        run(program,
            program.folder_destination ? fresh.path() : fresh.filePath(program.texts->outputs[0]));
        QList<QByteArray> bytes;
        for (const QString& name : program.texts->outputs) {
            bytes.append(read_all(fresh.filePath(name)));
        }
        dialogs->boxes.clear();
        return bytes;
    }

    void undo_faults() {
        if (scene) {
            undo_scene();
        }
        if (mounted) {
            test_support::unmount(dir->filePath("d"));
            mounted = false;
        }
    }

    void undo_scene() {
        test_support::set_immutable(scene->folder, false);
        for (const QString& name : QDir(scene->folder).entryList(QDir::Files | QDir::Hidden)) {
            test_support::set_immutable(scene->folder + "/" + name, false);
        }
        QFile::setPermissions(scene->folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (scene->socket >= 0) {
            ::close(scene->socket);
        }
        scene.reset();
    }

  private slots:
    void initTestCase() {
        std::ostringstream diagnostics;
        QVERIFY2(pointshift::create_transformer(diagnostics, pointshift::proj_search_paths()),
                 diagnostics.str().c_str());
        std::signal(SIGPIPE, SIG_IGN);
    }

    void cleanup() {
        undo_faults();
        stop();
    }

    void a_save_keeps_old_bytes_or_writes_new_ones_data() {
        QTest::addColumn<int>("program_index");
        QTest::addColumn<int>("fault_index");
        for (int p = 0; p < int(std::size(programs)); ++p) {
            for (int f = 0; f < int(std::size(faults)); ++f) {
                if (applies(faults[f], programs[p])) {
                    QTest::addRow("%s: %s", programs[p].texts->name, faults[f].name) << p << f;
                }
            }
        }
    }

    void a_save_keeps_old_bytes_or_writes_new_ones() {
        QFETCH(int, program_index);
        QFETCH(int, fault_index);
        const program_case& program = programs[program_index];
        const fault_row& row = faults[fault_index];
        // On the real disk below the build folder: a tmpfs may not take chattr.
        start(program.build_window, QDir::currentPath() + "/save-faults-XXXXXX");
        QVERIFY(dir->isValid());
        const QString folder = dir->filePath("d");
        QVERIFY(QDir().mkdir(folder));
        const QByteArray old = old_bytes(program, row);
        const QList<QByteArray> fresh = fresh_bytes(program, old);

        if (row.on_small_tmpfs) {
            if (::getuid() != 0) {
                QSKIP("mounting a tmpfs needs root");
            }
            if (!test_support::mount_tmpfs(folder, "256k")) {
                QSKIP(qPrintable("no tmpfs: " + system_text(errno)));
            }
            mounted = true;
        }
        QStringList paths;
        for (const QString& name : program.texts->outputs) {
            paths.append(folder + "/" + name);
            QVERIFY(test_support::write_all(paths.back(), old));
        }
        scene.emplace(fault_scene{program, folder, paths, old, fresh,
                                  program.folder_destination ? folder : paths[0], paths[0],
                                  paths[0]});
        scene->entries = program.texts->outputs;
        scene->outcome = row.outcome;
        scene->description = row.description;

        const QString cant_make = row.make(*scene);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (!cant_make.isEmpty()) {
            QSKIP(qPrintable(cant_make));
        }
        if (scene->size_limit != RLIM_INFINITY && program.form != nullptr) {
            QVERIFY(fresh[0].size() > qsizetype(scene->size_limit)); // the drawing crosses it
        }
        {
            std::optional<test_support::file_size_limit> limit;
            if (scene->size_limit != RLIM_INFINITY) {
                limit.emplace(scene->size_limit);
                QVERIFY(limit->in_force());
            }
            run(program, scene->destination);
            if (limit) {
                QVERIFY(limit->lift());
            }
        }
        if (scene->watchdog) {
            QVERIFY2(!scene->watchdog->stop(), "the program blocked opening the named pipe");
        }
        test_support::set_immutable(folder, false);
        test_support::set_immutable(scene->faulted, false);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The bytes: the new ones after a success; after a failure the old ones, except for
        // the outputs that were complete before the fault struck.
        for (int i = 0; i < paths.size(); ++i) {
            const QString path = i == 0 ? scene->written_to : paths[i];
            if (scene->special && path == scene->faulted) {
                struct stat info{};
                QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
                QVERIFY2(!S_ISREG(info.st_mode), "the special file was replaced");
                continue;
            }
            const bool expect_new = scene->outcome == expect::saved || i < row.saved_before_fault;
            QCOMPARE(read_all(path), expect_new ? fresh[i] : old);
        }
        switch (scene->outcome) {
        case expect::saved:
            QCOMPARE(dialogs->boxes, box_list{success_box(program, folder, scene->destination)});
            break;
        case expect::refused:
            QCOMPARE(dialogs->boxes, (box_list{{box_kind::error, "Error",
                                                program.texts->error_prefix + scene->description +
                                                    ": '" + scene->faulted + "'"}}));
            break;
        case expect::warned:
            QCOMPARE(dialogs->boxes, (box_list{{box_kind::warning, "Warning",
                                                program.texts->destination_warning}}));
            break;
        }
        if (row.check_after != nullptr) {
            row.check_after(*scene);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        // Nothing left beside the outputs: no temporary file, no file named before the NUL.
        QStringList entries = scene->entries;
        entries.sort();
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                            QDir::System,
                                        QDir::Name),
                 entries);
    }
};

QTEST_MAIN(save_faults_test)
#include "test_save_faults.moc"
