#include "common/shell/program_main.hpp"

#include "common/shell/program_identity.hpp"
#include "common/shell/running_mark.hpp"

#include <QApplication>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace suite {

int run_program(int argc, char** argv, const QString& program, const QString& app_id,
                QWidget* (*build_window)(), bool (*prepare)()) {
#ifdef SIGXFSZ
    // A write past a file-size limit then fails with EFBIG, which the save layer reports and
    // undoes, instead of ending the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    hold_running_mark();
    QApplication app(argc, argv);
    identify_program(program, app_id);
    if (prepare != nullptr && !prepare()) {
        return EXIT_FAILURE;
    }
    const std::unique_ptr<QWidget> root(build_window());
    root->show();
    return QApplication::exec();
}

} // namespace suite
