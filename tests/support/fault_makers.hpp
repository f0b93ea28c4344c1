// Real faults under a save, made on Linux: an immutable file or folder, a full file system,
// a file-size limit, a named pipe nobody reads, a device, a socket. Each maker says whether
// it could make its fault here; undoing it is the caller's (or the guard's) part.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace test_support {

// chattr +i (or -i): an immutable folder takes no new entries, an immutable file no writes.
// Needs root and a file system that has the flag.
bool set_immutable(const QString& path, bool on);

// Mounts a tmpfs of `size` (mount's form, "256k") over `dir`; needs root.
bool mount_tmpfs(const QString& dir, const char* size);
void unmount(const QString& dir);

// Fills the file system of `dir` (with the file .filler) up to its last page, then frees
// `free_pages` pages again.
bool fill_up(const QString& dir, int free_pages);

// A character device like /dev/full (writes fail with ENOSPC) at `path`, so that a program
// that replaced it couldn't harm the real one; needs root.
bool make_full_device(const QString& path);

// A listening Unix socket bound to `path`; the descriptor, or -1.
int bind_socket(const QString& path);

// RLIMIT_FSIZE lowered to `bytes` until lift() or the end of the guard's life, with SIGXFSZ
// ignored so that a write past it fails with EFBIG instead of ending the process.
class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes);
    ~file_size_limit();
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    bool in_force() const { return in_force_; }
    // The limit and the signal's handler as they were; false when the limit can't be restored.
    bool lift();

  private:
    rlimit before_{};
    void (*previous_handler_)(int) = SIG_DFL;
    bool in_force_ = false;
};

// Opens the read end of a named pipe when the program still waits on it after a few
// seconds, so that a program that opens the pipe blocking fails the test instead of hanging.
class pipe_watchdog {
  public:
    explicit pipe_watchdog(const QString& fifo);
    ~pipe_watchdog();
    pipe_watchdog(const pipe_watchdog&) = delete;
    pipe_watchdog& operator=(const pipe_watchdog&) = delete;
    // Stops watching; true when the watchdog had to open the pipe.
    bool stop();

  private:
    void watch();
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reader_{-1};
    std::thread thread_;
};

} // namespace test_support
