#include "common/shell/dialogs.hpp"

#include "common/shell/screen_fit.hpp"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace suite {
namespace {

// How long the window manager may take to make the window active again after a dialog.
constexpr int activation_wait_ms = 1000;
constexpr int announce_retry_ms = 50;

// Held by a window: the widget its boxes leave in sight.
class sight_keeper final : public QObject {
  public:
    sight_keeper(QObject* window, QWidget* widget) : QObject(window), widget(widget) {
        setObjectName(QString::fromLatin1(name));
    }
    // Found by name: the class has no meta-object of its own for findChild to cast by.
    static constexpr const char* name = "suite_sight_keeper";
    QPointer<QWidget> widget;
};

// The widget that the boxes over `window` leave in sight, or nullptr.
QWidget* kept_in_sight(const QWidget* window) {
    const auto* keeper = static_cast<const sight_keeper*>(window->findChild<QObject*>(
        QString::fromLatin1(sight_keeper::name), Qt::FindDirectChildrenOnly));
    return keeper != nullptr ? keeper->widget.data() : nullptr;
}

// Places `box` below `kept`, or above it where the screen has no room below, centred on the
// window; where neither fits, the box keeps its usual place over the window's centre.
void place_clear_of(QMessageBox& box, const QWidget* kept) {
    box.adjustSize();
    const QSize size = box.size();
    const QRect screen = kept->screen()->availableGeometry();
    const QRect area(kept->mapToGlobal(QPoint(0, 0)), kept->size());
    const int gap = 8;
    // Room for the title bar, which the window manager adds above the box's contents.
    const int title_bar = 2 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    int x = kept->window()->geometry().center().x() - size.width() / 2;
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int below = area.bottom() + 1 + gap;
    const int above = area.top() - gap - size.height() - title_bar;
    if (below + title_bar + size.height() <= screen.bottom() + 1) {
        box.move(x, below);
    } else if (above >= screen.top()) {
        box.move(x, above);
    }
}

// Tells assistive technology that `window` is the active window and which of its widgets has
// the focus. Qt tells it as activation and focus change; after a dialog the news can be lost or
// come in an order a screen reader does not follow (the window reported inactive and never
// active again, the reader still following the dialog's last field), and the reader then says
// nothing at all, whatever the user types. A reader told again about the window and widget it
// already follows says nothing new. Where the window is not active yet, it is tried again a
// little later, for as long as the window manager may take.
void announce_focus(QWidget* window, int tries_left) {
    if (!window->isActiveWindow()) {
        if (tries_left > 0) {
            QTimer::singleShot(announce_retry_ms, window,
                               [window, tries_left] { announce_focus(window, tries_left - 1); });
        }
        return;
    }
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent activated(window, active);
    QAccessible::updateAccessibility(&activated);
    if (QWidget* focused = window->focusWidget()) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// The window a modal dialog opened over is made active again when the dialog closes, so that
// the keyboard goes on where the handler left the focus; not every platform does so by itself.
// A popup of the dialog still open (a field's completion list) is closed first: while it is
// open, the window system's focus stays with it. The window manager answers the activation
// request within a moment; keys typed meanwhile wait for it. Assistive technology is told of
// the focused widget once the handler that opened the dialog has placed the focus.
void give_back_focus(QWidget* parent) {
    if (parent == nullptr || !parent->window()->isVisible()) {
        return;
    }
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    QWidget* window = parent->window();
    window->activateWindow();
    const QDeadlineTimer deadline(activation_wait_ms);
    while (!window->isActiveWindow() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(5);
    }
    if (!window->isActiveWindow() && QApplication::activeWindow() == nullptr) {
        // The window system gave the keyboard back to the window (keys typed now reach it),
        // but Qt missed the news: seen on X11 after a file dialog accepted by Enter while its
        // completion list was open. Qt then counts no window of the program active, and a
        // screen reader ignores everything the window reports. Qt is told directly.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
    QMetaObject::invokeMethod(
        window,
        [guarded = QPointer<QWidget>(window)] {
            if (guarded != nullptr) {
                announce_focus(guarded.data(), activation_wait_ms / announce_retry_ms);
            }
        },
        Qt::QueuedConnection);
}

class qt_dialogs final : public dialogs {
  public:
    void show_box(QWidget* parent, box_kind kind, const QString& title, const QString& text,
                  Qt::TextFormat format) override {
        QMessageBox::Icon icon = QMessageBox::Critical;
        switch (kind) {
        case box_kind::warning:
            icon = QMessageBox::Warning;
            break;
        case box_kind::information:
            icon = QMessageBox::Information;
            break;
        case box_kind::error:
            icon = QMessageBox::Critical;
            break;
        }
        // The static helpers would guess the format from the text (markup typed into a field
        // would be rendered); the box is built here to set it.
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(format);
        if (const QWidget* kept = parent != nullptr ? kept_in_sight(parent->window()) : nullptr) {
            place_clear_of(box, kept);
        }
        box.exec();
        give_back_focus(parent);
    }

    QString save_file_name(QWidget* parent, const save_as_request& request) override {
        QFileDialog dialog(parent, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(request.filter_name + " (" + request.filter_pattern + ")");
        dialog.setDefaultSuffix(request.default_suffix);
        dialog.setDirectory(request.start_folder);
        if (!request.initial_name.isEmpty()) {
            dialog.selectFile(request.initial_name);
        }
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
        fit_to_screen(&dialog, dialog.sizeHint());
        const bool accepted = dialog.exec() == QDialog::Accepted;
        give_back_focus(parent);
        return accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString existing_directory(QWidget* parent, const QString& title,
                               const QString& start_folder) override {
        QFileDialog dialog(parent, title, start_folder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        fit_to_screen(&dialog, dialog.sizeHint());
        const bool accepted = dialog.exec() == QDialog::Accepted;
        give_back_focus(parent);
        return accepted ? dialog.selectedFiles().value(0) : QString();
    }

    void open_url(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

qt_dialogs& qt_instance() {
    static qt_dialogs instance;
    return instance;
}

dialogs* installed = nullptr;

} // namespace

void keep_in_sight_of_boxes(QWidget* widget) {
    new sight_keeper(widget->window(), widget);
}

dialogs& current_dialogs() {
    if (installed != nullptr) {
        return *installed;
    }
    return qt_instance();
}

void set_dialogs(dialogs* replacement) {
    installed = replacement;
}

} // namespace suite
