// Saves of the programs with several outputs while a system call on the output folder fails
// for real: strace attaches to this test process and, for calls on the folder only (-P),
// makes the folder's sync fail with EIO or its first examination fail with EINTR. What the
// user then sees must be true of every output: a box that names an output still holding its
// old bytes, or no such output at all.
#include "Splitmask/splitmask_window.hpp"
#include "framewright/framewright_window.hpp"

#include "common/shell/dialogs.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/window_fixture.hpp"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

using suite::box_kind;
using test_support::read_all;
using test_support::shown_box;
using box_list = std::vector<shown_box>;

namespace {

struct program_case {
    const test_support::program_texts* texts;
    QWidget* (*build_window)();
    const suite::sheet_form* form;
    bool folder_destination; // the program is given the folder, not the first output
};

const program_case programs[] = {
    {&test_support::framewright_texts, framewright::build_window, &framewright::window, false},
    {&test_support::splitmask_texts, splitmask::build_window, &splitmask::window, true},
};

// strace attached to this process for as long as it lives, injecting `fault` into the calls
// on `folder` alone.
class injected_fault {
  public:
    injected_fault(const QString& folder, const QString& fault) {
        tracer_.setProcessChannelMode(QProcess::SeparateChannels);
        tracer_.start(QStringLiteral("strace"),
                      {"-f", "-o", "/dev/null", "-P", folder, "-e", "inject=" + fault, "-p",
                       QString::number(::getpid())});
        // strace says on its error stream when it has attached.
        tracer_.setReadChannel(QProcess::StandardError);
        while (tracer_.waitForReadyRead(5000)) {
            said_ += tracer_.readAllStandardError();
            if (said_.contains("attached")) {
                attached_ = true;
                break;
            }
        }
    }
    ~injected_fault() {
        tracer_.terminate(); // strace detaches on SIGTERM
        tracer_.waitForFinished(5000);
    }
    injected_fault(const injected_fault&) = delete;
    injected_fault& operator=(const injected_fault&) = delete;
    bool attached() const { return attached_; }
    QString said() const { return QString::fromLocal8Bit(said_); }

  private:
    QProcess tracer_;
    QByteArray said_;
    bool attached_ = false;
};

} // namespace

class traced_saves_test : public QObject, public test_support::window_fixture {
    Q_OBJECT

    void run(const program_case& program, const QString& folder) {
        test_support::set_worked_example(
            *program.form,
            program.folder_destination ? folder : folder + "/" + program.texts->outputs[0]);
        program.form->btn_generate->click();
    }

    // The complete new bytes of each output, from a save into a fresh folder.
    QList<QByteArray> fresh_bytes(const program_case& program) {
        const QString fresh = dir->filePath("fresh");
        QDir().mkdir(fresh);
        run(program, fresh);
        QList<QByteArray> bytes;
        for (const QString& name : program.texts->outputs) {
            bytes.append(read_all(fresh + "/" + name));
        }
        dialogs->boxes.clear();
        return bytes;
    }

    // Why the faults can't be made here, or nothing.
    static QString cant_trace() {
        if (::getuid() != 0) {
            return QStringLiteral("attaching strace to this process needs root");
        }
        if (QStandardPaths::findExecutable("strace").isEmpty()) {
            return QStringLiteral("strace is not installed");
        }
        return {};
    }

    // The program saves into a folder of old outputs while `fault` strikes calls on it; the
    // folder, and each output's complete new bytes.
    std::pair<QString, QList<QByteArray>> save_under(const program_case& program,
                                                     const QString& fault) {
        start(program.build_window);
        const QList<QByteArray> fresh = fresh_bytes(program);
        const QString folder = dir->filePath("d");
        QDir().mkdir(folder);
        for (const QString& name : program.texts->outputs) {
            test_support::write_all(folder + "/" + name, "old bytes\n");
        }
        const injected_fault tracer(folder, fault);
        if (!tracer.attached()) {
            QTest::qFail(qPrintable("strace did not attach: " + tracer.said()), __FILE__, __LINE__);
            return {};
        }
        run(program, folder);
        return {folder, fresh};
    }

    static void add_programs() {
        QTest::addColumn<int>("program_index");
        for (int p = 0; p < int(std::size(programs)); ++p) {
            QTest::addRow("%s", programs[p].texts->name) << p;
        }
    }

  private slots:
    void cleanup() { stop(); }

    // The first output is in place but its folder can't be synced: the program still writes
    // the others, and the box says the first is not yet safe on disk, naming no output that
    // holds old bytes.
    void an_unsynced_folder_leaves_no_stale_output_data() { add_programs(); }
    void an_unsynced_folder_leaves_no_stale_output() {
        QFETCH(int, program_index);
        const program_case& program = programs[program_index];
        if (const QString why = cant_trace(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        const auto [folder, fresh] = save_under(program, "fsync:error=EIO");
        if (QTest::currentTestFailed()) {
            return;
        }
        for (int i = 0; i < program.texts->outputs.size(); ++i) {
            QCOMPARE(read_all(folder + "/" + program.texts->outputs[i]), fresh[i]);
        }
        const QString first = test_support::joined(folder, program.texts->outputs[0]);
        QCOMPARE(dialogs->boxes, (box_list{{box_kind::error, "Error",
                                            program.texts->error_prefix +
                                                "Input/output error (the new bytes are in place "
                                                "but not yet safe on disk): '" +
                                                first + "'"}}));
    }

    // Splitmask's check that the folder exists is retried when a signal interrupts it.
    void an_interrupted_folder_check_is_retried() {
        const program_case& program = programs[1];
        if (const QString why = cant_trace(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        const auto [folder, fresh] = save_under(program, "%stat,statx,access:error=EINTR:when=1");
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(dialogs->boxes,
                 (box_list{{box_kind::information, program.texts->success_title,
                            program.texts->success_text + test_support::shown_path(folder)}}));
        for (int i = 0; i < program.texts->outputs.size(); ++i) {
            QCOMPARE(read_all(folder + "/" + program.texts->outputs[i]), fresh[i]);
        }
    }
};

QTEST_MAIN(traced_saves_test)
#include "test_traced_saves.moc"
