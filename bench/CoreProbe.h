#pragma once
// How fast this core runs a light loop that stores a result each step (the
// shape of the indicators' loops) against a chain of dependent divisions
// (the shape of their references), in the division's latencies: lower is
// faster. bench/core_probe prints it for scripts/bench.sh; each bench
// program takes it around every group of benchmarks it runs (BenchGoals.h).
//
// NOTE: on the shared virtual machine the benches run on, a core now and then
// issues loads and stores at about half its rate for seconds to minutes (a
// loop of an add and a store a step takes twice as long, one of two loads a
// step half as long again), while a chain of divisions, a chain of dependent
// loads and arithmetic keep their speed within 8 %; nothing inside the
// machine shows it (no steal time, no other task, no interrupts on that
// core). The ratio below moves with it and not with the clock.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "market/Records.h"

namespace coreprobe {

constexpr int kBars = 10000;
constexpr int kWindow = 30;
constexpr int kDivisions = 20000;
constexpr int kTrials = 40;

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A running sum over the records' closes, scaled into one float a step.
inline void Slide(const std::vector<stock>& bars, std::vector<float>& out) {
    int64_t sum = 0;
    for (int i = kWindow; i < kBars; ++i) {
        sum += bars[i].close - bars[i - kWindow].close;
        // One element a step, as the indicators' loops go.
        asm volatile("" : "+r"(sum));
        out[i] = static_cast<float>(static_cast<double>(sum) * (1.0 / kWindow));
    }
    asm volatile("" : : "r"(out.data()) : "memory");
}

inline double DivisionChain() {
    double value = 1e300;
    for (int i = 0; i < kDivisions; ++i) {
        value /= 1.0000001;
        asm volatile("" : "+x"(value));
    }
    return value;
}

struct Figure {
    double ratio;       // a step over a division
    double stepNs;      // the loop's step
    double divisionNs;  // a division
};

// The fastest of the trials: a turn of another task or an interrupt only slows some.
// NOTE: the records and the outputs are made once a program: the loop's speed
// also follows where the two lie from each other (a store and a later load
// 4 KiB apart are taken for one address), so a program that probes again and
// again compares one layout.
inline Figure Probe() {
    static const std::vector<stock> bars = [] {
        std::vector<stock> made(kBars);
        for (int i = 0; i < kBars; ++i) made[i].close = 304500 + (i * 7919) % 41;
        return made;
    }();
    static std::vector<float> out(kBars);
    // NOTE: code run before may leave the vector registers' upper halves in
    // use (Qt's drawing of the plain chart scene does), and until something
    // clears them this loop's SSE steps take five times as long here: the
    // figure is the core's.
    if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper");
    double step = 1e9;
    double division = 1e9;
    for (int trial = 0; trial < kTrials; ++trial) {
        auto start = Clock::now();
        Slide(bars, out);
        step = std::min(step, Seconds(start) / (kBars - kWindow));
        start = Clock::now();
        volatile double kept = DivisionChain();
        (void)kept;
        division = std::min(division, Seconds(start) / kDivisions);
    }
    return {step / division, step * 1e9, division * 1e9};
}

}  // namespace coreprobe
