// Writes the drawings of the three sheet programs, each into a folder of its name, by running
// each program's own generate_dxf on its window with its default fields, the boxes kept by a
// dialogs seam of its own. The files are exactly what a user gets from the button;
// make_pictures renders them.
//
//   write_program_drawings FOLDER
#include "Splitmask/splitmask_window.hpp"
#include "framewright/framewright_window.hpp"
#include "rectwright/rectwright_window.hpp"

#include "common/shell/dialogs.hpp"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

struct kept_box {
    suite::box_kind kind;
    QString title;
    QString text;
};

// Keeps the boxes a handler shows; the handlers here open no file dialog and no link.
class kept_boxes final : public suite::dialogs {
  public:
    std::vector<kept_box> boxes;

    kept_boxes() { suite::set_dialogs(this); }
    ~kept_boxes() override { suite::set_dialogs(nullptr); }
    kept_boxes(const kept_boxes&) = delete;
    kept_boxes& operator=(const kept_boxes&) = delete;

    void show_box(QWidget*, suite::box_kind kind, const QString& title, const QString& text,
                  Qt::TextFormat) override {
        boxes.push_back({kind, title, text});
    }
    QString save_file_name(QWidget*, const suite::save_as_request&) override { return {}; }
    QString existing_directory(QWidget*, const QString&, const QString&) override { return {}; }
    void open_url(const QUrl&) override {}
};

// Builds a window, puts `destination` in its destination field, presses Generate and
// reports whether the program said "Success".
bool generate(const char* program, QWidget* (*build_window)(), suite::sheet_form& window,
              void (*generate_dxf)(), const QString& destination) {
    kept_boxes kept;
    // The window only has to live while its handler runs.
    [[maybe_unused]] const std::unique_ptr<QWidget> root(build_window());
    window.destination->setText(destination);
    generate_dxf();
    const bool success =
        kept.boxes.size() == 1 && kept.boxes[0].kind == suite::box_kind::information;
    if (!success) {
        std::cerr << program << " did not report success";
        for (const auto& box : kept.boxes) {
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
    // Each program writes into a folder of its name, so that what it wrote is all that is there.
    QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const char* program : {"framewright", "Splitmask", "rectwright"}) {
        folder.mkdir(QString::fromLatin1(program));
    }
    bool ok = generate("framewright", framewright::build_window, framewright::window,
                       framewright::generate_dxf,
                       folder.filePath(QStringLiteral("framewright/framewright.dxf")));
    ok = generate("Splitmask", splitmask::build_window, splitmask::window, splitmask::generate_dxf,
                  folder.filePath(QStringLiteral("Splitmask"))) &&
         ok;
    ok = generate("rectwright", rectwright::build_window, rectwright::window,
                  rectwright::generate_dxf,
                  folder.filePath(QStringLiteral("rectwright/rectwright.dxf"))) &&
         ok;
    return ok ? 0 : 1;
}
