// The failures that travel from the work to the one handler that reports them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace suite {

// A failure whose description (UTF-8) is shown after the handler's fixed prefix. The
// description is kept with its length: a NUL inside it (from a refused text or path) stays
// in, where what() as a C string would stop at it. Handlers show description(), not what().
struct failure : std::runtime_error {
    explicit failure(std::string text) : std::runtime_error(text), text_(std::move(text)) {}
    const std::string& description() const noexcept { return text_; }

  private:
    std::string text_;
};

// Text in a number field that isn't a number. The description quotes the text as the field
// held it.
struct invalid_number : failure {
    using failure::failure;
};

// A file that couldn't be created, written or replaced. The description is the system's
// description (or the reason the path was refused), then the path once, in single quotes.
struct file_error : failure {
    using failure::failure;
};

} // namespace suite
