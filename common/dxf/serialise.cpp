/*
 * Picks the serialiser by release; any value other than r12 takes the R2010 branch.
 */
#include "common/dxf/serialise.hpp"

#include "common/dxf/internal/serialisers.hpp"

namespace dxf {

std::string serialise(const drawing& d) {
    return d.version == release::r12 ? serialise_r12(d) : serialise_r2010(d);
}

} // namespace dxf
