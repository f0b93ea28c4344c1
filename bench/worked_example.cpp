/*
 * Feeds the same constant sheet numbers to three programs' generated_files. Two of the calls pass
 * a file name, while Splitmask takes a folder and names its two files itself.
 */
#include "bench/worked_example.hpp"

#include "Splitmask/generated_files.hpp"
#include "framewright/generated_files.hpp"
#include "rectwright/generated_files.hpp"

namespace bench {

suite::named_outputs framewright_files() {
    return framewright::generated_files(worked_example, "framewright.dxf", "sheettools.example.com",
                                        "2025-01-01");
}

suite::named_outputs splitmask_files() {
    return splitmask::generated_files(worked_example, "");
}

suite::named_outputs rectwright_files() {
    return rectwright::generated_files(worked_example, "rectwright.dxf");
}

} // namespace bench
