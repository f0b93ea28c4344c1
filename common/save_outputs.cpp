/*
 * Passes the outputs in order to one shared files::output_set, then calls finish() after the last.
 */
#include "common/save_outputs.hpp"

#include "common/files/files.hpp"

namespace suite {

void save_outputs(const named_outputs& outputs) {
    files::output_set saved;
    for (const named_output& output : outputs) {
        saved.replace(output.name, output.bytes);
    }
    saved.finish();
}

} // namespace suite
