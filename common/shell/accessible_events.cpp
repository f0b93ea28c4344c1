/*
 * Filters Qt's accessibility events through one update handler, which drops those that held_back
 * picks and forwards the rest. They go to the handler found at installation or, if there was none,
 * to Qt's bridge. A quiet_selection object installs the handler first, then shares its field with
 * it through quiet_field until destroyed.
 */
#include "common/shell/accessible_events.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QWidget>

namespace suite {
namespace {

const QObject* quiet_field = nullptr;
QAccessible::UpdateHandler passed_on = nullptr;

bool is_selection_change(QAccessible::Event type) {
    return type == QAccessible::Selection || type == QAccessible::SelectionAdd ||
           type == QAccessible::SelectionRemove || type == QAccessible::SelectionWithin;
}

bool held_back(const QAccessibleEvent& event) {
    const QAccessible::Event type = event.type();
    if (quiet_field != nullptr && event.object() == quiet_field &&
        (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved)) {
        return true;
    }
    if (is_selection_change(type)) {
        // An object that is no widget casts to null, so its event goes through.
        const auto* widget = qobject_cast<const QWidget*>(event.object());
        return widget != nullptr && !widget->isVisible();
    }
    if (type == QAccessible::ValueChanged) {
        const auto* combo = qobject_cast<const QComboBox*>(event.object());
        return combo != nullptr && !combo->hasFocus();
    }
    return false;
}

void pass_on(QAccessibleEvent* event) {
    if (held_back(*event)) {
        return;
    }
    if (passed_on != nullptr) {
        passed_on(event);
        return;
    }
    // Qt hands an event to the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    // With pass_on still installed, this call would come back here without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(pass_on);
}

} // namespace

void hold_back_idle_accessibility_events() {
    // A second installation would return pass_on itself as the earlier handler, and it would then
    // call itself forever.
    static const bool installed = [] {
        passed_on = QAccessible::installUpdateHandler(pass_on);
        return true;
    }();
    (void)installed;
}

quiet_selection::quiet_selection(const QObject* field) {
    hold_back_idle_accessibility_events();
    quiet_field = field;
}

// Clears the field without restoring an earlier one, so the lifetimes of two such objects must not
// overlap.
quiet_selection::~quiet_selection() {
    quiet_field = nullptr;
}

} // namespace suite
