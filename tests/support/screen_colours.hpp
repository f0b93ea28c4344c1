// Colours as a window draws them, measured on its pixels: contrast ratios as the web's
// accessibility guidelines define them, the fill of a widget and how its focus mark stands
// out.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace test_support {

inline double relative_luminance(const QColor& colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

inline double contrast(const QColor& a, const QColor& b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The widget as drawn now, one image pixel a device pixel.
inline QImage drawn(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour most pixels of `image` have: a widget's fill or background.
inline QColor commonest_colour(const QImage& image) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb best = 0;
    int best_count = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best_count) {
            best = it.key();
            best_count = it.value();
        }
    }
    return QColor(best);
}

// The highest contrast any pixel of `image` has against `background`: that of the text
// drawn on it, where the strokes reach their full colour.
inline double strongest_contrast(const QImage& image, const QColor& background) {
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, contrast(QColor(image.pixel(x, y)), background));
        }
    }
    return best;
}

// How well a focus mark shows. The mark is where the focused widget's pixels differ from the
// unfocused ones; on the middle line of each of its four sides, walking in from its edge over
// `depth` pixels: how many pixels changed with the focus by at least 3:1 (the mark's
// thickness in strong pixels), and the contrast of the mark's edge pixel with what lies
// just outside it (the widget's own pixels, else the window's).
struct focus_mark {
    int thinnest_side = 0;               // strongly changed pixels, on the side with fewest
    double weakest_change = 1e9;         // the lowest of the sides' strongest change
    double weakest_against_window = 1e9; // the mark's edge against what lies outside it
};

// `focused` and `unfocused` are the widget drawn with and without the focus, `around` the
// window drawn with the widget focused and `at` the widget's place in it (device pixels).
inline focus_mark measure_focus_mark(const QImage& focused, const QImage& unfocused,
                                     const QImage& around, const QRect& at, int depth = 8) {
    focus_mark mark;
    QRect box;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    if (box.isEmpty()) {
        return mark;
    }
    struct side {
        QPoint edge;   // in the widget
        QPoint inward; // one step in
    };
    const QPoint middle = box.center();
    const side sides[] = {
        {{middle.x(), box.top()}, {0, 1}},
        {{middle.x(), box.bottom()}, {0, -1}},
        {{box.left(), middle.y()}, {1, 0}},
        {{box.right(), middle.y()}, {-1, 0}},
    };
    mark.thinnest_side = depth;
    for (const side& s : sides) {
        int changed = 0;
        double strongest = 1.0;
        for (int step = 0; step < depth; ++step) {
            const QPoint p = s.edge + s.inward * step;
            const double change = contrast(QColor(focused.pixel(p)), QColor(unfocused.pixel(p)));
            strongest = std::max(strongest, change);
            if (change >= 3.0) {
                ++changed;
            }
        }
        mark.thinnest_side = std::min(mark.thinnest_side, changed);
        mark.weakest_change = std::min(mark.weakest_change, strongest);
        const QPoint outside = s.edge - s.inward;
        QColor beyond;
        if (focused.rect().contains(outside)) {
            beyond = QColor(focused.pixel(outside));
        } else if (around.rect().contains(at.topLeft() + outside)) {
            beyond = QColor(around.pixel(at.topLeft() + outside));
        } else {
            continue; // the window's own edge
        }
        mark.weakest_against_window =
            std::min(mark.weakest_against_window, contrast(QColor(focused.pixel(s.edge)), beyond));
    }
    return mark;
}

// The focus mark of `widget`, focused now inside `window` and drawn as `unfocused` before it
// took the focus: its numbers, and whether it shows (at least 2 px on every side, changing the
// widget by 3:1 or more and standing 3:1 or more against what lies outside it).
struct focus_mark_check {
    bool shows = false;
    QString numbers;
};

inline focus_mark_check check_focus_mark(QWidget* window, QWidget* widget,
                                         const QImage& unfocused) {
    const QImage focused = drawn(widget);
    const QImage around = drawn(window);
    const qreal scale = focused.devicePixelRatio();
    const QRect at(widget->mapTo(window, QPoint(0, 0)) * scale, focused.size());
    const focus_mark mark = measure_focus_mark(focused, unfocused, around, at);
    return {mark.thinnest_side >= 2 && mark.weakest_change >= 3.0 &&
                mark.weakest_against_window >= 3.0,
            QStringLiteral("thinnest side %1 px, weakest change %2:1, against the window %3:1")
                .arg(mark.thinnest_side)
                .arg(mark.weakest_change, 0, 'f', 2)
                .arg(mark.weakest_against_window, 0, 'f', 2)};
}

// A desktop's palette as its theme hands it to the application: "dark", or "high contrast"
// (white on black).
inline QPalette desktop_palette(const QString& kind) {
    const bool dark = kind == QStringLiteral("dark");
    const QColor ground = dark ? QColor(0x35, 0x35, 0x35) : QColor(Qt::black);
    const QColor field = dark ? QColor(0x2a, 0x2a, 0x2a) : QColor(Qt::black);
    QPalette palette(Qt::white, ground, ground.lighter(), ground.darker(), ground, Qt::white,
                     Qt::white, field, ground);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight,
                     dark ? QColor(0x2a, 0x82, 0xda) : QColor(0x1a, 0xeb, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, dark ? QColor(0x2a, 0x82, 0xda) : QColor(Qt::yellow));
    return palette;
}

// Puts the application's palette back as it was when made.
struct palette_restorer {
    QPalette saved = QApplication::palette();
    palette_restorer() = default;
    palette_restorer(const palette_restorer&) = delete;
    palette_restorer& operator=(const palette_restorer&) = delete;
    ~palette_restorer() { QApplication::setPalette(saved); }
};

// The window's texts (labels, fields holding text, buttons), measured where each is in the
// window as drawn: those whose strongest contrast with the background around them is below
// `least`, with the figure; empty when every text reaches it. `weakest` receives the lowest
// figure found.
inline QString texts_below(QWidget* window, double least, double* weakest = nullptr) {
    QString below;
    double lowest = 21.0;
    const QImage whole = drawn(window);
    const qreal scale = whole.devicePixelRatio();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(child);
        const auto* field = qobject_cast<const QLineEdit*>(child);
        const auto* button = qobject_cast<const QPushButton*>(child);
        const QString text = label    ? label->text()
                             : field  ? field->text()
                             : button ? button->text()
                                      : QString();
        if (!child->isVisible() || text.isEmpty()) {
            continue;
        }
        const QRect place(child->mapTo(window, QPoint(0, 0)) * scale, child->size() * scale);
        const QImage image = whole.copy(place);
        const double figure = strongest_contrast(image, commonest_colour(image));
        lowest = std::min(lowest, figure);
        if (figure < least) {
            below += QStringLiteral("'%1' at %2:1; ").arg(text).arg(figure, 0, 'f', 2);
        }
    }
    if (weakest != nullptr) {
        *weakest = lowest;
    }
    return below;
}

} // namespace test_support
