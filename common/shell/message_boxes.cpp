/*
 * Sends each kind of box through current_dialogs(), as plain text, so markup in a message or a
 * file name is shown and not interpreted. report_failures runs a handler's work and ends in
 * show_error whichever way the work throws; the exception stops there and the caller carries on
 * normally.
 */
#include "common/shell/message_boxes.hpp"

#include "common/core/failures.hpp"
#include "common/shell/dialogs.hpp"
#include "common/shell/read_number.hpp"

#include <exception>
#include <string>

namespace suite {
namespace {

// A failure's description as shown after a message prefix: a suite::failure's whole
// description (NULs included), else what() as UTF-8.
QString description_of(const std::exception& failure) {
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, which
    // leads to the what() branch.
    if (const auto* described = dynamic_cast<const suite::failure*>(&failure)) {
        const std::string& text = described->description();
        // The size is passed explicitly because a conversion from a bare char pointer would stop
        // at the first NUL.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return QString::fromUtf8(failure.what());
}

} // namespace

void show_warning(QWidget* parent, const QString& title, const QString& text) {
    current_dialogs().show_box(parent, box_kind::warning, title, text, Qt::PlainText);
}

void show_information(QWidget* parent, const QString& title, const QString& text) {
    current_dialogs().show_box(parent, box_kind::information, title, text, Qt::PlainText);
}

void show_error(QWidget* parent, const QString& title, const QString& text) {
    current_dialogs().show_box(parent, box_kind::error, title, text, Qt::PlainText);
}

void report_failures(QWidget* root, const QString& prefix,
                     const std::optional<fixed_box>& invalid_number_box,
                     const std::function<void()>& work) {
    // Shared by every branch except the one with a fixed box, which brings its own title.
    const QString title = QStringLiteral("Error");
    try {
        work();
    } catch (const invalid_number& failure) {
        // This handler has to stand before the std::exception one, which would otherwise catch
        // invalid_number as well and leave the fixed box unused.
        if (invalid_number_box) {
            show_error(root, invalid_number_box->title, invalid_number_box->text);
        } else {
            show_error(root, title, prefix + description_of(failure));
        }
    } catch (const std::exception& failure) {
        show_error(root, title, prefix + description_of(failure));
    } catch (...) {
        show_error(root, title, prefix + QStringLiteral("unknown failure"));
    }
}

} // namespace suite
