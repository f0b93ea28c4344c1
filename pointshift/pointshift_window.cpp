#include "pointshift/pointshift_window.hpp"

#include "pointshift/input_text.hpp"
#include "pointshift/log_line.hpp"

#include "common/core/number_format.hpp"
#include "common/files/files.hpp"
#include "common/shell/dialogs.hpp"
#include "common/shell/field_selection.hpp"
#include "common/shell/field_text.hpp"
#include "common/shell/focus_ring.hpp"
#include "common/shell/key_actions.hpp"
#include "common/shell/message_boxes.hpp"
#include "common/shell/screen_fit.hpp"
#include "common/shell/user_folders.hpp"
#include "common/shell/window_frame.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace pointshift {

std::unique_ptr<coordinate_transformation> transformer;

QWidget* root = nullptr;
QLineEdit* entry_lat = nullptr;
QLineEdit* entry_lon = nullptr;
QPushButton* btn_convert = nullptr;
QLabel* result_label = nullptr;
QLabel* footer = nullptr;

std::optional<std::string> saved_output_path;

namespace {

// Padding in pixels that gives way when the window is smaller than the stack asks for.
void add_padding(QVBoxLayout* stack, int pixels) {
    stack->addSpacerItem(new QSpacerItem(0, pixels, QSizePolicy::Minimum, QSizePolicy::Maximum));
}

// Stacks `widget` centred, with its padding in pixels above and below.
void stack_centred(QVBoxLayout* stack, QWidget* widget, int pad_above, int pad_below) {
    add_padding(stack, pad_above);
    stack->addWidget(widget, 0, Qt::AlignHCenter);
    add_padding(stack, pad_below);
}

QLineEdit* add_entry(QVBoxLayout* stack, const QString& label_text, const QString& name,
                     const QString& initial) {
    auto* label = new QLabel(label_text, root);
    auto* entry = new QLineEdit(initial, root);
    entry->setObjectName(name);
    entry->setAccessibleName(label_text);
    suite::select_after_focus(entry);
    label->setBuddy(entry);
    stack_centred(stack, label, 15, 0);
    stack_centred(stack, entry, 5, 5);
    return entry;
}

QPushButton* make_convert_button() {
    auto* button = new QPushButton(QStringLiteral("Convert"), root);
    button->setObjectName(QStringLiteral("btn_convert"));
    // With a border of its own the button is drawn flat, in the green it names; the style's
    // gradient would make it lighter.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: green; color: white; "
                                         "border: none; padding: 4px 12px; }"));
    suite::show_focus_ring(button);
    QObject::connect(button, &QPushButton::clicked, [] { perform_conversion(); });
    return button;
}

QLabel* make_result_label() {
    auto* label = new QLabel(QStringLiteral("X: ---\nY: ---"), root);
    label->setObjectName(QStringLiteral("result_label"));
    QFont font(QStringLiteral("Arial"), 20);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    // Reached by Tab and selectable, so that the coordinates can be copied; its focus shown
    // in a margin kept for the rings.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setMargin(2 * suite::focus_ring_width);
    suite::show_focus_ring(label);
    return label;
}

void show_result(const grid_point& point) {
    result_label->setText(
        QStringLiteral("X: ") + QString::fromStdString(suite::fixed3_text(point.easting)) +
        QStringLiteral("\nY: ") + QString::fromStdString(suite::fixed3_text(point.northing)));
    result_label->setStyleSheet(QStringLiteral("color: blue;"));
    // A screen reader speaks what takes the focus: the new result does, also when it had the
    // focus already.
    if (result_label->hasFocus()) {
        result_label->clearFocus();
    }
    result_label->setFocus(Qt::OtherFocusReason);
}

// The log file chosen in the save-as dialog, or nothing when the user cancelled. The log is
// appended to, so picking an existing file asks no question about replacing it.
std::optional<std::string> choose_log_file() {
    suite::save_as_request request;
    request.title = QStringLiteral("Save Output");
    request.filter_name = QStringLiteral("Text Files");
    request.filter_pattern = QStringLiteral("*.txt");
    request.default_suffix = QStringLiteral("txt");
    request.initial_name = QStringLiteral("output.txt");
    request.confirm_overwrite = false;
    request.start_folder = suite::documents_folder();
    const QString chosen = suite::current_dialogs().save_file_name(root, request);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return suite::destination_path(chosen);
}

} // namespace

QWidget* build_window() {
    // WINDOW_TITLE: the title this folder's CMakeLists.txt gives the program.
    root = suite::make_root(QStringLiteral(WINDOW_TITLE));
    root->setObjectName(QStringLiteral("root"));
    auto* stack = new QVBoxLayout(root);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    entry_lat = add_entry(stack, QStringLiteral("Latitude:"), QStringLiteral("entry_lat"),
                          QStringLiteral("38.20"));
    entry_lon = add_entry(stack, QStringLiteral("Longitude:"), QStringLiteral("entry_lon"),
                          QStringLiteral("-84.87"));
    btn_convert = make_convert_button();
    stack_centred(stack, btn_convert, 20, 20);
    result_label = make_result_label();
    stack_centred(stack, result_label, 0, 0);
    suite::keep_in_sight_of_boxes(result_label);

    // The site link sits against the bottom edge, stretched across the width.
    footer = suite::make_site_link(root, QStringLiteral("footer"));
    footer->setAlignment(Qt::AlignCenter);
    stack->addStretch(1);
    add_padding(stack, 20);
    stack->addWidget(footer);
    add_padding(stack, 10);

    suite::enter_clicks(btn_convert, {entry_lat, entry_lon});

    QWidget::setTabOrder(entry_lat, entry_lon);
    QWidget::setTabOrder(entry_lon, btn_convert);
    QWidget::setTabOrder(btn_convert, result_label);
    QWidget::setTabOrder(result_label, footer);
    suite::fit_to_screen(root, QSize(500, 350));
    return root;
}

void perform_conversion() {
    const suite::fixed_box invalid_number_box{
        QStringLiteral("Input Error"),
        QStringLiteral("Invalid characters detected. Use '.' for decimals and '-' for negatives.")};
    suite::report_failures(root, QStringLiteral("Transformation failed: "), invalid_number_box, [] {
        const double lat =
            suite::read_number_of(entry_lat, prepared_number_text(entry_lat->text()));
        const double lon =
            suite::read_number_of(entry_lon, prepared_number_text(entry_lon->text()));
        const grid_point point = transformer->forward(lon, lat);
        show_result(point);
        if (!saved_output_path) {
            saved_output_path = choose_log_file();
            if (!saved_output_path) {
                return; // cancelled: the result stays shown, nothing is logged
            }
        }
        suite::files::append_line(*saved_output_path,
                                  log_line(lat, lon, point.easting, point.northing));
        suite::show_information(
            root, QStringLiteral("Saved"),
            QStringLiteral("Coordinates appended to:\n") +
                QString::fromStdString(suite::absolute_path(*saved_output_path)));
    });
}

} // namespace pointshift
