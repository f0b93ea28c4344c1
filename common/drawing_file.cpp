#include "drawing_file.hpp"

#include "save_file.hpp"

#include <serialise.hpp>

namespace suite {

void save_drawing(const dxf::drawing& drawing, const QString& path) {
    save_file(path, dxf::serialise(drawing));
}

} // namespace suite
