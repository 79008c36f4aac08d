#pragma once
// The goal lines every bench program prints after its benchmarks: the
// project's figure beside the plain reference measured in the same run, the
// median of their ratios over the interleaved repetitions with its range and
// spread, the goal, and whether it is met. Only ratios decide: absolute times
// follow what else runs on the machine.
//
// NOTE: the repetitions run in rounds: round k runs every benchmark once,
// and the ratio of run k pairs the project's run of round k with the
// reference's. Within a round the benchmarks of one goal (or of goals that
// share a benchmark) run back to back, in an order shuffled anew, and the
// groups in an order shuffled anew, so that a phase of the machine lasting
// a second slows both sides of a pair. (Shuffled one by one, a round of
// sixty benchmarks put a pair's two runs ten seconds apart on average, and
// Google Benchmark's own interleaving shuffles all repetitions of all
// benchmarks together, its k-th runs of two benchmarks a whole program run
// apart.) Before the rounds, a warm-up round runs every benchmark once,
// shuffled, and is not counted: it also names the benchmarks the filter
// picks.
//
// NOTE: a core's slow phases (CoreProbe.h) slow the project's store-bound
// loops and hardly the references', so a pair measured in one says nothing
// of the code. The store loop's figure is taken between the groups; a group
// whose figure before or after is more than a tenth above the lowest seen so
// far runs again in that round (kPhaseRetries times), and a pair whose last
// run still had such a figure beside it, against the lowest of the whole
// program, is left out of its goal line, which says how many were. The
// spread is the range of the
// middle half of those ratios over their median; above 10 % the line says
// "noisy" instead of a verdict, and a rerun is what it asks for.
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

#include "bench/CoreProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace benchgoals {

constexpr int kMinimumRuns = 5;
constexpr double kNoisySpread = 0.10;
// NOTE: fifteen repetitions of a fifth of a second each, for about the time
// five of half a second took: on a shared virtual machine the speed of a
// core moves for seconds at a time, and with five pairs two caught in such a
// phase move the middle half past the noise bound while the median stays
// put; more, shorter pairs sample more of those phases.
constexpr int kDefaultRuns = 15;
constexpr double kDefaultMinSeconds = 0.2;
constexpr double kSlowPhase = 1.10;
constexpr int kPhaseRetries = 2;

// Each benchmark's figures by its name ("Name" or "Name/arg"), one per
// repetition, in the order of their repetition index.
class Results : public benchmark::ConsoleReporter {
public:
    // The round the next runs belong to.
    void StartRound(size_t round) {
        round_ = round;
        warmingUp_ = false;
    }
    // The runs until the next round are a warm-up: only their names are kept.
    void StartWarmUp() { warmingUp_ = true; }
    // Each benchmark that ran, by the name goals give it, with its full name
    // (with a time kind such as "process_time"), which a filter matches.
    const std::map<std::string, std::string>& FullNames() const { return fullNames_; }

    // While collecting, goals only note the benchmarks they pair (see BothRan).
    void CollectGoals(bool collecting) { collecting_ = collecting; }
    bool Collecting() const { return collecting_; }
    void NotePair(const std::string& project, const std::string& reference) const {
        pairs_.emplace_back(project, reference);
    }
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

    // The context is printed once.
    bool ReportContext(const Context& context) override {
        if (contextShown_) return true;
        contextShown_ = true;
        return benchmark::ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type != Run::RT_Aggregate) fullNames_[NameOf(run)] = run.run_name.str();
        if (warmingUp_) return;
        // The table shows the aggregates of repeated runs; every run is recorded.
        std::vector<Run> shown;
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
        if (!shown.empty()) benchmark::ConsoleReporter::ReportRuns(shown);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) continue;
            Series& series = byName_[NameOf(run)];
            if (run.error_occurred) {
                series.failed = true;
                continue;
            }
            Figures figures;
            figures.nanoseconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            for (const auto& [counter, value] : run.counters) figures.counters[counter] = value.value;
            // A benchmark that sets its own repetitions runs them all in each round.
            const size_t perRound = static_cast<size_t>(std::max<int64_t>(run.repetitions, 1));
            const size_t at = round_ * perRound + static_cast<size_t>(std::max<int64_t>(run.repetition_index, 0));
            if (series.runs.size() <= at) series.runs.resize(at + 1);
            series.runs[at] = figures;
            series.perRound = perRound;
        }
    }

    // Whether the benchmark ran every repetition without an error.
    bool Has(const std::string& benchmark) const {
        const auto found = byName_.find(benchmark);
        return found != byName_.end() && !found->second.failed && !found->second.runs.empty();
    }
    // Marks the runs of a round in a slow phase of the core, or not.
    void MarkSlow(const std::string& benchmark, size_t round, bool slow) {
        Series& series = byName_[benchmark];
        const size_t end = (round + 1) * series.perRound;
        if (series.slow.size() < end) series.slow.resize(end, false);
        for (size_t at = round * series.perRound; at < end; ++at) series.slow[at] = slow;
    }
    // Whether each run was in a slow phase, one a repetition.
    std::vector<bool> Slow(const std::string& benchmark) const {
        std::vector<bool> slow;
        if (const Series* series = Find(benchmark)) {
            slow = series->slow;
            slow.resize(series->runs.size(), false);
        }
        return slow;
    }
    // CPU time per iteration in nanoseconds, one a repetition.
    std::vector<double> Nanoseconds(const std::string& benchmark) const {
        std::vector<double> values;
        if (const Series* series = Find(benchmark))
            for (const Figures& figures : series->runs) values.push_back(figures.nanoseconds);
        return values;
    }
    // A counter's values ("items_per_second", "bytes_per_second", or one of
    // the benchmark's own), one a repetition; 0 where a run has none.
    std::vector<double> Counter(const std::string& benchmark, const std::string& counter) const {
        std::vector<double> values;
        if (const Series* series = Find(benchmark))
            for (const Figures& figures : series->runs) {
                const auto value = figures.counters.find(counter);
                values.push_back(value == figures.counters.end() ? 0.0 : value->second);
            }
        return values;
    }

private:
    struct Figures {
        double nanoseconds = 0.0;
        std::map<std::string, double> counters;
    };
    struct Series {
        bool failed = false;
        size_t perRound = 1;
        std::vector<Figures> runs;
        std::vector<bool> slow;
    };
    // By function and arguments: a time kind ("process_time") is no part of the name.
    static std::string NameOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }
    const Series* Find(const std::string& benchmark) const {
        const auto found = byName_.find(benchmark);
        return found == byName_.end() ? nullptr : &found->second;
    }
    std::map<std::string, Series> byName_;
    std::map<std::string, std::string> fullNames_;
    mutable std::vector<std::pair<std::string, std::string>> pairs_;
    size_t round_ = 0;
    bool warmingUp_ = false;
    bool collecting_ = false;
    bool contextShown_ = false;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The ratios of the paired runs and what a goal line says of them.
struct RatioSummary {
    int runs = 0;
    double median = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
    double spread = 0.0;  // the middle half's range over the median
    int leftOut = 0;      // pairs measured in a slow phase of the core
};

inline RatioSummary Summarise(std::vector<double> ratios) {
    RatioSummary summary;
    summary.runs = static_cast<int>(ratios.size());
    if (ratios.empty()) return summary;
    std::sort(ratios.begin(), ratios.end());
    summary.median = Median(ratios);
    summary.lowest = ratios.front();
    summary.highest = ratios.back();
    const size_t quarter = ratios.size() / 4;
    const double middleRange = ratios[ratios.size() - 1 - quarter] - ratios[quarter];
    summary.spread = summary.median > 0.0 ? middleRange / summary.median : INFINITY;
    return summary;
}

// Takes out the pairs k where either side's run was in a slow phase; returns how many.
inline int LeaveOutSlow(std::vector<double>& project, std::vector<double>& reference,
                        const std::vector<bool>& projectSlow, const std::vector<bool>& referenceSlow) {
    std::vector<double> keptProject;
    std::vector<double> keptReference;
    const size_t pairs = std::min(project.size(), reference.size());
    for (size_t k = 0; k < pairs; ++k) {
        if ((k < projectSlow.size() && projectSlow[k]) || (k < referenceSlow.size() && referenceSlow[k])) continue;
        keptProject.push_back(project[k]);
        keptReference.push_back(reference[k]);
    }
    const int leftOut = static_cast<int>(pairs - keptProject.size());
    project = std::move(keptProject);
    reference = std::move(keptReference);
    return leftOut;
}

// Run k of the project over run k of the reference, for every k both have.
inline std::vector<double> PairedRatios(const std::vector<double>& project, const std::vector<double>& reference) {
    std::vector<double> ratios;
    for (size_t k = 0; k < std::min(project.size(), reference.size()); ++k)
        ratios.push_back(reference[k] > 0.0 ? project[k] / reference[k] : INFINITY);
    return ratios;
}

// The summary of the pairs left after those of slow phases are taken out of both sides.
inline RatioSummary SummariseKept(std::vector<double>& project, std::vector<double>& reference,
                                  const std::vector<bool>& projectSlow, const std::vector<bool>& referenceSlow) {
    const int leftOut = LeaveOutSlow(project, reference, projectSlow, referenceSlow);
    RatioSummary summary = Summarise(PairedRatios(project, reference));
    summary.leftOut = leftOut;
    return summary;
}

struct Figure {
    double value;
    std::string unit;
};

// The verdict of a goal: too few runs and a spread past the bound decide nothing.
inline std::string Verdict(const RatioSummary& ratio, bool met) {
    char text[96];
    if (ratio.runs < kMinimumRuns)
        std::snprintf(text, sizeof text, "too few runs (%d of %d): rerun", ratio.runs, kMinimumRuns);
    else if (!(ratio.spread <= kNoisySpread))
        std::snprintf(text, sizeof text, "noisy (spread over %.0f %%): rerun", kNoisySpread * 100);
    else
        return met ? "met" : "NOT met";
    return text;
}

// The line in the one form every bench program prints.
// `beside` is what the line shows of the reference's own speed, or empty.
inline void PrintGoalLine(const std::string& goal, const Figure& project, const Figure& reference,
                          const RatioSummary& ratio, const std::string& bound, bool met, const std::string& beside = "") {
    char leftOut[64] = "";
    if (ratio.leftOut > 0) std::snprintf(leftOut, sizeof leftOut, ", %d in slow phases left out", ratio.leftOut);
    std::printf("GOAL %s: project %.3g %s, reference %.3g %s%s, ratio %.2fx (%.2f to %.2f, spread %.1f %% over %d runs%s), "
                "goal %s, %s\n",
                goal.c_str(), project.value, project.unit.c_str(), reference.value, reference.unit.c_str(),
                beside.c_str(), ratio.median, ratio.lowest, ratio.highest, ratio.spread * 100, ratio.runs, leftOut,
                bound.c_str(), Verdict(ratio, met).c_str());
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

// Whether the benchmark ran; says so where it did not (a filtered run, or a
// reference whose values did not match the project's).
inline bool Ran(const Results& results, const std::string& goal, const std::string& benchmark) {
    if (results.Has(benchmark)) return true;
    std::printf("goal %s skipped: %s did not run\n", goal.c_str(), benchmark.c_str());
    return false;
}

// Whether both benchmarks ran. While the results collect goals, notes the
// pair and says no.
inline bool BothRan(const Results& results, const std::string& goal, const std::string& project,
                    const std::string& reference) {
    if (results.Collecting()) {
        results.NotePair(project, reference);
        return false;
    }
    return Ran(results, goal, project) && Ran(results, goal, reference);
}

// How a time is shown: per iteration, or per item of an iteration (a frame
// of a stream, for example) with the unit named after it.
// `elements`, where set, is how many elements (bars, for example) an
// iteration's work covers: the line then shows the reference's own time an
// element, so that a weak reference shows beside its ratio.
struct Per {
    double items = 1.0;
    const char* unit = "";
    double elements = 0.0;
};

// The reference's time an element, as a goal line shows it.
inline std::string ElementTime(double nanoseconds, double elements) {
    if (!(elements > 0.0)) return "";
    char text[64];
    std::snprintf(text, sizeof text, " (%.3g ns an element)", nanoseconds / elements);
    return text;
}

// The goal line of the project's times over the reference's, one of each a
// run, at most `maxRatio`.
inline void PrintTimeRatio(const std::string& goal, std::vector<double> mine, std::vector<double> theirs,
                           const std::vector<bool>& mineSlow, const std::vector<bool>& theirsSlow, double maxRatio,
                           Per per) {
    const RatioSummary ratio = SummariseKept(mine, theirs, mineSlow, theirsSlow);
    const double mineMedian = Median(mine) / per.items;
    const double theirsMedian = Median(theirs) / per.items;
    Figure shownMine = TimeFigure(mineMedian, std::max(mineMedian, theirsMedian));
    Figure shownTheirs = TimeFigure(theirsMedian, std::max(mineMedian, theirsMedian));
    if (*per.unit) {
        shownMine.unit += std::string(" ") + per.unit;
        shownTheirs.unit += std::string(" ") + per.unit;
    }
    PrintGoalLine(goal, shownMine, shownTheirs, ratio, RatioText("<=", maxRatio), ratio.median <= maxRatio,
                  ElementTime(theirsMedian * per.items, per.elements));
}

// The project's time over the reference's, at most `maxRatio`.
inline void TimeRatioAtMost(const Results& results, const std::string& goal, const std::string& project,
                            const std::string& reference, double maxRatio, Per per = {}) {
    if (!BothRan(results, goal, project, reference)) return;
    PrintTimeRatio(goal, results.Nanoseconds(project), results.Nanoseconds(reference), results.Slow(project),
                   results.Slow(reference), maxRatio, per);
}

// NOTE: a path that streams more than the cache holds runs at the speed of
// memory, which on a shared machine moves by a tenth from one tenth of a
// second to the next, so that even back to back runs of a second each pair
// unlike phases. Its benchmark calls the project's work and the
// reference's alternately, each call timed alone in CPU time, and a run's
// two figures are their mean times a call, counters kProjectCall and
// kReferenceCall; a goal's pairs are the two figures of each run.
constexpr const char* kProjectCall = "project_ns";
constexpr const char* kReferenceCall = "reference_ns";

inline double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Each iteration calls `project` and `reference` once, which first in turn.
template <typename Project, typename Reference>
void Alternately(benchmark::State& state, Project&& project, Reference&& reference) {
    double projectNs = 0.0;
    double referenceNs = 0.0;
    bool projectFirst = true;
    const auto timed = [](auto& work, double& total) {
        const double start = ThreadNanoseconds();
        work();
        total += ThreadNanoseconds() - start;
    };
    for (auto _ : state) {
        if (projectFirst) {
            timed(project, projectNs);
            timed(reference, referenceNs);
        } else {
            timed(reference, referenceNs);
            timed(project, projectNs);
        }
        projectFirst = !projectFirst;
    }
    state.counters[kProjectCall] = benchmark::Counter(projectNs, benchmark::Counter::kAvgIterations);
    state.counters[kReferenceCall] = benchmark::Counter(referenceNs, benchmark::Counter::kAvgIterations);
}

// The project's time over the reference's in a benchmark that calls them
// alternately (see Alternately), at most `maxRatio`.
inline void AlternatedTimeRatioAtMost(const Results& results, const std::string& goal, const std::string& benchmark,
                                      double maxRatio, Per per = {}) {
    if (results.Collecting() || !Ran(results, goal, benchmark)) return;  // collecting: its own group, nothing to pair
    PrintTimeRatio(goal, results.Counter(benchmark, kProjectCall), results.Counter(benchmark, kReferenceCall),
                   results.Slow(benchmark), results.Slow(benchmark), maxRatio, per);
}

// A rate counter of the project over the reference's, at least `minRatio`;
// shown divided by `unitSize` in `unit` (for example 2^30 and "GiB/s").
inline void RateRatioAtLeast(const Results& results, const std::string& goal, const std::string& project,
                             const std::string& reference, const std::string& counter, double unitSize,
                             const std::string& unit, double minRatio) {
    if (!BothRan(results, goal, project, reference)) return;
    std::vector<double> mine = results.Counter(project, counter);
    std::vector<double> theirs = results.Counter(reference, counter);
    const RatioSummary ratio = SummariseKept(mine, theirs, results.Slow(project), results.Slow(reference));
    PrintGoalLine(goal, {Median(mine) / unitSize, unit}, {Median(theirs) / unitSize, unit}, ratio,
                  RatioText(">=", minRatio), ratio.median >= minRatio);
}

inline bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

// The value of `--flag=value` among the arguments, or `otherwise`.
inline const char* FlagValue(int argc, char** argv, const char* flag, const char* otherwise) {
    const size_t length = std::strlen(flag);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, length) == 0 && argv[i][length] == '=') return argv[i] + length + 1;
    return otherwise;
}

// A filter that picks exactly the benchmarks of these full names.
inline std::string FilterOf(const std::vector<std::string>& fullNames) {
    std::string filter = "^(";
    for (size_t i = 0; i < fullNames.size(); ++i) {
        if (i) filter += '|';
        for (const char c : fullNames[i]) {
            // POSIX extended syntax, as Google Benchmark's filter: "]" and "}" are no specials.
            if (std::strchr("\\.[*^$+?{|()", c)) filter += '\\';
            filter += c;
        }
    }
    return filter + ")$";
}

// The groups a round runs back to back: the benchmarks that goals pair,
// joined where goals share one, and each other benchmark alone; by the
// names goals give them.
inline std::vector<std::vector<std::string>> GroupsOf(const std::map<std::string, std::string>& fullNames,
                                                      const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::map<std::string, std::string> leader;  // each name's group, by one of its names
    for (const auto& [name, full] : fullNames) leader[name] = name;
    const auto find = [&](std::string name) {
        while (leader[name] != name) name = leader[name];
        return name;
    };
    for (const auto& [project, reference] : pairs)
        if (fullNames.count(project) && fullNames.count(reference)) leader[find(project)] = find(reference);
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& [name, full] : fullNames) groups[find(name)].push_back(name);
    std::vector<std::vector<std::string>> result;
    for (auto& [name, members] : groups) result.push_back(std::move(members));
    return result;
}

// A group of benchmarks run back to back, with the store loop's figure
// beside each round's run of it (the higher of before and after).
struct Group {
    std::vector<std::string> names;
    std::string filter;
    std::vector<double> probes;
};

// The rounds after the warm-up, each group once a round in a shuffled
// order, again where a slow phase touched it; then the pairs left in such a
// phase marked.
inline void RunRounds(Results& results, int rounds) {
    std::vector<Group> groups;
    for (auto& names : GroupsOf(results.FullNames(), results.Pairs())) {
        std::vector<std::string> fullNames;
        for (const std::string& name : names) fullNames.push_back(results.FullNames().at(name));
        groups.push_back({names, FilterOf(fullNames), std::vector<double>(static_cast<size_t>(rounds), 0.0)});
    }
    std::vector<size_t> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(std::random_device{}());
    double probe = coreprobe::Probe().ratio;
    double lowest = probe;
    int again = 0;
    for (int round = 0; round < rounds; ++round) {
        results.StartRound(static_cast<size_t>(round));
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const size_t g : order) {
            for (int attempt = 0;; ++attempt) {
                const double before = probe;
                benchmark::RunSpecifiedBenchmarks(&results, groups[g].filter);
                probe = coreprobe::Probe().ratio;
                lowest = std::min({lowest, before, probe});
                groups[g].probes[static_cast<size_t>(round)] = std::max(before, probe);
                if (std::max(before, probe) <= kSlowPhase * lowest || attempt == kPhaseRetries) break;
                std::printf("store loop %.3f before and %.3f after %s (lowest %.3f): run again\n", before, probe,
                            groups[g].names.front().c_str(), lowest);
                ++again;
            }
        }
    }
    int leftOut = 0;
    for (const Group& group : groups)
        for (size_t round = 0; round < group.probes.size(); ++round) {
            const bool slow = group.probes[round] > kSlowPhase * lowest;
            leftOut += slow;
            for (const std::string& name : group.names) results.MarkSlow(name, round, slow);
        }
    std::printf("store loop: lowest %.3f; %d group runs run again after a slow phase, %d of %zu left in one\n", lowest,
                again, leftOut, groups.size() * static_cast<size_t>(rounds));
}

// Runs the benchmarks in rounds with the recording reporter, then the goals.
// --benchmark_repetitions gives the number of rounds (the default unless
// told otherwise), each benchmark running once a round.
// The processor's name and the widest vectors its code may use, for the
// first line: a verdict holds on the machine it was measured on.
inline std::string MachineLine() {
    std::string model = "unknown processor";
    if (std::FILE* info = std::fopen("/proc/cpuinfo", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, info))
            if (std::strncmp(line, "model name", 10) == 0) {
                const char* colon = std::strchr(line, ':');
                if (colon) model = colon + 1 + std::strspn(colon + 1, " \t");
                model.erase(model.find_last_not_of(" \n") + 1);
                break;
            }
        std::fclose(info);
    }
    const char* vectors = "SSE2, 128 bits";
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f"))
        vectors = "AVX-512, 512 bits";
    else if (__builtin_cpu_supports("avx2"))
        vectors = "AVX2, 256 bits";
#endif
    return "machine: " + model + ", widest vectors " + vectors;
}

inline int RunWithGoals(int argc, char** argv, void (*printGoals)(const Results&)) {
    std::printf("%s\n", MachineLine().c_str());
    const std::string defaultRounds = std::to_string(kDefaultRuns);
    const int rounds = std::max(1, std::atoi(FlagValue(argc, argv, "--benchmark_repetitions", defaultRounds.c_str())));
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || std::strncmp(argv[i], "--benchmark_repetitions", 23) != 0) args.push_back(argv[i]);
    static char once[] = "--benchmark_repetitions=1";
    static std::string minTime = "--benchmark_min_time=" + std::to_string(kDefaultMinSeconds);
    static char shuffled[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(once);
    if (!HasFlag(argc, argv, "--benchmark_min_time")) args.push_back(minTime.data());
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(shuffled);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    Results results;
    results.StartWarmUp();
    benchmark::RunSpecifiedBenchmarks(&results);
    results.CollectGoals(true);
    printGoals(results);
    results.CollectGoals(false);
    RunRounds(results, rounds);
    benchmark::Shutdown();
    printGoals(results);
    return 0;
}

}  // namespace benchgoals

// In place of BENCHMARK_MAIN(), after `printGoals`, a function of (const Results&).
#define BENCH_GOALS_MAIN(printGoals) \
    int main(int argc, char** argv) { return benchgoals::RunWithGoals(argc, argv, printGoals); }
