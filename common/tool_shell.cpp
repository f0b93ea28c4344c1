/*
 * Builds the top-level window and its clickable site link, and turns failures thrown by handlers
 * into message boxes. A left press reaches open_link through an event filter, while the keyboard
 * and assistive technology reach it through callbacks registered on the label. Boxes and the
 * browser both go through current_dialogs(), asked afresh at each call. An unreadable number
 * leaves read_number as an exception, passes through read_number_of, which moves the focus, and
 * ends in report_failures when the handler runs inside it.
 */
#include "common/tool_shell.hpp"

#include "common/accessible_roles.hpp"
#include "common/focus_ring.hpp"
#include "common/key_actions.hpp"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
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
            // True ends the event here, so the label doesn't handle the press as well; other
            // buttons and event types go on to the base class.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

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
    present_as_frame(root);
    return root;
}

QLabel* make_site_link(QWidget* root) {
    auto* link = new QLabel(site_address(), root);
    link->setObjectName(QStringLiteral("link_label"));
    QFont font(QStringLiteral("Arial"), 14);
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("color: blue;"));
    link->setCursor(Qt::PointingHandCursor);
    // The label is the filter's parent, so Qt deletes the filter along with it.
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

void show_warning(QWidget* parent, const QString& title, const QString& text) {
    // Qt::PlainText keeps angle brackets in a message, say from a file name, from being taken for
    // rich text.
    current_dialogs().show_box(parent, box_kind::warning, title, text, Qt::PlainText);
}

void show_information(QWidget* parent, const QString& title, const QString& text) {
    current_dialogs().show_box(parent, box_kind::information, title, text, Qt::PlainText);
}

void show_error(QWidget* parent, const QString& title, const QString& text) {
    current_dialogs().show_box(parent, box_kind::error, title, text, Qt::PlainText);
}

double read_number_of(QLineEdit* field, const QString& text) {
    try {
        return read_number(text);
    } catch (const invalid_number&) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        // The bare throw passes on the same exception object, so report_failures still recognises
        // its type.
        throw;
    }
}

QString description_of(const std::exception& failure) {
    if (const auto* described = dynamic_cast<const suite::failure*>(&failure)) {
        const std::string& text = described->description();
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return QString::fromUtf8(failure.what());
}

std::string path_text(const QString& text) {
    return QDir::toNativeSeparators(text).toStdString();
}

void report_failures(QWidget* root, const QString& prefix,
                     const std::optional<fixed_box>& invalid_number_box,
                     const std::function<void()>& work) {
    const QString title = QStringLiteral("Error");
    try {
        // The order of the handlers matters: invalid_number is itself a std::exception, so the
        // general handler placed first would catch it and invalid_number_box would never be shown.
        work();
    } catch (const invalid_number& failure) {
        if (invalid_number_box) {
            show_error(root, invalid_number_box->title, invalid_number_box->text);
        } else {
            show_error(root, title, prefix + description_of(failure));
        }
    } catch (const std::exception& failure) {
        show_error(root, title, prefix + description_of(failure));
    } catch (...) {
        // Without this last handler, a thrown value of another type would travel on into the
        // caller, which for a button press is Qt's event handling.
        show_error(root, title, prefix + QStringLiteral("unknown failure"));
    }
}

} // namespace suite
