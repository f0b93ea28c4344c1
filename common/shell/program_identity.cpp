#include "common/shell/program_identity.hpp"

#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

namespace suite {

void identify_program(const QString& program, const QString& app_id) {
    QGuiApplication::setApplicationName(program);
    QGuiApplication::setDesktopFileName(app_id);
    // Set once the event loop runs, after the first window is shown: rendering the icon at
    // every size (for the SVG, loading Qt's SVG module first) would otherwise delay it.
    QTimer::singleShot(0, qApp, [app_id] {
        const QIcon icon = QIcon::fromTheme(
            app_id, QIcon(QStringLiteral(":/icons/") + app_id + QStringLiteral(".svg")));
        // A null icon would hide the .exe's icon, which Windows gives the windows by default.
        if (!icon.isNull()) {
            QGuiApplication::setWindowIcon(icon);
        }
    });
}

} // namespace suite
