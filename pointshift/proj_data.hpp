// Where PROJ finds its data (proj.db) for the program's transformation.
#pragma once

#include <string>
#include <vector>

namespace pointshift {

// The folders where PROJ looks for its data. On Windows the programs ship it in share\proj
// beside the executable, as there is no system-wide PROJ there; elsewhere none, so that PROJ
// looks where it always does (the system's proj-data). Paths are UTF-8.
std::vector<std::string> proj_search_paths();

#ifdef _WIN32
// share\proj beside `program` (the full path of an .exe), in the extended form "\\?\": PROJ
// and SQLite open proj.db by the name they are given, and in a folder of 241 characters or
// more, where Windows still starts the programs, that name is past the 260 that a Windows
// without long path support takes.
std::vector<std::string> proj_search_paths_beside(const std::string& program);
#endif

} // namespace pointshift
