// The start of the program: the transformation comes first, before any window exists.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pointshift {

// The folders where PROJ looks for its data (proj.db). On Windows the programs ship it in
// share\proj beside the executable, as there is no system-wide PROJ there; elsewhere none,
// so that PROJ looks where it always does (the system's proj-data).
std::vector<std::string> proj_search_paths();

// Creates `transformer` with PROJ's data in `search_paths`. When PROJ can't create it, writes
// why to `diagnostics`, shows it in the error box "Error" and returns false; the program then
// ends with a failure status.
bool create_transformer(std::ostream& diagnostics, const std::vector<std::string>& search_paths);

} // namespace pointshift
