#include "common/shell/accessible_line_edit.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>

namespace suite {
namespace {

QString rgb(const QColor& colour) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The attributes every character of `edit` is drawn with, in Qt's "name:value;" form.
QString drawn_attributes(const QLineEdit* edit) {
    const QFont font = edit->font();
    const QString size = font.pointSizeF() > 0 ? QString::number(font.pointSizeF()) + "pt"
                                               : QString::number(font.pixelSize()) + "px";
    const QPalette::ColorGroup group = edit->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return QStringLiteral("font-family:\"%1\";font-size:%2;font-weight:%3;font-style:%4;"
                          "color:%5;background-color:%6;")
        .arg(font.family(), size, QString::number(font.weight()),
             font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"),
             rgb(edit->palette().color(group, QPalette::Text)),
             rgb(edit->palette().color(group, QPalette::Base)));
}

// Qt's own interface of the line edit does the work; this one stands in its place in the
// accessibility cache and answers the attributes itself.
class line_edit_interface_impl final : public QAccessibleWidget,
                                       public QAccessibleTextInterface,
                                       public QAccessibleEditableTextInterface {
  public:
    line_edit_interface_impl(QLineEdit* edit, QAccessibleInterface* qt_own)
        : QAccessibleWidget(edit, QAccessible::EditableText), qt_own_(qt_own),
          text_(qt_own->textInterface()), editable_(qt_own->editableTextInterface()) {}

    // Without Qt's text interface (never seen) the line edit presents no text either.

    ~line_edit_interface_impl() override {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(qt_own_));
    }

    line_edit_interface_impl(const line_edit_interface_impl&) = delete;
    line_edit_interface_impl& operator=(const line_edit_interface_impl&) = delete;

    QString text(QAccessible::Text kind) const override { return qt_own_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override {
        qt_own_->setText(kind, text);
    }
    QAccessible::State state() const override { return qt_own_->state(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && text_ != nullptr) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface && editable_ != nullptr) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString attributes(int offset, int* start, int* end) const override {
        const int count = text_->characterCount();
        if (offset < 0 || offset > count || count == 0) {
            *start = *end = offset;
            return {};
        }
        *start = 0;
        *end = count;
        return drawn_attributes(static_cast<const QLineEdit*>(object()));
    }

    void selection(int index, int* start, int* end) const override {
        text_->selection(index, start, end);
    }
    int selectionCount() const override { return text_->selectionCount(); }
    void addSelection(int start, int end) override { text_->addSelection(start, end); }
    void removeSelection(int index) override { text_->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        text_->setSelection(index, start, end);
    }
    int cursorPosition() const override { return text_->cursorPosition(); }
    void setCursorPosition(int position) override { text_->setCursorPosition(position); }
    QString text(int start, int end) const override { return text_->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return text_->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return text_->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return text_->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return text_->characterCount(); }
    QRect characterRect(int offset) const override { return text_->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return text_->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { text_->scrollToSubstring(start, end); }

    void deleteText(int start, int end) override { editable_->deleteText(start, end); }
    void insertText(int offset, const QString& text) override {
        editable_->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        editable_->replaceText(start, end, text);
    }

  private:
    QAccessibleInterface* qt_own_;
    QAccessibleTextInterface* text_;
    QAccessibleEditableTextInterface* editable_;
};

} // namespace

QAccessibleInterface* line_edit_interface(QObject* object) {
    // While Qt's own interface is asked for below, the factory that called here gets nullptr,
    // so that Qt's factories make it.
    static bool asking_qt = false;
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit == nullptr || asking_qt) {
        return nullptr;
    }
    // A spin box's line edit has no interface of its own: the spin box presents its text.
    if (edit->objectName() == QLatin1String("qt_spinbox_lineedit")) {
        return nullptr;
    }
    asking_qt = true;
    QAccessibleInterface* qt_own = QAccessible::queryAccessibleInterface(edit);
    asking_qt = false;
    if (qt_own == nullptr) {
        return nullptr;
    }
    // Qt's interface stays in the cache too (it can't be taken out without being deleted), but
    // the line edit is now found through this one.
    return new line_edit_interface_impl(edit, qt_own);
}

} // namespace suite
