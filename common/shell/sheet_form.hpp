// The form of the three sheet programs, its browse handlers, and the reading of its five
// numbers.
#pragma once

#include "common/core/frame_geometry.hpp"

#include <QString>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace suite {

enum class destination_kind { file, folder };

// What differs between the three programs' forms, each program stating all of it.
struct sheet_form_style {
    QString title;
    std::array<QString, 5> row_labels;
    std::array<QString, 5> defaults;
    bool wide_number_fields; // width 30 characters, or the toolkit's default
    destination_kind destination;
    QString destination_label;
    QString browse_text;
    int browse_pad_y;
    QString generate_text;
    QString generate_background;
    bool generate_bold_arial; // "Arial" 10 bold, else the toolkit default font
    int generate_width_chars;
    int generate_pad_y;
};

struct sheet_form {
    QWidget* root = nullptr;
    QLineEdit* ent_width = nullptr;
    QLineEdit* ent_height = nullptr;
    QLineEdit* ent_scale = nullptr;
    QLineEdit* ent_x = nullptr;
    QLineEdit* ent_y = nullptr;
    QLineEdit* destination = nullptr; // ent_file or ent_dir
    destination_kind destination_is = destination_kind::file;
    QPushButton* btn_browse = nullptr;
    QPushButton* btn_generate = nullptr;
    QLabel* link_label = nullptr;
};

// Builds the window with its form, rows 0 to 7, and wires the buttons: browse to browse_file
// or browse_directory for `destination`, generate to `generate`. The caller owns form.root.
sheet_form build_sheet_form(const sheet_form_style& style, std::function<void()> generate);

// The save-as dialog "Save DXF File As"; a chosen path replaces the field's text.
void browse_file(QLineEdit* ent_file);
// The folder chooser "Select Output Directory"; a chosen folder replaces the field's text.
void browse_directory(QLineEdit* ent_dir);

// The five numbers in the order width, height, scale, x_offset, y_offset; the first field
// that isn't a number takes the focus and throws invalid_number, and later fields are not
// read.
sheet_params read_sheet_params(const sheet_form& form);

// The "Warning" box with `text` about the destination, then the focus on the destination
// field, where the user goes next.
void warn_about_destination(const sheet_form& form, const QString& text);

} // namespace suite
