/*
 * Wraps a QWidgetItem and answers the layout's questions with the padding added or left out as
 * each one needs. The size hint and maximum include the padding while the minimum doesn't, which
 * lets the layout squeeze the item; setGeometry then works out how much padding the given
 * rectangle still allows and hands the rest to the inner item.
 */
#include "common/shell/padded_item.hpp"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace suite {
namespace {

// The two paddings of one direction in `room`, where `content` is what the widget asks for:
// in full while there is room, else shrunk in proportion, down to none.
std::pair<int, int> paddings_in(int room, int content, int before, int after) {
    const int spare = room - content;
    if (spare >= before + after) {
        return {before, after};
    }
    if (spare <= 0) {
        return {0, 0};
    }
    // With 10 before, 5 after and 10 to spare, first is 10 * 10 / 15 = 6 and the other side gets
    // 4. Taking the second by subtraction makes the two add up to spare despite the rounding. Two
    // zero paddings have already returned above, so the divisor isn't zero.
    const int first = before * spare / (before + after);
    return {first, spare - first};
}

// Adds in long long, so that a maximum near the int limit can't overflow before the cap is
// applied.
int plus_capped(int a, int b) {
    return int(std::min<long long>((long long)a + b, QLAYOUTSIZE_MAX));
}

} // namespace

padded_item::padded_item(QWidget* widget, QMargins padding, Qt::Alignment alignment,
                         int preferred_width)
    : content_(widget), padding_(padding), preferred_width_(preferred_width) {
    content_.setAlignment(alignment);
}

QSize padded_item::content_hint() const {
    QSize hint = content_.sizeHint();
    if (preferred_width_ > 0) {
        // A preferred width below the widget's minimum is raised to it, so the hint never asks for
        // less than minimumSize().
        hint.setWidth(std::max(preferred_width_, content_.minimumSize().width()));
    }
    return hint;
}

QSize padded_item::sizeHint() const {
    return content_hint().grownBy(padding_);
}

QSize padded_item::minimumSize() const {
    return content_.minimumSize();
}

QSize padded_item::maximumSize() const {
    const QSize most = content_.maximumSize();
    return {plus_capped(most.width(), padding_.left() + padding_.right()),
            plus_capped(most.height(), padding_.top() + padding_.bottom())};
}

Qt::Orientations padded_item::expandingDirections() const {
    return content_.expandingDirections();
}

bool padded_item::isEmpty() const {
    return content_.isEmpty();
}

QRect padded_item::geometry() const {
    return rect_;
}

void padded_item::setGeometry(const QRect& rect) {
    // Keeps the whole rectangle, padding included, as geometry() must return what the layout
    // assigned.
    rect_ = rect;
    // Uses the same hint as sizeHint(), so at exactly the hinted size the paddings come out in
    // full.
    const QSize hint = content_hint();
    const auto [left, right] =
        paddings_in(rect.width(), hint.width(), padding_.left(), padding_.right());
    const auto [top, bottom] =
        paddings_in(rect.height(), hint.height(), padding_.top(), padding_.bottom());
    content_.setGeometry(rect.adjusted(left, top, -right, -bottom));
}

// Lets the layout find the widget behind this item, as it would with a plain QWidgetItem.
QWidget* padded_item::widget() const {
    return content_.widget();
}

void padded_item::invalidate() {
    content_.invalidate();
}

} // namespace suite
