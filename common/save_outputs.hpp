// Saving the files of one press through the save layer.
#pragma once

#include "common/core/named_output.hpp"

namespace suite {

// Saves each output in order (see files::output_set): one whose folder could not be synced
// doesn't stop the ones after it, and its not_yet_safe is thrown once all are written; any
// other failure is thrown at once, and the outputs after it keep their old bytes.
void save_outputs(const named_outputs& outputs);

} // namespace suite
