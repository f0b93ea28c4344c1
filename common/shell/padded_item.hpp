// A widget with padding round it, as a layout item of its own: the padding needs no wrapper
// widget, so the widget sits directly in its window, beside its label, and assistive
// technology sees nothing between them.
#pragma once

#include <QLayoutItem>
#include <QMargins>

class QWidget;

namespace suite {

// The padding gives way first when the window is smaller than the item asks for, so a window
// can shrink to the widgets' own minimum sizes. `alignment` places the widget inside its
// padding at its own size; without a horizontal one it takes the width it is given.
// `preferred_width` (pixels; 0 for the widget's own) is the width it asks for.
class padded_item final : public QLayoutItem {
  public:
    padded_item(QWidget* widget, QMargins padding, Qt::Alignment alignment,
                int preferred_width = 0);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool isEmpty() const override;
    QRect geometry() const override;
    void setGeometry(const QRect& rect) override;
    QWidget* widget() const override;
    void invalidate() override;

  private:
    QSize content_hint() const;

    QWidgetItem content_;
    QMargins padding_;
    int preferred_width_;
    QRect rect_;
};

} // namespace suite
