// Whether a window shows every control whole: inside the window, at least at the control's
// minimum size, and clear of every other control; and whether a window and the file dialog it
// opens fit the free area of their screen.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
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

inline QString size_text(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// What is wrong with a shown window on its screen, or an empty text when it starts inside the
// screen's free area with every control whole and can be made as small as it allows, every
// control still whole. Leaves the window at that least size.
inline QString window_fit_problem(QWidget* window) {
    const QRect free = window->screen()->availableGeometry();
    const QSize start = window->frameGeometry().size();
    if (!free.contains(window->frameGeometry())) {
        return QStringLiteral("window %1 on a free area of %2")
            .arg(size_text(start), size_text(free.size()));
    }
    if (const QString problem = controls_not_whole(window); !problem.isEmpty()) {
        return problem;
    }
    const QSize least = window->minimumSizeHint();
    window->resize(least);
    if (!QTest::qWaitFor([&] { return window->size() == least; })) {
        return QStringLiteral("window stays %1, asked for %2")
            .arg(size_text(window->size()), size_text(least));
    }
    if (const QString problem = controls_not_whole(window); !problem.isEmpty()) {
        return QStringLiteral("at its least size: ") + problem;
    }
    qInfo("free area %s; window started at %s, can shrink to %s",
          qPrintable(size_text(free.size())), qPrintable(size_text(start)),
          qPrintable(size_text(least)));
    return {};
}

// What is wrong with the file dialog that `open` brings up (Qt's own), or an empty text when
// it lies inside `free` with every control whole. The dialog is cancelled.
inline QString file_dialog_fit_problem(const QRect& free, const std::function<void()>& open) {
    QRect place;
    QString problem = QStringLiteral("no file dialog");
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        place = dialog->frameGeometry();
        problem = controls_not_whole(dialog);
        dialog->reject();
    });
    open();
    if (!problem.isEmpty()) {
        return problem;
    }
    if (!free.contains(place)) {
        return QStringLiteral("dialog %1 at %2,%3")
            .arg(size_text(place.size()))
            .arg(place.x())
            .arg(place.y());
    }
    return {};
}

} // namespace test_support
