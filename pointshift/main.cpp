/*
 * Gives run_program the window builder and a start step that creates the transformer; the search
 * paths are worked out when that step runs.
 */
#include "pointshift/pointshift_window.hpp"
#include "pointshift/proj_data.hpp"
#include "pointshift/startup.hpp"

#include "common/shell/program_main.hpp"

#include <iostream>

int main(int argc, char** argv) {
    return suite::run_program(
        argc, argv, QStringLiteral("pointshift"), QStringLiteral(SUITE_APP_ID),
        pointshift::build_window,
        [] { return pointshift::create_transformer(std::cerr, pointshift::proj_search_paths()); });
}
