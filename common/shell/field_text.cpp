/*
 * Wraps read_number so that a failed read marks its field before the exception goes on, and
 * unifies a path's separators before converting it to UTF-8.
 */
#include "common/shell/field_text.hpp"

#include "common/core/failures.hpp"
#include "common/shell/read_number.hpp"

#include <QDir>
#include <QLineEdit>

namespace suite {

double read_number_of(QLineEdit* field, const QString& text) {
    try {
        return read_number(text);
    } catch (const invalid_number&) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        // Rethrows the same exception, so its description reaches the caller unchanged.
        throw;
    }
}

std::string path_text(const QString& text) {
    return QDir::toNativeSeparators(text).toStdString();
}

} // namespace suite
