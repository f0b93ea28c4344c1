/*
 * Passes the window builder to the shared run_program and returns its result as exit status.
 */
#include "rectwright/rectwright_window.hpp"

#include "common/shell/program_main.hpp"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, QStringLiteral("rectwright"),
                              QStringLiteral(SUITE_APP_ID), rectwright::build_window);
}
