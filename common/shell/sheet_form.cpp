/*
 * Builds the sheet window on a three-column grid and reads it back. Rows 0 to 4 hold the number
 * fields, row 5 the destination with Browse, row 6 the generate button, row 7 the link, and row 8
 * takes spare height. The sheet_form returned holds plain pointers to widgets parented to root, so
 * they are valid only while root lives. Browsing writes a chosen path into the destination field;
 * read_sheet_params takes the numbers from the other five and throws at the first that can't be
 * read.
 */
#include "common/shell/sheet_form.hpp"

#include "common/shell/dialogs.hpp"
#include "common/shell/field_selection.hpp"
#include "common/shell/field_text.hpp"
#include "common/shell/focus_ring.hpp"
#include "common/shell/key_actions.hpp"
#include "common/shell/message_boxes.hpp"
#include "common/shell/padded_item.hpp"
#include "common/shell/screen_fit.hpp"
#include "common/shell/user_folders.hpp"
#include "common/shell/window_frame.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

#include <utility>

namespace suite {
namespace {

// Widths given in characters, as the form's layout states them.
int chars_wide(const QWidget* widget, int chars) {
    // With an average character width of 7, 30 characters give 7 * 30 + 12 = 222 pixels.
    return widget->fontMetrics().averageCharWidth() * chars + 12;
}

// Puts `widget` into the grid cell with its padding in pixels: horizontal on both sides,
// vertical above and below.
void place(QGridLayout* grid, QWidget* widget, int row, int column, int column_span,
           QMargins padding, Qt::Alignment alignment, int preferred_width = 0) {
    // The grid owns the padded_item but not the widget inside it, which belongs to its parent.
    grid->addItem(new padded_item(widget, padding, alignment, preferred_width), row, column, 1,
                  column_span);
}

QLineEdit* add_row(QGridLayout* grid, QWidget* root, int row, const QString& label_text,
                   const QString& initial, bool wide) {
    auto* label = new QLabel(label_text, root);
    auto* entry = new QLineEdit(initial, root);
    // The label's text doubles as the field's accessible name, so a screen reader announces the
    // same words that are seen.
    entry->setAccessibleName(label_text);
    select_after_focus(entry);
    // As the label's buddy, the field takes the focus when a mnemonic in the label is pressed.
    label->setBuddy(entry);
    const QMargins padding(10, 5, 10, 5);
    place(grid, label, row, 0, 1, padding, Qt::AlignRight | Qt::AlignVCenter);
    // The field starts at its width and grows with the window.
    place(grid, entry, row, 1, 1, padding, Qt::AlignVCenter, wide ? chars_wide(entry, 30) : 0);
    return entry;
}

QPushButton* make_generate_button(QWidget* root, const sheet_form_style& style) {
    auto* button = new QPushButton(style.generate_text, root);
    // The colour is inserted into the style sheet as text, so generate_background must be
    // something a style sheet accepts as a colour.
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
    // Measured after the font is set, because chars_wide reads the button's current font metrics;
    // earlier, the width would be that of the default font.
    button->setFixedWidth(chars_wide(button, style.generate_width_chars));
    show_focus_ring(button);
    return button;
}

} // namespace

sheet_form build_sheet_form(const sheet_form_style& style, std::function<void()> generate) {
    sheet_form form;
    form.root = make_root(style.title);
    auto* grid = new QGridLayout(form.root);
    // The grid adds no gaps of its own, as each padded_item already carries its padding.
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Wider, the fields take the room; taller, the room goes below the form.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);
    // Holds the addresses of the form's members so that the loop can fill them in. The order must
    // match row_labels and defaults in the style: entry 2 is the scale in all three.
    QLineEdit** number_fields[5] = {&form.ent_width, &form.ent_height, &form.ent_scale, &form.ent_x,
                                    &form.ent_y};
    for (int row = 0; row < 5; ++row) {
        *number_fields[row] = add_row(grid, form.root, row, style.row_labels[row],
                                      style.defaults[row], style.wide_number_fields);
    }
    // The destination starts empty and is wide whatever the style says about the number fields.
    form.destination =
        add_row(grid, form.root, 5, style.destination_label, QString(), /*wide=*/true);
    form.destination_is = style.destination;
    // The object name tells which kind of destination the form has, a file or a folder.
    form.destination->setObjectName(style.destination == destination_kind::file
                                        ? QStringLiteral("ent_file")
                                        : QStringLiteral("ent_dir"));

    form.btn_browse = new QPushButton(style.browse_text, form.root);
    show_focus_ring(form.btn_browse);
    // Browse keeps its size, beside its field.
    place(grid, form.btn_browse, 5, 2, 1, QMargins(5, style.browse_pad_y, 5, style.browse_pad_y),
          Qt::AlignLeft | Qt::AlignVCenter);
    // The handlers capture this pointer by value; capturing form would leave them with a reference
    // to a local that is gone after the return.
    QLineEdit* destination = form.destination;
    if (style.destination == destination_kind::file) {
        QObject::connect(form.btn_browse, &QPushButton::clicked,
                         [destination] { browse_file(destination); });
    } else {
        QObject::connect(form.btn_browse, &QPushButton::clicked,
                         [destination] { browse_directory(destination); });
    }

    form.btn_generate = make_generate_button(form.root, style);
    // The action is moved into the connection, so `generate` is empty from here on; Enter reaches
    // it through the button's click.
    QObject::connect(form.btn_generate, &QPushButton::clicked, std::move(generate));
    place(grid, form.btn_generate, 6, 0, 3,
          QMargins(0, style.generate_pad_y, 0, style.generate_pad_y),
          Qt::AlignHCenter | Qt::AlignVCenter);

    form.link_label = make_site_link(form.root, QStringLiteral("link_label"));
    place(grid, form.link_label, 7, 0, 3, QMargins(0, 0, 0, 10),
          Qt::AlignHCenter | Qt::AlignVCenter);
    // The empty expanding item gives row 8 something to stretch, which keeps the rows above
    // together at the top.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 3);

    // Enter in any field, or on the focused generate button, generates; on Browse it browses.
    enter_clicks(form.btn_generate, {form.ent_width, form.ent_height, form.ent_scale, form.ent_x,
                                     form.ent_y, form.destination});
    enter_clicks(form.btn_browse, {});

    // Each call places its second widget right after its first, so the chain must run from the
    // first field onwards. It comes after every widget has been made, since creation order would
    // otherwise decide where Tab goes.
    QWidget::setTabOrder(form.ent_width, form.ent_height);
    QWidget::setTabOrder(form.ent_height, form.ent_scale);
    QWidget::setTabOrder(form.ent_scale, form.ent_x);
    QWidget::setTabOrder(form.ent_x, form.ent_y);
    QWidget::setTabOrder(form.ent_y, form.destination);
    QWidget::setTabOrder(form.destination, form.btn_browse);
    QWidget::setTabOrder(form.btn_browse, form.btn_generate);
    QWidget::setTabOrder(form.btn_generate, form.link_label);
    // Comes last because the size hint counts only the rows already in the grid.
    fit_to_screen(form.root, form.root->sizeHint());
    return form;
}

void browse_file(QLineEdit* ent_file) {
    save_as_request request;
    request.title = QStringLiteral("Save DXF File As");
    request.filter_name = QStringLiteral("DXF Files");
    request.filter_pattern = QStringLiteral("*.dxf");
    request.default_suffix = QStringLiteral("dxf");
    // The field's present text decides where the dialog opens; the flag says that it names a file,
    // not the folder itself.
    request.start_folder = dialog_folder(ent_file->text(), /*names_a_folder=*/false);
    const QString chosen = current_dialogs().save_file_name(ent_file->window(), request);
    // An empty answer means nothing was chosen, and the field keeps the path it had.
    if (!chosen.isEmpty()) {
        ent_file->setText(chosen);
    }
}

void browse_directory(QLineEdit* ent_dir) {
    const QString chosen = current_dialogs().existing_directory(
        ent_dir->window(), QStringLiteral("Select Output Directory"),
        dialog_folder(ent_dir->text(), /*names_a_folder=*/true));
    if (!chosen.isEmpty()) {
        ent_dir->setText(chosen);
    }
}

sheet_params read_sheet_params(const sheet_form& form) {
    sheet_params p;
    // The fields are read in the order they stand in the form, so with two bad entries the focus
    // goes to the upper one and the lower isn't looked at until the next try. Ranges aren't
    // checked: zero, negative values, inf and nan are returned as read.
    p.width = read_number_of(form.ent_width, form.ent_width->text());
    p.height = read_number_of(form.ent_height, form.ent_height->text());
    p.scale = read_number_of(form.ent_scale, form.ent_scale->text());
    p.x_offset = read_number_of(form.ent_x, form.ent_x->text());
    p.y_offset = read_number_of(form.ent_y, form.ent_y->text());
    return p;
}

void warn_about_destination(const sheet_form& form, const QString& text) {
    show_warning(form.root, QStringLiteral("Warning"), text);
    // Set after show_warning returns, so the user continues in the field the warning was about.
    form.destination->setFocus(Qt::OtherFocusReason);
}

} // namespace suite
