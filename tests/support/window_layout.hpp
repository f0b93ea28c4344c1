// Whether a window shows every control whole: inside the window, at least at the control's
// minimum size, and clear of every other control.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace test_support {

inline QString describe(const QWidget* widget) {
    const QRect g = widget->geometry();
    const QString name =
        widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName();
    const auto* label = qobject_cast<const QLabel*>(widget);
    const auto* button = qobject_cast<const QPushButton*>(widget);
    const QString text = label ? label->text() : button ? button->text() : name;
    return QStringLiteral("'%1' at %2,%3 %4x%5")
        .arg(text)
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// What is wrong with the window's controls, or an empty text when every one is whole.
inline QString controls_not_whole(const QWidget* window) {
    std::vector<const QWidget*> controls;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisible() && (qobject_cast<const QLabel*>(child) != nullptr ||
                                   qobject_cast<const QLineEdit*>(child) != nullptr ||
                                   qobject_cast<const QPushButton*>(child) != nullptr)) {
            controls.push_back(child);
        }
    }
    const QRect inside = window->rect();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* c = controls[i];
        const QRect g(c->mapTo(window, QPoint(0, 0)), c->size());
        if (!inside.contains(g)) {
            return describe(c) + QStringLiteral(" is not inside the window");
        }
        const QSize least = c->minimumSizeHint().expandedTo(c->minimumSize());
        if (c->height() < least.height() || c->width() < least.width()) {
            return describe(c) + QStringLiteral(" is below its minimum size");
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* d = controls[j];
            if (g.intersects(QRect(d->mapTo(window, QPoint(0, 0)), d->size()))) {
                return describe(c) + QStringLiteral(" overlaps ") + describe(d);
            }
        }
    }
    return {};
}

} // namespace test_support
