// Saves under real faults, driven through the real windows of all four programs: a file-size
// limit, a full tmpfs, a named pipe, a device, a socket, a folder that takes no new entries,
// an unwritable file, a NUL in the path, a symbolic link. For each: the box shown and the
// bytes on disk before and after (old bytes kept, or the complete new bytes).
#include "Splitmask/splitmask_window.hpp"
#include "framewright/framewright_window.hpp"
#include "pointshift/pointshift_window.hpp"
#include "pointshift/startup.hpp"
#include "rectwright/rectwright_window.hpp"

#include "common/tool_shell.hpp"
#include "tests/support/scripted_dialogs.hpp"
#include "tests/support/window_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using suite::box_kind;
using test_support::read_all;
using test_support::shown_box;
using box_list = std::vector<shown_box>;

namespace {

enum class program { framewright, splitmask, rectwright, pointshift };

enum class fault {
    none,                // a plain replace (or append)
    size_limit,          // RLIMIT_FSIZE below the new content, SIGXFSZ ignored
    full_disk,           // a tmpfs with one page free (none for the log)
    fifo,                // the first output is a named pipe
    report_fifo,         // framewright's corner report is a named pipe
    device,              // the first output is a character device like /dev/full
    socket,              // the first output is a socket
    immutable_folder,    // chattr +i on the folder: no new entries, the files stay writable
    readonly_folder,     // the folder without write permission (not as root)
    in_place_size_limit, // immutable folder and a file-size limit
    unwritable_file,     // the first output can't be written (chattr +i, or mode 0444)
    nul_in_path,         // a NUL inside the destination
    symlink,             // the first output is a link to a file in another folder
    mode_kept,           // the first output has mode 0640
};

const QByteArray default_line = "Lat: 38.2, Lon: -84.87 -> X: 5174120.019, Y: 3961711.452\n";

QString system_text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString program_window_name(program p) {
    switch (p) {
    case program::framewright:
        return "framewright";
    case program::splitmask:
        return "Splitmask";
    case program::rectwright:
        return "rectwright";
    case program::pointshift:
        return "pointshift";
    }
    return {};
}

// The program's outputs in `dir`, in the order the program writes them.
QStringList output_names(program p) {
    switch (p) {
    case program::framewright:
        return {"sheet.dxf", "4corners.txt"};
    case program::splitmask:
        return {"SplitmaskLeft.dxf", "SplitmaskRight.dxf"};
    case program::rectwright:
        return {"frame.dxf"};
    case program::pointshift:
        return {"output.txt"};
    }
    return {};
}

QWidget* build(program p) {
    switch (p) {
    case program::framewright:
        return framewright::build_window();
    case program::splitmask:
        return splitmask::build_window();
    case program::rectwright:
        return rectwright::build_window();
    case program::pointshift:
        pointshift::saved_output_path.reset();
        return pointshift::build_window();
    }
    return nullptr;
}

const suite::sheet_form& form_of(program p) {
    switch (p) {
    case program::framewright:
        return framewright::window;
    case program::splitmask:
        return splitmask::window;
    default:
        return rectwright::window;
    }
}

// Sets the destination (the first output's path, or its folder) and presses the button.
void run(program p, test_support::scripted_dialogs* dialogs, const QString& destination) {
    if (p == program::pointshift) {
        if (dialogs != nullptr) {
            dialogs->save_answers = {destination};
        }
        pointshift::btn_convert->click();
        return;
    }
    test_support::set_worked_example(form_of(p), destination);
    form_of(p).btn_generate->click();
}

QString destination_for(program p, const QString& dir, const QString& first_output) {
    return p == program::splitmask ? dir : first_output;
}

QString error_prefix(program p) {
    return p == program::pointshift ? QStringLiteral("Transformation failed: ")
                                    : QStringLiteral("An error occurred: ");
}

shown_box success_box(program p, const QString& dir, const QString& first_output) {
    switch (p) {
    case program::framewright:
        return {box_kind::information, "Success", "Geometry-only DXF saved to: " + dir};
    case program::splitmask:
        return {box_kind::information, "Success", "Created 2 DXF files in:\n" + dir};
    case program::rectwright:
        return {box_kind::information, "Success", "Created DXF at:\n" + first_output};
    case program::pointshift:
        return {box_kind::information, "Saved", "Coordinates appended to:\n" + first_output};
    }
    return {};
}

shown_box error_box(program p, const QString& description, const QString& path) {
    return {box_kind::error, "Error", error_prefix(p) + description + ": '" + path + "'"};
}

// The old content of every output before the save: a short text, or (for the log) earlier
// lines. On the full tmpfs the log fills its page but for 20 bytes, so a new line is cut.
QByteArray old_bytes(program p, fault f) {
    if (p == program::pointshift) {
        if (f == fault::full_disk) {
            return QByteArray(4096 - 21, 'x') + '\n';
        }
        return "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n";
    }
    return "old bytes of an earlier output, kept when a save fails\n";
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

bool set_immutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Fills the file system of `dir` up to its last page, then frees `free_pages` pages.
bool fill_up(const QString& dir, int free_pages) {
    const QByteArray filler_path = QFile::encodeName(dir + "/.filler");
    const int fd = ::open(filler_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string page(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, page.data(), page.size());
        if (n <= 0) {
            break;
        }
        size += n;
    }
    const off_t kept = (size / 4096 - free_pages) * 4096;
    const bool done = kept >= 0 && ::ftruncate(fd, kept) == 0;
    ::close(fd);
    return done;
}

// Opens the read end of a named pipe when the program still waits on it after a few
// seconds, so that a program that opens the pipe blocking fails the test instead of hanging.
class pipe_watchdog {
  public:
    explicit pipe_watchdog(const QString& fifo)
        : path_(QFile::encodeName(fifo)), thread_([this] { watch(); }) {}
    ~pipe_watchdog() {
        stop_ = true;
        thread_.join();
        if (reader_ >= 0) {
            ::close(reader_);
        }
    }
    bool had_to_open() const { return reader_ >= 0; }
    void stop() {
        stop_ = true;
        thread_.join();
        thread_ = std::thread([] {});
    }

  private:
    void watch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!stop_) {
            reader_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        }
    }
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reader_{-1};
    std::thread thread_;
};

} // namespace

Q_DECLARE_METATYPE(program)
Q_DECLARE_METATYPE(fault)

class save_faults_test : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::scripted_dialogs> dialogs;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<QTemporaryDir> base;
    QString dir;
    bool mounted = false;
    int socket_fd = -1;

    // The complete new bytes of each output, from a run into a fresh folder.
    QList<QByteArray> reference_bytes(program p, fault f) {
        QTemporaryDir ref(QDir::currentPath() + "/reference-XXXXXX");
        const QStringList names = output_names(p);
        QList<QByteArray> bytes;
        if (p == program::pointshift) {
            return {old_bytes(p, f) + default_line};
        }
        const QString first = ref.filePath(names[0]);
        run(p, dialogs.get(), destination_for(p, ref.path(), first));
        for (const QString& name : names) {
            bytes.append(read_all(ref.filePath(name)));
        }
        dialogs->boxes.clear();
        return bytes;
    }

  private slots:
    void initTestCase() {
        std::ostringstream diagnostics;
        QVERIFY2(pointshift::create_transformer(diagnostics, pointshift::proj_search_paths()),
                 diagnostics.str().c_str());
        std::signal(SIGPIPE, SIG_IGN);
    }

    void init() {
        // On the real disk below the build folder: a tmpfs may not take chattr.
        base = std::make_unique<QTemporaryDir>(QDir::currentPath() + "/save-faults-XXXXXX");
        QVERIFY(base->isValid());
        dir = base->filePath("d");
        QVERIFY(QDir().mkdir(dir));
    }

    void cleanup() {
        root.reset();
        dialogs.reset();
        set_immutable(dir, false);
        for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
            set_immutable(dir + "/" + name, false);
        }
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (mounted) {
            ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
            mounted = false;
        }
        if (socket_fd >= 0) {
            ::close(socket_fd);
            socket_fd = -1;
        }
        base.reset();
    }

    void a_save_keeps_old_bytes_or_writes_new_ones_data() {
        QTest::addColumn<program>("p");
        QTest::addColumn<fault>("f");
        const std::pair<fault, const char*> faults[] = {
            {fault::none, "plain replace"},
            {fault::size_limit, "file-size limit"},
            {fault::full_disk, "full disk"},
            {fault::fifo, "named pipe"},
            {fault::report_fifo, "report is a named pipe"},
            {fault::device, "device"},
            {fault::socket, "socket"},
            {fault::immutable_folder, "folder takes no new entries"},
            {fault::readonly_folder, "folder without write permission"},
            {fault::in_place_size_limit, "in place, file-size limit"},
            {fault::unwritable_file, "unwritable file"},
            {fault::nul_in_path, "NUL in the path"},
            {fault::symlink, "symbolic link"},
            {fault::mode_kept, "mode kept"},
        };
        for (program p :
             {program::framewright, program::splitmask, program::rectwright, program::pointshift}) {
            for (const auto& [f, name] : faults) {
                if (f == fault::report_fifo && p != program::framewright) {
                    continue;
                }
                const bool no_new_entry = f == fault::immutable_folder ||
                                          f == fault::readonly_folder ||
                                          f == fault::in_place_size_limit;
                if (no_new_entry && p == program::pointshift) {
                    continue; // appending to an existing log needs no new entry
                }
                QTest::addRow("%s: %s", qPrintable(program_window_name(p)), name) << p << f;
            }
        }
    }

    void a_save_keeps_old_bytes_or_writes_new_ones() {
        QFETCH(program, p);
        QFETCH(fault, f);
        dialogs = std::make_unique<test_support::scripted_dialogs>();
        root.reset(build(p));
        const QList<QByteArray> fresh = reference_bytes(p, f);

        if (f == fault::full_disk) {
            if (::getuid() != 0) {
                QSKIP("mounting a tmpfs needs root");
            }
            if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=256k") !=
                0) {
                QSKIP(qPrintable("no tmpfs: " + system_text(errno)));
            }
            mounted = true;
        }

        const QStringList names = output_names(p);
        QStringList paths;
        for (const QString& name : names) {
            paths.append(dir + "/" + name);
        }
        const QByteArray old = old_bytes(p, f);
        for (const QString& path : paths) {
            write_file(path, old);
        }
        QStringList expected_entries = names;
        QString first = paths[0];      // the path the program is given
        QString written_to = paths[0]; // where the first output's bytes land
        QString faulted = paths[0];    // the path a failure names
        bool special = false;          // the faulted output isn't a regular file
        QString description;           // empty: the save succeeds
        std::optional<shown_box> box;  // when not the error box or the success box
        std::unique_ptr<pipe_watchdog> watchdog;
        rlim_t limit = RLIM_INFINITY;

        switch (f) {
        case fault::none:
            break;
        case fault::size_limit:
        case fault::in_place_size_limit:
            limit = p == program::pointshift ? old.size() + 20 : 1024;
            description = system_text(EFBIG);
            if (p != program::pointshift) {
                QVERIFY(fresh[0].size() > 1024); // the new drawing crosses the limit
            }
            break;
        case fault::full_disk:
            // One page free where the new content needs more (the save then fails after its
            // first page), none where it fits into one; none for the log, whose last page has
            // room for part of a line.
            QVERIFY(fill_up(dir, p != program::pointshift && fresh[0].size() > 4096 ? 1 : 0));
            expected_entries.append(".filler");
            description = system_text(ENOSPC);
            break;
        case fault::fifo:
        case fault::report_fifo: {
            faulted = f == fault::fifo ? paths[0] : paths[1];
            QFile::remove(faulted);
            QCOMPARE(::mkfifo(QFile::encodeName(faulted).constData(), 0644), 0);
            watchdog = std::make_unique<pipe_watchdog>(faulted);
            special = true;
            description = QStringLiteral("Not a regular file");
            break;
        }
        case fault::device:
            QFile::remove(faulted);
            // A device like /dev/full (writes fail with ENOSPC), made in the test folder so
            // that a program that replaces it can't harm the real one.
            if (::mknod(QFile::encodeName(faulted).constData(), S_IFCHR | 0666, ::makedev(1, 7)) !=
                0) {
                if (::getuid() == 0 || (p != program::rectwright && p != program::pointshift)) {
                    QSKIP(qPrintable("no device node: " + system_text(errno)));
                }
                // Not root: the real /dev/full can't be replaced by this user.
                expected_entries.removeAll(names[0]);
                first = written_to = faulted = QStringLiteral("/dev/full");
            }
            special = true;
            description = QStringLiteral("Not a regular file");
            break;
        case fault::socket: {
            QFile::remove(faulted);
            socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray encoded = QFile::encodeName(faulted);
            QVERIFY(encoded.size() < static_cast<qsizetype>(sizeof(address.sun_path)));
            std::memcpy(address.sun_path, encoded.constData(), encoded.size());
            QCOMPARE(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            special = true;
            description = QStringLiteral("Not a regular file");
            break;
        }
        case fault::immutable_folder:
            if (!set_immutable(dir, true)) {
                QSKIP(qPrintable("chattr +i not available here: " + system_text(errno)));
            }
            break;
        case fault::readonly_folder:
            if (::getuid() == 0) {
                QSKIP("root writes into any folder");
            }
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case fault::unwritable_file:
            if (::getuid() == 0) {
                if (!set_immutable(faulted, true)) {
                    QSKIP(qPrintable("chattr +i not available here: " + system_text(errno)));
                }
                description = system_text(EPERM);
            } else {
                QVERIFY(QFile::setPermissions(faulted, QFile::ReadOwner));
                description = system_text(EACCES);
            }
            break;
        case fault::nul_in_path:
            first = faulted = dir + "/a" + QChar(0) + "b" + QFileInfo(names[0]).fileName();
            description = QStringLiteral("Invalid character in the path");
            if (p == program::splitmask) {
                // The folder check comes first: a path that can't be examined doesn't exist.
                first = dir + QChar(0) + "x";
                box = {box_kind::warning, "Warning", "Please select a valid output directory."};
            }
            break;
        case fault::symlink: {
            QVERIFY(QDir(dir).mkdir("real"));
            written_to = dir + "/real/" + names[0];
            QVERIFY(QFile::rename(paths[0], written_to));
            QVERIFY(QFile::link(written_to, paths[0]));
            expected_entries.append("real");
            break;
        }
        case fault::mode_kept:
            QVERIFY(QFile::setPermissions(paths[0],
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
            break;
        }
        if (f == fault::in_place_size_limit) {
            if (!set_immutable(dir, true)) {
                QSKIP(qPrintable("chattr +i not available here: " + system_text(errno)));
            }
        }

        const QString destination =
            p == program::splitmask ? (f == fault::nul_in_path ? first : dir) : first;
        const QString shown_dir = p == program::splitmask ? destination : dir;
        if (limit != RLIM_INFINITY) {
            rlimit before{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
            rlimit lowered = before;
            lowered.rlim_cur = limit;
            const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
            run(p, dialogs.get(), destination);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &before), 0);
            std::signal(SIGXFSZ, previous_handler);
        } else {
            run(p, dialogs.get(), destination);
        }
        if (watchdog) {
            watchdog->stop();
            QVERIFY2(!watchdog->had_to_open(), "the program blocked opening the named pipe");
        }
        set_immutable(dir, false);
        set_immutable(faulted, false);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The bytes: new ones after a success; after a failure the old ones, except that
        // framewright's drawing stays when only its report failed.
        const bool succeeded = description.isEmpty() && !box;
        for (int i = 0; i < paths.size(); ++i) {
            const QString path = i == 0 ? written_to : paths[i];
            const bool is_faulted = path == faulted;
            if (special && is_faulted) {
                struct stat info {};
                QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
                QVERIFY2(!S_ISREG(info.st_mode), "the special file was replaced");
                continue;
            }
            const bool expect_new = succeeded || (f == fault::report_fifo && i == 0);
            QCOMPARE(read_all(path), expect_new ? fresh[i] : old);
        }
        // The box (after the bytes, the worse fault when both are wrong).
        if (box) {
            QCOMPARE(dialogs->boxes, box_list{*box});
        } else if (description.isEmpty()) {
            QCOMPARE(dialogs->boxes, box_list{success_box(p, shown_dir, first)});
        } else {
            QCOMPARE(dialogs->boxes, box_list{error_box(p, description, faulted)});
        }

        for (const shown_box& shown : dialogs->boxes) {
            QCOMPARE(shown.parent, root.get());
        }

        if (f == fault::symlink) {
            QVERIFY(QFileInfo(paths[0]).isSymLink());
        }
        if (f == fault::mode_kept) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(paths[0]).constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t{0640});
        }
        // Nothing left beside the outputs: no temporary file, no file named before the NUL.
        expected_entries.sort();
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                         QDir::System,
                                     QDir::Name),
                 expected_entries);
    }
};

QTEST_MAIN(save_faults_test)
#include "test_save_faults.moc"
