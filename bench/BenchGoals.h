#pragma once
// The goal lines every bench program prints after its benchmarks: the
// project's figure beside the plain reference measured in the same run,
// their ratio, the goal, and whether it is met. Run with repetitions, the
// figures are the medians; without, the single run's.
//
// NOTE: times are CPU times: on a shared machine a pinned program's wall
// time also holds the turns of other programs on its core. A benchmark whose
// work runs on other threads too calls MeasureProcessCPUTime(), so that its
// CPU time counts them.
//
//   void PrintGoals(const benchgoals::Results& results) {
//       benchgoals::TimeRatioAtMost(results, "MA(30)", "MovingAverage", "PlainMovingAverage", 1.2);
//   }
//   BENCH_GOALS_MAIN(PrintGoals)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchgoals {

// Each benchmark's figures by its name ("Name" or "Name/arg"): the median
// where repetitions ran, else the last run.
class Results : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // By function and arguments: a time kind ("process_time") is no part of the name.
            const auto& name = run.run_name;
            Figures& figures = byName_[name.args.empty() ? name.function_name : name.function_name + "/" + name.args];
            if (figures.fromMedian && !median) continue;
            figures.fromMedian = median;
            figures.nanoseconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            figures.counters.clear();
            for (const auto& [name, counter] : run.counters) figures.counters[name] = counter.value;
        }
    }

    bool Has(const std::string& benchmark) const { return byName_.count(benchmark) != 0; }
    // CPU time per iteration in nanoseconds; 0 for a benchmark that did not run.
    double Nanoseconds(const std::string& benchmark) const {
        const auto found = byName_.find(benchmark);
        return found == byName_.end() ? 0.0 : found->second.nanoseconds;
    }
    // A counter's value ("items_per_second", "bytes_per_second", or one of the
    // benchmark's own); 0 where it has none.
    double Counter(const std::string& benchmark, const std::string& counter) const {
        const auto found = byName_.find(benchmark);
        if (found == byName_.end()) return 0.0;
        const auto value = found->second.counters.find(counter);
        return value == found->second.counters.end() ? 0.0 : value->second;
    }

private:
    struct Figures {
        bool fromMedian = false;
        double nanoseconds = 0.0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figures> byName_;
};

struct Figure {
    double value;
    std::string unit;
};

// The line in the one form every bench program prints.
inline void PrintGoalLine(const std::string& goal, const Figure& project, const Figure& reference, double ratio,
                          const std::string& bound, bool met) {
    std::printf("GOAL %s: project %.3g %s, reference %.3g %s, ratio %.2fx, goal %s, %s\n", goal.c_str(),
                project.value, project.unit.c_str(), reference.value, reference.unit.c_str(), ratio, bound.c_str(),
                met ? "met" : "NOT met");
    std::fflush(stdout);
}

// A time in the unit that keeps it between 1 and 1000, chosen by `scale`.
inline Figure TimeFigure(double nanoseconds, double scale) {
    if (scale >= 1e6) return {nanoseconds / 1e6, "ms"};
    if (scale >= 1e3) return {nanoseconds / 1e3, "us"};
    return {nanoseconds, "ns"};
}

inline std::string RatioText(const char* relation, double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %.2gx", relation, ratio);
    return text;
}

// Whether both benchmarks ran; says which did not on stderr (a filtered run).
inline bool BothRan(const Results& results, const std::string& goal, const std::string& project,
                    const std::string& reference) {
    for (const std::string* name : {&project, &reference})
        if (!results.Has(*name)) {
            std::fprintf(stderr, "goal %s skipped: %s did not run\n", goal.c_str(), name->c_str());
            return false;
        }
    return true;
}

// The project's time over the reference's, at most `maxRatio`.
inline void TimeRatioAtMost(const Results& results, const std::string& goal, const std::string& project,
                            const std::string& reference, double maxRatio) {
    if (!BothRan(results, goal, project, reference)) return;
    const double mine = results.Nanoseconds(project);
    const double theirs = results.Nanoseconds(reference);
    const double ratio = theirs > 0.0 ? mine / theirs : INFINITY;
    const double scale = std::max(mine, theirs);
    PrintGoalLine(goal, TimeFigure(mine, scale), TimeFigure(theirs, scale), ratio, RatioText("<=", maxRatio),
                  ratio <= maxRatio);
}

// The project's time at most `maxNanoseconds`, shown beside the reference's.
inline void TimeAtMost(const Results& results, const std::string& goal, const std::string& project,
                       const std::string& reference, double maxNanoseconds) {
    if (!BothRan(results, goal, project, reference)) return;
    const double mine = results.Nanoseconds(project);
    const double theirs = results.Nanoseconds(reference);
    const double scale = std::max({mine, theirs, maxNanoseconds});
    const Figure bound = TimeFigure(maxNanoseconds, scale);
    char text[48];
    std::snprintf(text, sizeof text, "<= %.3g %s", bound.value, bound.unit.c_str());
    PrintGoalLine(goal, TimeFigure(mine, scale), TimeFigure(theirs, scale), theirs > 0.0 ? mine / theirs : INFINITY,
                  text, mine <= maxNanoseconds);
}

// A rate counter of the project over the reference's, at least `minRatio`;
// shown divided by `unitSize` in `unit` (for example 2^30 and "GiB/s").
inline void RateRatioAtLeast(const Results& results, const std::string& goal, const std::string& project,
                             const std::string& reference, const std::string& counter, double unitSize,
                             const std::string& unit, double minRatio) {
    if (!BothRan(results, goal, project, reference)) return;
    const double mine = results.Counter(project, counter);
    const double theirs = results.Counter(reference, counter);
    const double ratio = theirs > 0.0 ? mine / theirs : 0.0;
    PrintGoalLine(goal, {mine / unitSize, unit}, {theirs / unitSize, unit}, ratio, RatioText(">=", minRatio),
                  ratio >= minRatio);
}

// Runs the benchmarks with the recording reporter, then the goals.
inline int RunWithGoals(int argc, char** argv, void (*printGoals)(const Results&)) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    printGoals(results);
    return 0;
}

}  // namespace benchgoals

// In place of BENCHMARK_MAIN(), after `printGoals`, a function of (const Results&).
#define BENCH_GOALS_MAIN(printGoals) \
    int main(int argc, char** argv) { return benchgoals::RunWithGoals(argc, argv, printGoals); }
