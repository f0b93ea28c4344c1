#include "common/shell/user_folders.hpp"

#include "common/core/path_rules.hpp"
#include "common/shell/field_text.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include "common/platform/wide_text.hpp"
#endif

namespace suite {
namespace {

#ifndef _WIN32
bool has_parent_step(const QString& path) {
    const QStringList names = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    return names.contains(QStringLiteral(".."));
}
#endif

#ifdef _WIN32
// The long names of the folders an absolute path goes through ("C:\PROGRA~1" is named
// "C:\Program Files", as Explorer names it), where the path exists; drive letters and shares
// stay as they are.
QString long_names(const QString& absolute) {
    const std::wstring given = platform::wide(path_text(absolute));
    std::wstring named(given.size() + MAX_PATH, L'\0');
    const DWORD length =
        GetLongPathNameW(given.c_str(), named.data(), static_cast<DWORD>(named.size()));
    if (length == 0 || length >= named.size()) {
        return absolute;
    }
    named.resize(length);
    return QString::fromStdString(platform::narrow(named));
}
#endif

} // namespace

QString documents_folder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const bool there = !documents.isEmpty() && QFileInfo(documents).isDir();
    return QDir::toNativeSeparators(there ? documents : QDir::homePath());
}

std::string destination_path(const QString& text) {
    return resolved_in(path_text(text), path_text(documents_folder()));
}

QString dialog_folder(const QString& text, bool names_a_folder) {
    const std::string path = destination_path(text);
    const std::string folder = names_a_folder ? path : folder_part(path);
    const QString candidate = QString::fromStdString(folder);
    if (!folder.empty() && QFileInfo(candidate).isDir()) {
        return QString::fromStdString(absolute_path(folder));
    }
    return documents_folder();
}

std::string absolute_path(const std::string& path) {
    if (path.empty() || path.rfind("\\\\?\\", 0) == 0) {
        return path;
    }
    const QString given = QString::fromStdString(path);
    const QFileInfo info(given);
    // Qt makes the path absolute and normal by its text, as Windows does (GetFullPathNameW).
    QString absolute = info.absoluteFilePath();
#ifdef _WIN32
    absolute = long_names(absolute);
#else
    if (has_parent_step(given)) {
        const QString found = info.canonicalFilePath();
        absolute = found.isEmpty() ? absolute : found;
    }
#endif
    return path_text(absolute);
}

} // namespace suite
