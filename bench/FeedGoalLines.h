#pragma once
// The goal lines of the feed benchmarks: each benchmark's figures as the run
// reported them (the median where repetitions ran), and the line printed per
// goal after the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace feedgoals {

class Results : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Figures& figures = byName_[run.run_name.str()];
            if (figures.fromMedian && !median) continue;
            figures.fromMedian = median;
            figures.nanoseconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            for (const auto& [name, counter] : run.counters) figures.counters[name] = counter.value;
        }
    }
    bool Has(const std::string& name) const { return byName_.count(name) != 0; }
    // CPU time of one iteration, as the rates count it: on a shared machine
    // a pinned single thread's wall time also holds other programs' turns.
    double Nanoseconds(const std::string& name) const { return Find(name).nanoseconds; }
    double Counter(const std::string& name, const std::string& counter) const {
        const auto& counters = Find(name).counters;
        const auto found = counters.find(counter);
        return found == counters.end() ? 0.0 : found->second;
    }

private:
    struct Figures {
        bool fromMedian = false;
        double nanoseconds = 0.0;
        std::map<std::string, double> counters;
    };
    const Figures& Find(const std::string& name) const {
        static const Figures none;
        const auto found = byName_.find(name);
        return found == byName_.end() ? none : found->second;
    }
    std::map<std::string, Figures> byName_;
};

inline void PrintGoalLine(const char* goal, double project, double reference, const char* unit, double ratio,
                          const char* bound, bool met) {
    std::printf("GOAL %s: project %.3g %s, reference %.3g %s, ratio %.2fx, goal %s, %s\n", goal, project, unit,
                reference, unit, ratio, bound, met ? "met" : "NOT met");
}

inline int RunWithGoals(int argc, char** argv, void (*printGoals)(const Results&)) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    printGoals(results);
    return 0;
}

}  // namespace feedgoals
