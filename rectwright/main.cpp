#include "common/program_identity.hpp"
#include "rectwright/rectwright_window.hpp"

#include <QApplication>
#include <QWidget>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    suite::identify_program(QStringLiteral("rectwright"));
    const std::unique_ptr<QWidget> root(rectwright::build_window());
    root->show();
    return QApplication::exec();
}
