/*
 * Builds the input form of a sheet tool and reads it back. build_sheet_form lays out a
 * three-column grid of five number rows, a destination row with its Browse button, the generate
 * button and a link, and wires the clicks, Enter and tab order. The returned sheet_form holds
 * plain pointers to widgets that live under form.root, so it is usable only while that root
 * exists. Browsing just writes a path into the destination field; read_sheet_params parses the
 * number fields' text at the moment it is called.
 */
#include "common/sheet_form.hpp"

#include "common/focus_ring.hpp"
#include "common/key_actions.hpp"
#include "common/tool_shell.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <utility>

namespace suite {
namespace {

// Widths given in characters, as the form's layout states them.
int chars_wide(const QWidget* widget, int chars) {
    // The width follows the font the widget has now, so set the font first. With an average
    // character of 7 pixels, 30 characters give 7 * 30 + 12 = 222 pixels.
    return widget->fontMetrics().averageCharWidth() * chars + 12;
}

// A cell's padding, in pixels: a widget inside a margin box.
QWidget* padded(QWidget* parent, QWidget* content, int pad_x, int pad_top, int pad_bottom) {
    auto* box = new QWidget(parent);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(pad_x, pad_top, pad_x, pad_bottom);
    // The layout makes `content` a child of the box, whatever parent it was created with, so the
    // box deletes it.
    layout->addWidget(content, 0, 0);
    return box;
}

QLineEdit* add_row(QGridLayout* grid, QWidget* root, int row, const QString& label_text,
                   const QString& initial, bool wide) {
    auto* label = new QLabel(label_text, root);
    auto* entry = new QLineEdit(initial, root);
    entry->setAccessibleName(label_text);
    // An "&" shortcut in the label's text moves the focus to the entry, which needs this link.
    label->setBuddy(entry);
    if (wide) {
        entry->setFixedWidth(chars_wide(entry, 30));
    }
    grid->addWidget(padded(root, label, 10, 5, 5), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(padded(root, entry, 10, 5, 5), row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return entry;
}

QPushButton* make_generate_button(QWidget* root, const sheet_form_style& style) {
    auto* button = new QPushButton(style.generate_text, root);
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton { background-color: %1; color: white; border: 1px solid #102030; "
            "padding: 4px; }")
            .arg(style.generate_background));
    if (style.generate_bold_arial) {
        QFont font(QStringLiteral("Arial"), 10);
        font.setBold(true);
        button->setFont(font);
    }
    // Comes after the font is chosen, because the width is measured from the button's font.
    button->setFixedWidth(chars_wide(button, style.generate_width_chars));
    show_focus_ring(button);
    return button;
}

} // namespace

sheet_form build_sheet_form(const sheet_form_style& style, std::function<void()> generate) {
    sheet_form form;
    form.root = make_root(style.title);
    auto* grid = new QGridLayout(form.root);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order must match style.row_labels and style.defaults: row 0 fills ent_width and row 4
    // fills ent_y, each with the label and default at the same index.
    QLineEdit** number_fields[5] = {&form.ent_width, &form.ent_height, &form.ent_scale, &form.ent_x,
                                    &form.ent_y};
    for (int row = 0; row < 5; ++row) {
        *number_fields[row] = add_row(grid, form.root, row, style.row_labels[row],
                                      style.defaults[row], style.wide_number_fields);
    }
    form.destination =
        add_row(grid, form.root, 5, style.destination_label, QString(), /*wide=*/true);
    form.destination->setObjectName(style.destination == destination_kind::file
                                        ? QStringLiteral("ent_file")
                                        : QStringLiteral("ent_dir"));

    form.btn_browse = new QPushButton(style.browse_text, form.root);
    show_focus_ring(form.btn_browse);
    grid->addWidget(padded(form.root, form.btn_browse, 5, style.browse_pad_y, style.browse_pad_y),
                    5, 2);
    // The handlers copy this pointer instead of referring to `form`, a local that is gone by the
    // time of a click. The field and the button share a root.
    QLineEdit* destination = form.destination;
    if (style.destination == destination_kind::file) {
        QObject::connect(form.btn_browse, &QPushButton::clicked,
                         [destination] { browse_file(destination); });
    } else {
        QObject::connect(form.btn_browse, &QPushButton::clicked,
                         [destination] { browse_directory(destination); });
    }

    form.btn_generate = make_generate_button(form.root, style);
    // `generate` gets no arguments, so it has to reach the form by itself. It must hold a
    // callable: calling an empty std::function throws.
    QObject::connect(form.btn_generate, &QPushButton::clicked, std::move(generate));
    grid->addWidget(
        padded(form.root, form.btn_generate, 0, style.generate_pad_y, style.generate_pad_y), 6, 0,
        1, 3, Qt::AlignHCenter);

    form.link_label = make_site_link(form.root);
    grid->addWidget(padded(form.root, form.link_label, 0, 0, 10), 7, 0, 1, 3, Qt::AlignHCenter);

    // Enter in any field, or on the focused generate button, generates; on Browse it browses.
    enter_clicks(form.btn_generate, {form.ent_width, form.ent_height, form.ent_scale, form.ent_x,
                                     form.ent_y, form.destination});
    enter_clicks(form.btn_browse, {});

    // Each call puts its second widget right after its first, so the pairs must run from front to
    // back. A widget added in between needs its neighbours' pair split in two.
    QWidget::setTabOrder(form.ent_width, form.ent_height);
    QWidget::setTabOrder(form.ent_height, form.ent_scale);
    QWidget::setTabOrder(form.ent_scale, form.ent_x);
    QWidget::setTabOrder(form.ent_x, form.ent_y);
    QWidget::setTabOrder(form.ent_y, form.destination);
    QWidget::setTabOrder(form.destination, form.btn_browse);
    QWidget::setTabOrder(form.btn_browse, form.btn_generate);
    QWidget::setTabOrder(form.btn_generate, form.link_label);
    return form;
}

void browse_file(QLineEdit* ent_file) {
    save_as_request request;
    request.title = QStringLiteral("Save DXF File As");
    request.filter_name = QStringLiteral("DXF Files");
    request.filter_pattern = QStringLiteral("*.dxf");
    request.default_suffix = QStringLiteral("dxf");
    const QString chosen = current_dialogs().save_file_name(ent_file->window(), request);
    // An empty answer leaves the path already in the field untouched.
    if (!chosen.isEmpty()) {
        ent_file->setText(chosen);
    }
}

void browse_directory(QLineEdit* ent_dir) {
    const QString chosen = current_dialogs().existing_directory(
        ent_dir->window(), QStringLiteral("Select Output Directory"));
    if (!chosen.isEmpty()) {
        ent_dir->setText(chosen);
    }
}

// The destination isn't part of the result; a caller takes it from form.destination.
sheet_params read_sheet_params(const sheet_form& form) {
    sheet_params p;
    p.width = read_number_of(form.ent_width, form.ent_width->text());
    p.height = read_number_of(form.ent_height, form.ent_height->text());
    p.scale = read_number_of(form.ent_scale, form.ent_scale->text());
    p.x_offset = read_number_of(form.ent_x, form.ent_x->text());
    p.y_offset = read_number_of(form.ent_y, form.ent_y->text());
    return p;
}

void warn_about_destination(const sheet_form& form, const QString& text) {
    show_warning(form.root, QStringLiteral("Warning"), text);
    // Runs once show_warning has returned, leaving the cursor in the field to be corrected.
    form.destination->setFocus(Qt::OtherFocusReason);
}

} // namespace suite
