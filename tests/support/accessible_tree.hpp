// The window as Qt presents it to assistive technology, read in the test's own process.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace test_support {

// What is not plain about the window's accessibility tree, or an empty text: the window must
// be a frame whose children are its labelled controls, with no unnamed wrapper between, and
// each field labelled by the label whose text names it.
inline QString tree_not_plain(QWidget* window) {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
    if (frame == nullptr || frame->role() != QAccessible::Window) {
        return QStringLiteral("the window is not a frame");
    }
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface* child = frame->child(i);
        const QString name = child->text(QAccessible::Name);
        if (child->role() == QAccessible::Client || child->role() == QAccessible::Grouping ||
            name.isEmpty()) {
            return QStringLiteral("child %1 is an unnamed wrapper (role %2)")
                .arg(i)
                .arg(int(child->role()));
        }
        if (child->role() != QAccessible::EditableText) {
            continue;
        }
        const auto labels = child->relations(QAccessible::Label);
        const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const auto& r) {
            return r.first->text(QAccessible::Name) == name;
        });
        if (!labelled) {
            return QStringLiteral("the field '%1' is not labelled by its label").arg(name);
        }
    }
    return {};
}

// The interface of `widget`'s own press action, or nullptr.
inline QAccessibleActionInterface* press_of(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QAccessibleActionInterface* actions = iface != nullptr ? iface->actionInterface() : nullptr;
    if (actions == nullptr ||
        !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        return nullptr;
    }
    return actions;
}

} // namespace test_support
