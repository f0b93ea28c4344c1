/*
 * Reads and writes whole files through QFile.
 */
#include "tests/support/file_bytes.hpp"

#include <QFile>

namespace test_support {

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool write_all(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QFile buffers writes, so an error may show only at the flush.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace test_support
