#include "common/shell/field_selection.hpp"

#include <QAccessible>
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

// The field whose selection changes assistive technology isn't told of, while it is set.
QLineEdit* quiet_field = nullptr;
QAccessible::UpdateHandler passed_on = nullptr;

void pass_on(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (quiet_field != nullptr && event->object() == quiet_field &&
        (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved)) {
        return;
    }
    if (passed_on != nullptr) {
        passed_on(event);
        return;
    }
    // Qt hands an event to the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(pass_on);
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
            quiet_field = field;
            QCoreApplication::sendEvent(field, event);
            quiet_field = nullptr;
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
    static const bool installed = [] {
        passed_on = QAccessible::installUpdateHandler(pass_on);
        return true;
    }();
    (void)installed;
    field->installEventFilter(new selection_filter(field));
}

} // namespace suite
