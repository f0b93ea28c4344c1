#include "common/program_identity.hpp"
#include "common/running_mark.hpp"
#include "pointshift/pointshift_window.hpp"
#include "pointshift/proj_data.hpp"
#include "pointshift/startup.hpp"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    suite::hold_running_mark();
    QApplication app(argc, argv);
    suite::identify_program(QStringLiteral("pointshift"));
    if (!pointshift::create_transformer(std::cerr, pointshift::proj_search_paths())) {
        return EXIT_FAILURE;
    }
    const std::unique_ptr<QWidget> root(pointshift::build_window());
    root->show();
    return QApplication::exec();
}
