/*
 * Makes faults with real system calls on inode flags, mounts, device nodes, sockets and resource
 * limits, and with a thread that watches a pipe. The free functions leave what they made in place,
 * so the caller pairs mount_tmpfs with unmount and set_immutable on with off. The two classes undo
 * their own work: file_size_limit puts back the limit and the handler, pipe_watchdog joins its
 * thread and closes the read end.
 */
#include "tests/support/fault_makers.hpp"

#include <QFile>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_support {

bool set_immutable(const QString& path, bool on) {
    // O_NONBLOCK keeps the open from waiting when the path is a named pipe without a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    // The flags are read first so that the file's other flags survive the change.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool mount_tmpfs(const QString& dir, const char* size) {
    const std::string options = std::string("size=") + size;
    return ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.c_str()) == 0;
}

void unmount(const QString& dir) {
    ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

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
    // Whole pages only: 262144 bytes written are 64 pages, so with free_pages 2 the filler is cut
    // to 62 * 4096 = 253952. Asking for more pages than were written makes this negative and the
    // result false.
    const off_t kept = (size / 4096 - free_pages) * 4096;
    const bool done = kept >= 0 && ::ftruncate(fd, kept) == 0;
    ::close(fd);
    return done;
}

bool make_full_device(const QString& path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
}

int bind_socket(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // The path must be shorter than sun_path, so that a zero byte from the initialisation still
    // ends it.
    if (encoded.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return -1;
    }
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

file_size_limit::file_size_limit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) {
        return;
    }
    // Only the soft limit is lowered; the hard limit stays, so lift() can raise it again without
    // privileges.
    rlimit lowered = before_;
    lowered.rlim_cur = bytes;
    // Ignored before the limit drops, so that no write can meet the limit while the signal still
    // ends the process.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    in_force_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    if (!in_force_) {
        std::signal(SIGXFSZ, previous_handler_);
    }
}

file_size_limit::~file_size_limit() {
    lift();
}

bool file_size_limit::lift() {
    if (!in_force_) {
        return true;
    }
    // Cleared first, so the destructor does nothing after an explicit lift().
    in_force_ = false;
    const bool restored = ::setrlimit(RLIMIT_FSIZE, &before_) == 0;
    std::signal(SIGXFSZ, previous_handler_);
    return restored;
}

// thread_ is declared last, so the path and both atomics are ready before watch() runs.
pipe_watchdog::pipe_watchdog(const QString& fifo)
    : path_(QFile::encodeName(fifo)), thread_([this] { watch(); }) {}

pipe_watchdog::~pipe_watchdog() {
    stop();
    if (reader_ >= 0) {
        ::close(reader_);
    }
}

bool pipe_watchdog::stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    return reader_ >= 0;
}

void pipe_watchdog::watch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!stop_) {
        // Opening the read end releases a writer blocked in open(). The descriptor stays open
        // until the destructor, so the writer keeps a reader.
        reader_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
    }
}

} // namespace test_support
