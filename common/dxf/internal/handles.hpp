// Hands out the handles of a drawing: unique, non-zero, in increasing order. The next one
// to be handed out is what the header's $HANDSEED must hold.
#pragma once

#include <cstdint>

namespace dxf {

class handle_allocator {
  public:
    std::uint32_t next() { return seed_++; }
    std::uint32_t seed() const { return seed_; }

  private:
    std::uint32_t seed_ = 1; // handle 0 means "no owner"
};

} // namespace dxf
