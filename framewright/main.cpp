#include "common/program_identity.hpp"
#include "common/running_mark.hpp"
#include "framewright/framewright_window.hpp"

#include <QApplication>
#include <QWidget>

#include <memory>

int main(int argc, char** argv) {
    suite::hold_running_mark();
    QApplication app(argc, argv);
    suite::identify_program(QStringLiteral("framewright"));
    const std::unique_ptr<QWidget> root(framewright::build_window());
    root->show();
    return QApplication::exec();
}
