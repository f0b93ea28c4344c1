/*
 * Runs an action on a key press by means of an event filter on the widget, so the press is handled
 * before the widget sees it. enter_clicks builds on on_enter, giving the button and its fields one
 * shared click action.
 */
#include "common/shell/key_actions.hpp"

#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace suite {
namespace {

class key_action_filter final : public QObject {
  public:
    key_action_filter(QObject* parent, std::function<void()> action, bool space_too)
        : QObject(parent), action_(std::move(action)), space_too_(space_too) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // Other keys go on to the widget, so typing still works, and so does the space bar on a
        // button when space_too_ is false.
        if (!is_action_key(*key)) {
            return QObject::eventFilter(watched, event);
        }
        // Repeats of a held key are swallowed too, but without running the action again.
        if (!key->isAutoRepeat()) {
            action_();
        }
        return true;
    }

  private:
    bool is_action_key(const QKeyEvent& key) const {
        // The keypad's Enter carries KeypadModifier, so that bit is masked out first; Shift+Enter
        // keeps a modifier and is refused.
        const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
        if (others != Qt::NoModifier) {
            return false;
        }
        return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
               (space_too_ && key.key() == Qt::Key_Space);
    }

    std::function<void()> action_;
    bool space_too_;
};

} // namespace

void on_enter(QWidget* widget, std::function<void()> action, bool space_too) {
    // The widget is the filter's parent and deletes it, so the action has to stay callable as long
    // as the widget lives.
    widget->installEventFilter(new key_action_filter(widget, std::move(action), space_too));
}

void enter_clicks(QPushButton* button, std::initializer_list<QWidget*> fields) {
    // click() does nothing on a disabled button, so Enter can't start an action the mouse
    // couldn't.
    const auto click = [button] { button->click(); };
    on_enter(button, click);
    for (QWidget* field : fields) {
        on_enter(field, click);
    }
}

} // namespace suite
