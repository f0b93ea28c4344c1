#include "common/shell/focus_ring.hpp"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QWidget>

namespace suite {
namespace {

// Fills the band of `width` pixels along the inside of `rect`.
void fill_band(QPainter& painter, const QRect& rect, int width, const QColor& colour) {
    const QRect inside = rect.adjusted(width, width, -width, -width);
    painter.setClipRegion(QRegion(rect).subtracted(QRegion(inside)));
    painter.fillRect(rect, colour);
}

// A label's rings go round its text and margin, not round the whole width it may be given.
QRect ring_rect(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QSize text = label->sizeHint().boundedTo(label->size());
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text,
                                   label->rect());
    }
    return widget->rect();
}

void draw_rings(QWidget* widget) {
    QPainter painter(widget);
    const QRect outer = ring_rect(widget);
    fill_band(painter, outer, focus_ring_width, Qt::black);
    const QRect inner =
        outer.adjusted(focus_ring_width, focus_ring_width, -focus_ring_width, -focus_ring_width);
    fill_band(painter, inner, focus_ring_width, Qt::white);
}

// Lets the widget paint itself, then adds the rings while it has the focus.
class focus_ring_filter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return QObject::eventFilter(watched, event);
        }
        auto* widget = static_cast<QWidget*>(watched);
        watched->event(event);
        if (widget->hasFocus()) {
            draw_rings(widget);
        }
        return true;
    }
};

} // namespace

void show_focus_ring(QWidget* widget) {
    widget->installEventFilter(new focus_ring_filter(widget));
}

} // namespace suite
