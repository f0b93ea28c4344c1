/*
 * Hands the window builder to the shared run_program, whose result becomes the exit status.
 */
#include "framewright/framewright_window.hpp"

#include "common/shell/program_main.hpp"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, QStringLiteral("framewright"),
                              QStringLiteral(SUITE_APP_ID), framewright::build_window);
}
