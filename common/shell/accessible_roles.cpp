#include "common/shell/accessible_roles.hpp"

#include "common/shell/accessible_events.hpp"
#include "common/shell/accessible_line_edit.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace suite {
namespace {

const char* const role_property = "suite_accessible_role";
const char* const frame_role = "frame";
const char* const link_role = "link";

// The link's press, kept on the label so that the interface, made later by Qt, finds it.
class link_press final : public QObject {
  public:
    link_press(QObject* parent, std::function<void()> press)
        : QObject(parent), press_(std::move(press)) {
        setObjectName(QString::fromLatin1(name));
    }
    // Found by name: the class has no meta-object of its own for findChild to cast by.
    static constexpr const char* name = "suite_link_press";
    void run() const { press_(); }

  private:
    std::function<void()> press_;
};

class link_interface final : public QAccessibleWidget {
  public:
    explicit link_interface(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (const QObject* press = widget()->findChild<QObject*>(
                QString::fromLatin1(link_press::name), Qt::FindDirectChildrenOnly)) {
            static_cast<const link_press*>(press)->run();
        }
    }
};

QAccessibleInterface* suite_interfaces(const QString& /*class_name*/, QObject* object) {
    if (QAccessibleInterface* line_edit = line_edit_interface(object)) {
        return line_edit;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QByteArray role = widget->property(role_property).toByteArray();
    if (role == frame_role) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (role == link_role) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            return new link_interface(label);
        }
    }
    return nullptr;
}

// Installed once, before any interface of the marked widgets is asked for.
void install_factory() {
    static const bool installed = [] {
        QAccessible::installFactory(suite_interfaces);
        hold_back_idle_accessibility_events();
        return true;
    }();
    (void)installed;
}

// Marks `widget` with `role`. Qt may have made the widget's interface already, as the widget
// was built; that one is dropped, so that the next question gets the marked one.
void mark(QWidget* widget, const char* role) {
    install_factory();
    widget->setProperty(role_property, QByteArray(role));
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace

void present_as_frame(QWidget* root) {
    mark(root, frame_role);
}

void present_as_link(QLabel* label, std::function<void()> press) {
    new link_press(label, std::move(press));
    mark(label, link_role);
}

} // namespace suite
