// Launches a program and waits until the X server maps its top-level window: prints the time
// from just before the launch to the MapNotify event, in microseconds, then ends the program.
// Observing the map from outside leaves the measured program exactly as it ships.
//
//   startup_probe PROGRAM [ARGS...]
//
// The display is $DISPLAY, normally an Xvfb server with no window manager, so the program's
// own window is a direct child of the root window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// _NET_WM_PID of `window`, or 0 when it has none.
long window_pid(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None) {
        return 0;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

void print_micros(long long micros) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, micros).ptr;
    *end = '\0';
    std::puts(text);
}

int ignore_errors(Display*, XErrorEvent*) {
    return 0; // a window may be gone before its property is read
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: startup_probe PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("startup_probe: cannot open the X display\n", stderr);
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    if (child < 0) {
        std::perror("startup_probe: fork");
        return 2;
    }

    int status = 0;
    const auto deadline = start + std::chrono::seconds(60);
    for (;;) {
        if (XPending(display) == 0) {
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "startup_probe: %s ended before showing a window\n", argv[1]);
                return 1;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "startup_probe: %s showed no window in time\n", argv[1]);
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return 1;
            }
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect) {
            continue;
        }
        const auto mapped = std::chrono::steady_clock::now();
        const long pid = window_pid(display, event.xmap.window);
        if (pid != 0 && pid != child) {
            continue; // another client's window
        }
        print_micros(std::chrono::duration_cast<std::chrono::microseconds>(mapped - start).count());
        break;
    }
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return 0;
}
