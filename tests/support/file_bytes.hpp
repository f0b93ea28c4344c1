// Whole files read and written as bytes, for tests that check what is on disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace test_support {

// The whole file, or "<missing>" when it can't be opened.
QByteArray read_all(const QString& path);

// Creates or replaces the file with exactly `bytes`; false when that fails.
bool write_all(const QString& path, const QByteArray& bytes);

} // namespace test_support
