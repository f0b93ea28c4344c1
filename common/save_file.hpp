// Writing files: whole new files atomically, and appending to a log.
#pragma once

#include <QString>

#include <string>

namespace suite {

// Writes `bytes` to `path` as the whole new content, creating or replacing the file. The new
// content appears at once or not at all: a failed save leaves no partial file and leaves an
// earlier file of that name untouched. Throws file_error with the system's description.
void save_file(const QString& path, const std::string& bytes);

// Appends `bytes` to the file at `path`, creating it when missing. Throws file_error.
void append_file(const QString& path, const std::string& bytes);

} // namespace suite
