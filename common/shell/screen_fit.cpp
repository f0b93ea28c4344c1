#include "common/shell/screen_fit.hpp"

#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace suite {

void fit_to_screen(QWidget* window, QSize wanted) {
    const QRect screen = window->screen()->availableGeometry();
    // The frame is the window manager's and unknown until the window is shown: room for a
    // title bar and a border, as the style measures them.
    const int title_bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int border = 2 * window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    const QSize room(screen.width() - border, screen.height() - title_bar - border);
    window->resize(wanted.boundedTo(room).expandedTo(window->minimumSizeHint()));
}

} // namespace suite
