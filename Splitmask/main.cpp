#include "Splitmask/splitmask_window.hpp"

#include <QApplication>
#include <QWidget>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> root(splitmask::build_window());
    root->show();
    return QApplication::exec();
}
