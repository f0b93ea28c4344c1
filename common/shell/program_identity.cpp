#include "common/shell/program_identity.hpp"

#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

// APP_ID_PREFIX comes from the build (suite_app_id_prefix in cmake/launchers.cmake).
namespace suite {

QString app_id(const QString& program) {
    return QStringLiteral(APP_ID_PREFIX ".") + program.toLower();
}

void identify_program(const QString& program) {
    const QString id = app_id(program);
    QGuiApplication::setApplicationName(program);
    QGuiApplication::setDesktopFileName(id);
    // Set once the event loop runs, after the first window is shown: rendering the icon at
    // every size (for the SVG, loading Qt's SVG module first) would otherwise delay it.
    QTimer::singleShot(0, qApp, [id] {
        const QIcon icon =
            QIcon::fromTheme(id, QIcon(QStringLiteral(":/icons/") + id + QStringLiteral(".svg")));
        // A null icon would hide the .exe's icon, which Windows gives the windows by default.
        if (!icon.isNull()) {
            QGuiApplication::setWindowIcon(icon);
        }
    });
}

} // namespace suite
