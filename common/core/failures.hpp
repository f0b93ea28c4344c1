// The failures that travel from the work to the one handler that reports them.
#pragma once

#include <stdexcept>

namespace suite {

// Text in a number field that isn't a number. what() quotes the text as the field held it.
struct invalid_number : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that couldn't be created, written or replaced. what() is the system's description
// followed by the path.
struct file_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace suite
