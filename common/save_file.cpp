#include "common/save_file.hpp"

#include "common/core/failures.hpp"

#include <QFile>
#include <QSaveFile>

namespace suite {
namespace {

[[noreturn]] void fail(const QString& description, const QString& path) {
    throw file_error(
        (description + QStringLiteral(": '") + path + QStringLiteral("'")).toStdString());
}

} // namespace

void save_file(const QString& path, const std::string& bytes) {
    // QSaveFile writes into a temporary file beside the target and renames it over the target
    // on commit; a failure on the way removes the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(file.errorString(), path);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const QString description = file.errorString();
        file.cancelWriting();
        fail(description, path);
    }
    if (!file.commit()) {
        fail(file.errorString(), path);
    }
}

void append_file(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        fail(file.errorString(), path);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        fail(file.errorString(), path);
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        fail(file.errorString(), path);
    }
}

} // namespace suite
