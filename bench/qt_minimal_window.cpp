// The smallest Qt window program: one label in a top-level widget. The start-up baseline
// that the four programs are measured against.
//
// Built with WITH_PROJ_TRANSFORMATION it first creates pointshift's own transformation, as
// pointshift does before its window: the baseline plus PROJ's whole share of the start
// (loading the library and its dependencies beside Qt's, then creating the transformation).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#ifdef WITH_PROJ_TRANSFORMATION
#include "pointshift/coordinate_transformation.hpp"

#include <memory>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef WITH_PROJ_TRANSFORMATION
    // Kept for the run, as pointshift keeps its transformer.
    std::unique_ptr<pointshift::coordinate_transformation> transformer;
    try {
        transformer = std::make_unique<pointshift::coordinate_transformation>();
    } catch (const pointshift::transformation_error&) {
        return 1;
    }
#endif
    QWidget root;
    root.setWindowTitle(QStringLiteral("Qt minimal window"));
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &root));
    root.show();
    return QApplication::exec();
}
