// The one seam between the handlers and the modal parts of the desktop: message boxes,
// file dialogs and the web browser. The programs use the Qt implementation; tests install a
// scripted one that answers the dialogs and records every box that was shown.
#pragma once

#include <QString>
#include <QUrl>
#include <Qt>

class QWidget;

namespace suite {

enum class box_kind { warning, information, error };

struct save_as_request {
    QString title;
    QString filter_name;    // e.g. "DXF Files"
    QString filter_pattern; // e.g. "*.dxf"
    QString default_suffix; // without the dot, e.g. "dxf"; added when the name has none
    QString initial_name;   // may be empty
    QString start_folder;   // where the dialog opens
    bool confirm_overwrite = true;
};

// Every box and dialog is given the program's window as its parent, so that it opens over
// that window (the active window is unset just after a file dialog closes).
class dialogs {
  public:
    virtual ~dialogs() = default;
    // A modal box; `format` says how `text` is read (the suite shows plain text only).
    virtual void show_box(QWidget* parent, box_kind kind, const QString& title, const QString& text,
                          Qt::TextFormat format) = 0;
    // The chosen path, or an empty string when the user cancelled.
    virtual QString save_file_name(QWidget* parent, const save_as_request& request) = 0;
    virtual QString existing_directory(QWidget* parent, const QString& title,
                                       const QString& start_folder) = 0;
    virtual void open_url(const QUrl& url) = 0;
};

// The boxes shown over `widget`'s window leave `widget` in sight where the screen has room
// for that: a result the user reads on while the box is open.
void keep_in_sight_of_boxes(QWidget* widget);

// The dialogs in use; the Qt implementation unless a test has installed another.
dialogs& current_dialogs();

// Installs `replacement` (not owned) until the next call; nullptr restores the Qt dialogs.
void set_dialogs(dialogs* replacement);

} // namespace suite
