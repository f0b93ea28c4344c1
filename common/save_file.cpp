#include "common/save_file.hpp"

#include "common/file_io.hpp"

namespace suite {

// Paths travel as UTF-8, the file-name encoding Qt 6 uses on Unix; on Windows file_io turns
// them into UTF-16. A NUL in the text stays in and is refused there.
void save_file(const QString& path, const std::string& bytes) {
    replace_file(path.toStdString(), bytes);
}

void append_line(const QString& path, const std::string& line) {
    append_whole_line(path.toStdString(), line);
}

} // namespace suite
