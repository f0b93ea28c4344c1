// Where PROJ finds its data (proj.db) for the program's transformation.
#pragma once

#include <string>
#include <vector>

namespace pointshift {

// The folders where PROJ looks for its data. On Windows the programs ship it in share\proj
// beside the executable, as there is no system-wide PROJ there; elsewhere none, so that PROJ
// looks where it always does (the system's proj-data). Paths are UTF-8.
std::vector<std::string> proj_search_paths();

} // namespace pointshift
