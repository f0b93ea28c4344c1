#include "common/shell/window_frame.hpp"

#include "common/shell/accessible_roles.hpp"
#include "common/shell/dialogs.hpp"
#include "common/shell/focus_ring.hpp"
#include "common/shell/key_actions.hpp"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

namespace suite {
namespace {

// Calls open_link for a press of the left mouse button on the object it watches.
class link_press_filter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            open_link();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The light palette the fixed colours were chosen for (blue text, white on the coloured
// buttons), whatever the desktop's: a dark or high-contrast theme would put the blue on a
// dark ground. Every role of every group is set, so nothing of the desktop's shows through.
QPalette light_palette() {
    struct role_colours {
        QPalette::ColorRole role;
        QColor active;
        QColor disabled;
    };
    const QColor black(0x00, 0x00, 0x00);
    const QColor white(0xff, 0xff, 0xff);
    const QColor window(0xef, 0xef, 0xef);
    const QColor grey_text(0x78, 0x78, 0x78);
    const role_colours roles[] = {
        {QPalette::WindowText, black, grey_text},
        {QPalette::Button, window, window},
        {QPalette::Light, white, white},
        {QPalette::Midlight, QColor(0xca, 0xca, 0xca), QColor(0xca, 0xca, 0xca)},
        {QPalette::Dark, QColor(0x9f, 0x9f, 0x9f), QColor(0xbe, 0xbe, 0xbe)},
        {QPalette::Mid, QColor(0xb8, 0xb8, 0xb8), QColor(0xb8, 0xb8, 0xb8)},
        {QPalette::Text, black, grey_text},
        {QPalette::BrightText, white, white},
        {QPalette::ButtonText, black, grey_text},
        {QPalette::Base, white, window},
        {QPalette::Window, window, window},
        {QPalette::Shadow, QColor(0x76, 0x76, 0x76), QColor(0xb1, 0xb1, 0xb1)},
        {QPalette::Highlight, QColor(0x30, 0x8c, 0xc6), QColor(0x91, 0x91, 0x91)},
        {QPalette::HighlightedText, white, white},
        {QPalette::Link, QColor(0x00, 0x00, 0xff), QColor(0x00, 0x00, 0xff)},
        {QPalette::LinkVisited, QColor(0xff, 0x00, 0xff), QColor(0xff, 0x00, 0xff)},
        {QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7), QColor(0xf7, 0xf7, 0xf7)},
        {QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc), QColor(0xff, 0xff, 0xdc)},
        {QPalette::ToolTipText, black, black},
        {QPalette::PlaceholderText, QColor(0x6e, 0x6e, 0x6e), QColor(0x9e, 0x9e, 0x9e)},
    };
    QPalette palette;
    for (const role_colours& r : roles) {
        palette.setColor(QPalette::Active, r.role, r.active);
        palette.setColor(QPalette::Inactive, r.role, r.active);
        palette.setColor(QPalette::Disabled, r.role, r.disabled);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    palette.setColor(QPalette::Accent, palette.color(QPalette::Highlight));
#endif
    return palette;
}

} // namespace

QString site_address() {
    // SITE_ADDRESS is the build's site_address setting.
    return QStringLiteral(SITE_ADDRESS);
}

QUrl site_url() {
    return QUrl(QStringLiteral("https://") + site_address());
}

QWidget* make_root(const QString& title) {
    auto* root = new QWidget;
    root->setWindowTitle(title);
    root->setPalette(light_palette());
    present_as_frame(root);
    return root;
}

QLabel* make_site_link(QWidget* root, const QString& name) {
    auto* link = new QLabel(site_address(), root);
    link->setObjectName(name);
    QFont font(QStringLiteral("Arial"), 14);
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("color: blue;"));
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(new link_press_filter(link));
    // Reached by Tab, opened by Enter or Space, its focus shown in a margin kept for the rings.
    link->setFocusPolicy(Qt::TabFocus);
    link->setMargin(2 * focus_ring_width);
    show_focus_ring(link);
    on_enter(link, open_link, /*space_too=*/true);
    present_as_link(link, open_link);
    return link;
}

void open_link() {
    current_dialogs().open_url(site_url());
}

} // namespace suite
