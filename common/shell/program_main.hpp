// The start every program of the suite shares, from main() to its event loop.
#pragma once

#include <QString>

class QWidget;

namespace suite {

// Holds the running mark, makes the application and identifies it as `program` with its
// `app_id` (identify_program; each program's main gives SUITE_APP_ID, which the build
// defines for it), runs `prepare` where given (its false ends the program with
// EXIT_FAILURE before any window), then shows the window `build_window` makes and runs the
// event loop; returns the exit status.
int run_program(int argc, char** argv, const QString& program, const QString& app_id,
                QWidget* (*build_window)(), bool (*prepare)() = nullptr);

} // namespace suite
