// A file a program writes, as its name (the path it is saved at, UTF-8) and its whole bytes.
#pragma once

#include <string>
#include <vector>

namespace suite {

struct named_output {
    std::string name;
    std::string bytes;
};

// The files one press of a program's button writes, in the order they are saved.
using named_outputs = std::vector<named_output>;

} // namespace suite
