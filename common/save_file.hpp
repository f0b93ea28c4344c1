// Writing files from the windows: the one save path (file_io.hpp, which states the save
// contract) with the paths as the user gave them.
#pragma once

#include <QString>

#include <string>

namespace suite {

// Writes `bytes` to `path` as the whole new content, creating or replacing the file: after
// it, the file holds either its old bytes (the call threw) or the complete new bytes. Throws
// file_error, whose description names the path once.
void save_file(const QString& path, const std::string& bytes);

// Appends one whole line to the log at `path`, creating it when missing; a line that can't be
// written whole is cut off again. Throws file_error.
void append_line(const QString& path, const std::string& line);

} // namespace suite
