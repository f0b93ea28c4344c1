/*
 * Hands the program's names and its window builder to the shared runner, whose result becomes the
 * exit code.
 */
#include "Splitmask/splitmask_window.hpp"

#include "common/shell/program_main.hpp"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, QStringLiteral("Splitmask"), QStringLiteral(SUITE_APP_ID),
                              splitmask::build_window);
}
