// Small helpers the performance programs share: a monotonic clock, /proc status fields and
// the median and 99th percentile of a sample.
#pragma once

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vantrel2::perf {

// Nanoseconds on the system-wide monotonic clock, comparable between processes.
inline std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// A "Name:  value" field of a /proc status file, as a number (kB for the memory fields);
// -1 when the file or the field is missing.
inline long StatusField(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
            line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

// The value at rank q (0..1) of a sample, nearest rank; NaN for an empty sample.
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return std::nan("");
    std::sort(v.begin(), v.end());
    auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
    rank = std::clamp<std::size_t>(rank, 1, v.size());
    return v[rank - 1];
}
inline double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }
inline double P99(const std::vector<double>& v) { return Quantile(v, 0.99); }

}  // namespace vantrel2::perf
