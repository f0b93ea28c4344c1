/*
 * Turns the whole drawing into bytes before save_file runs, so a refused drawing leaves an
 * existing file untouched.
 */
#include "common/drawing_file.hpp"

#include "common/save_file.hpp"

#include "dxf/serialise.hpp"

namespace suite {

void save_drawing(const dxf::drawing& drawing, const QString& path) {
    save_file(path, dxf::serialise(drawing));
}

} // namespace suite
