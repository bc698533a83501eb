// How many bytes a call reads from files, to show that a reader stops where it should.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace vantrel2::testing {

// Bytes this process has read from files so far (Linux); nothing where it cannot be known.
inline std::optional<long long> BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return std::nullopt;
}

// How many bytes a call read from files. Where that cannot be measured the test fails (and the
// count is past any bound): a bound left unchecked would pass a reader that reads everything.
template <typename F>
long long BytesReadBy(F&& f) {
    auto before = BytesReadSoFar();
    f();
    auto after = BytesReadSoFar();
    if (!before || !after) {
        ADD_FAILURE() << "/proc/self/io gives no rchar: the bytes read cannot be measured";
        return std::numeric_limits<long long>::max();
    }
    return *after - *before;
}

}  // namespace vantrel2::testing
