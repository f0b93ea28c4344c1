// The start of the program: the transformation comes first, before any window exists.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pointshift {

// Creates `transformer` with PROJ's data in `search_paths` (the program's are those of
// proj_search_paths). When PROJ can't create it, writes why to `diagnostics`, shows it in the
// error box "Error" and returns false; the program then ends with a failure status.
bool create_transformer(std::ostream& diagnostics, const std::vector<std::string>& search_paths);

} // namespace pointshift
