#include "common/shell/field_selection.hpp"

#include "common/shell/accessible_events.hpp"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

namespace suite {
namespace {

bool selects_on_entry(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Qt's line edit keeps its selection when the focus goes to a popup or another window.
bool unselects_on_exit(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

class selection_filter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
            return QObject::eventFilter(watched, event);
        }
        auto* field = static_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusIn && selects_on_entry(reason) &&
            !field->hasSelectedText()) {
            // The field takes the focus as if given it by the program, which selects nothing.
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(field, &plain);
            later(field, [](QLineEdit* f) {
                if (f->hasFocus() && !f->text().isEmpty()) {
                    f->selectAll();
                }
            });
            return true;
        }
        if (event->type() == QEvent::FocusOut && unselects_on_exit(reason) && !leaving_ &&
            field->hasSelectedText()) {
            // Qt unselects the text; assistive technology isn't told, the field being left.
            leaving_ = true;
            {
                const quiet_selection quiet(field);
                QCoreApplication::sendEvent(field, event);
            }
            leaving_ = false;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool leaving_ = false;

    // Runs `step` on `field` once the focus change under way is complete, which is before the
    // window is painted again (Qt posts its repaints at a lower priority).
    template <typename Step> static void later(QLineEdit* field, Step step) {
        QMetaObject::invokeMethod(
            field,
            [guarded = QPointer<QLineEdit>(field), step] {
                if (guarded != nullptr) {
                    step(guarded.data());
                }
            },
            Qt::QueuedConnection);
    }
};

} // namespace

void select_after_focus(QLineEdit* field) {
    hold_back_idle_accessibility_events();
    field->installEventFilter(new selection_filter(field));
}

} // namespace suite
