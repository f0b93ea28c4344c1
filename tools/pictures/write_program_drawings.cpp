// Writes the drawings of the three sheet programs into a folder by running each program's
// own generate_dxf on its window with its default fields, the dialogs answered by the test
// seam. The files are exactly what a user gets from the button; make_pictures renders them.
//
//   write_program_drawings FOLDER
#include "Splitmask/splitmask_window.hpp"
#include "framewright/framewright_window.hpp"
#include "rectwright/rectwright_window.hpp"

#include "tests/support/scripted_dialogs.hpp"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <iostream>
#include <memory>

namespace {

// Builds a window, puts `destination` in its destination field, presses Generate and
// reports whether the program said "Success".
bool generate(const char* program, QWidget* (*build_window)(), suite::sheet_form& window,
              void (*generate_dxf)(), const QString& destination) {
    test_support::scripted_dialogs dialogs;
    // The window only has to live while its handler runs.
    [[maybe_unused]] const std::unique_ptr<QWidget> root(build_window());
    window.destination->setText(destination);
    generate_dxf();
    const bool success =
        dialogs.boxes.size() == 1 && dialogs.boxes.front().kind == suite::box_kind::information;
    if (!success) {
        std::cerr << program << " did not report success";
        for (const auto& box : dialogs.boxes) {
            std::cerr << ": " << box.title.toStdString() << ": " << box.text.toStdString();
        }
        std::cerr << '\n';
    }
    return success;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: write_program_drawings FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok =
        generate("framewright", framewright::build_window, framewright::window,
                 framewright::generate_dxf, folder.filePath(QStringLiteral("framewright.dxf")));
    ok = generate("Splitmask", splitmask::build_window, splitmask::window, splitmask::generate_dxf,
                  folder.path()) &&
         ok;
    ok = generate("rectwright", rectwright::build_window, rectwright::window,
                  rectwright::generate_dxf, folder.filePath(QStringLiteral("rectwright.dxf"))) &&
         ok;
    return ok ? 0 : 1;
}
