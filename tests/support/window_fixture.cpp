/*
 * Gives each window test a fresh window and temporary folders, and turns the boxes it showed into
 * values that can be compared and printed. start() puts the scripted dialogs in place, builds the
 * window and, on POSIX, points the settings environment at a folder of the test's own. The test
 * then fills the form and checks the recorded boxes. stop() checks which window they opened over
 * and undoes the setup in an order that matters.
 */
#include "tests/support/window_fixture.hpp"

#include "common/shell/user_folders.hpp"
#include "tests/support/program_texts.hpp"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

namespace test_support {
namespace {

QString kind_name(suite::box_kind kind) {
    switch (kind) {
    case suite::box_kind::warning:
        return QStringLiteral("warning");
    case suite::box_kind::information:
        return QStringLiteral("information");
    case suite::box_kind::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("unknown kind");
}

QString describe_boxes(const std::vector<shown_box>& boxes) {
    if (boxes.empty()) {
        return QStringLiteral("no box");
    }
    QStringList parts;
    for (const shown_box& box : boxes) {
        QString part = kind_name(box.kind) + " \"" + box.title + "\" \"" + box.text + "\"";
        // Only an unusual format is mentioned, so two lists that differ in format alone still
        // print differently.
        if (box.format != Qt::PlainText) {
            part += QStringLiteral(" (not plain text)");
        }
        parts.append(part);
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString shown_path(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString joined(const QString& folder, const QString& name) {
    return shown_path(folder + QLatin1Char('/') + name);
}

void set_sheet(const suite::sheet_form& form, const QString& width, const QString& height,
               const QString& scale, const QString& x, const QString& y,
               const QString& destination) {
    form.ent_width->setText(width);
    form.ent_height->setText(height);
    form.ent_scale->setText(scale);
    form.ent_x->setText(x);
    form.ent_y->setText(y);
    form.destination->setText(destination);
}

void set_worked_example(const suite::sheet_form& form, const QString& destination) {
    set_sheet(form, "2", "1", "10", "100", "50", destination);
}

// The parent is left out because expected boxes are built without one; stop() checks it instead.
bool operator==(const shown_box& a, const shown_box& b) {
    return a.kind == b.kind && a.title == b.title && a.text == b.text && a.format == b.format;
}

std::vector<shown_box> one_box(suite::box_kind kind, const QString& title, const QString& text) {
    // The two fields not given keep their defaults: plain text and a null parent.
    return {{kind, title, text}};
}

char* toString(const std::vector<shown_box>& boxes) {
    // QTest frees the returned text with delete[], which matches the new[] inside qstrdup.
    return qstrdup(describe_boxes(boxes).toUtf8().constData());
}

void window_fixture::start(const std::function<QWidget*()>& build_window,
                           const QString& dir_template) {
    dialogs = std::make_unique<scripted_dialogs>();
    root.reset(build_window());
    dir = dir_template.isEmpty() ? std::make_unique<QTemporaryDir>()
                                 : std::make_unique<QTemporaryDir>(dir_template);
    working_dir = QDir::currentPath();
#ifndef _WIN32
    own_documents = std::make_unique<QTemporaryDir>();
    QDir(own_documents->path()).mkdir(QStringLiteral("Documents"));
    QFile dirs(own_documents->filePath(QStringLiteral("user-dirs.dirs")));
    if (dirs.open(QIODevice::WriteOnly)) {
        dirs.write("XDG_DOCUMENTS_DIR=\"" + own_documents->filePath("Documents").toUtf8() + "\"\n");
    }
    dirs.close();
    // A variable that is unset gives a null array and one set to nothing an empty array; stop()
    // relies on the difference.
    config_home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", own_documents->path().toUtf8());
    // Qt reads the settings folder from the environment once per process; a file dialog's
    // state would go on into the first test's folder, made anew after it was removed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, own_documents->path());
#endif
    // Asked after the environment is changed, so that on POSIX the lookup can meet the
    // user-dirs.dirs written above.
    documents = suite::documents_folder();
}

void window_fixture::stop() {
    // Every box and file dialog opened over the program's window.
    const std::vector<shown_box> no_boxes;
    const std::vector<QWidget*> no_dialogs;
    // A test may have reset the dialogs, and then there is nothing to check.
    for (const shown_box& box : dialogs ? dialogs->boxes : no_boxes) {
        if (box.parent != root.get()) {
            // Unlike the QFAIL macro, qFail doesn't return from this function, so the teardown
            // below still runs.
            QTest::qFail(qPrintable("a box not over the window: " + describe_boxes({box})),
                         __FILE__, __LINE__);
        }
    }
    for (const QWidget* parent : dialogs ? dialogs->dialog_parents : no_dialogs) {
        if (parent != root.get()) {
            QTest::qFail("a file dialog not over the window", __FILE__, __LINE__);
        }
    }
    // Leaves the temporary folder before it is removed; Windows can't delete a process's current
    // folder.
    QDir::setCurrent(working_dir);
    // The window first: its file dialogs write their state into the settings folder as they go.
    root.reset();
    // Goes after the window, so the seam is still set while the window is destroyed.
    dialogs.reset();
#ifndef _WIN32
    if (config_home.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", config_home);
    }
    own_documents.reset();
#endif
    dir.reset();
}

QStringList window_fixture::files_in_dir() const {
    return QDir(dir->path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool window_fixture::shows_one_error_naming(const QString& subject) const {
    const std::vector<shown_box>& boxes = dialogs->boxes;
    // The count is tested first, so boxes[0] is never read from an empty list.
    return boxes.size() == 1 && boxes[0].kind == suite::box_kind::error &&
           boxes[0].title == QStringLiteral("Error") &&
           boxes[0].text.startsWith(sheet_error_prefix) && boxes[0].text.contains(subject);
}

QString window_fixture::shown_boxes() const {
    return describe_boxes(dialogs->boxes);
}

} // namespace test_support
