// The failure a piece of work throws, for tests that check its description.
#pragma once

#include <gtest/gtest.h>

#include <optional>

namespace test_support {

// The E that `work` throws; nothing, and a failure of the current test, when it throws none.
// Anything else it throws passes through and fails the test as an unexpected exception.
template <class E, class Work> std::optional<E> thrown(Work&& work) {
    try {
        work();
    } catch (const E& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure thrown";
    return std::nullopt;
}

} // namespace test_support
