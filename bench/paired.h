#pragma once
// A benchmark that runs its bound and the program side by side in every iteration keeps both
// times here and reports their medians and the median of their ratios (window_ms or the
// program's own name, bound_ms, ratio): on a shared machine only the ratio means much.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace belmora::bench {

using Clock = std::chrono::steady_clock;

// Memory freed stays with the process, for the bound and the program alike: otherwise each
// iteration at a million records spends most of its time faulting fresh pages in (on this
// kind of virtual machine), by an amount that depends on what the other side freed before.
inline const bool keepFreedMemory = [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    return true;
}();

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds taken by `work`.
template <typename Work>
double timed(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return millisecondsSince(start);
}

class Pairs {
public:
    explicit Pairs(std::string programName) : name_(std::move(programName)) {}

    void add(benchmark::State& state, double programMs, double boundMs) {
        state.SetIterationTime(programMs / 1000);
        program_.push_back(programMs);
        bound_.push_back(boundMs);
        ratios_.push_back(programMs / boundMs);
    }

    void report(benchmark::State& state) const {
        if (ratios_.empty()) return;
        state.counters[name_ + "_ms"] = median(program_);
        state.counters["bound_ms"] = median(bound_);
        state.counters["ratio"] = median(ratios_);
    }

private:
    std::string name_;
    std::vector<double> program_, bound_, ratios_;
};

} // namespace belmora::bench
