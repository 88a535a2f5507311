#pragma once
// Frame-time statistics shared by the benchmarks that time whole frames (header only: a folder without a
// CMakeLists.txt, included from the repository root).
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <vector>

namespace Bench {

struct FrameTimes {
    double median = 0, p99 = 0, worst = 0;  // milliseconds
};

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts ms (frame times in milliseconds) in place.
inline FrameTimes Summarise(std::vector<double>& ms) {
    assert(!ms.empty());
    std::sort(ms.begin(), ms.end());
    FrameTimes t;
    t.median = ms[ms.size() / 2];
    t.p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
    t.worst = ms.back();
    return t;
}

}  // namespace Bench
