// The smallest Qt window program: one label in a top-level widget. The start-up baseline
// that the four programs are measured against.
//
// Built with WITH_PROJ_TRANSFORMATION it first creates pointshift's transformation, as
// pointshift does before its window: the baseline plus PROJ's whole share of the start
// (loading the library and its dependencies beside Qt's, then creating the transformation).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#ifdef WITH_PROJ_TRANSFORMATION
#include <proj.h>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef WITH_PROJ_TRANSFORMATION
    PJ* crs_to_crs = proj_create_crs_to_crs(nullptr, "EPSG:4326", "EPSG:3089", nullptr);
    const PJ* transformer =
        crs_to_crs ? proj_normalize_for_visualization(nullptr, crs_to_crs) : nullptr;
    if (transformer == nullptr) {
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
