// The start of the program: the transformation comes first, before any window exists.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pointshift {

// Creates `transformer` (PROJ's data looked up as coordinate_transformation describes). When
// PROJ can't create it, writes why to `diagnostics`, shows it in the error box "Error" and
// returns false; the program then ends with a failure status.
bool create_transformer(std::ostream& diagnostics,
                        const std::vector<std::string>& search_paths = {});

} // namespace pointshift
