/*
 * Pins down how benchmark rounds are grouped, filtered, cleaned of slow runs and reported against
 * goals. Goal pairs tie benchmarks into groups, a group becomes one filter expression, and runs
 * marked slow are removed in pairs before ratios are taken. The goal helpers have two modes,
 * switched on the Results object: collecting notes pairs silently, otherwise each prints its line.
 * The printing tests capture stdout, so each capture must be ended before the next begins.
 */
#include "../BenchGoals.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using benchgoals::FilterOf;
using benchgoals::GroupsOf;

using Names = std::map<std::string, std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Groups = std::vector<std::vector<std::string>>;

// Sorts names inside each group first, then the groups, so a comparison ignores the order GroupsOf
// returns; sorting the groups first would order them by unsorted contents.
Groups Sorted(Groups groups) {
    for (auto& group : groups) std::sort(group.begin(), group.end());
    std::sort(groups.begin(), groups.end());
    return groups;
}

// A round runs the benchmarks of a goal back to back; goals sharing one run as one group.
TEST(BenchRounds, GoalsThatShareABenchmarkRunAsOneGroupAndTheRestAlone) {
    // Groups are expected to hold the keys, not the mapped names: Repaint comes back without its
    // /process_time suffix.
    const Names names = {{"Repaint", "Repaint/process_time"},
                         {"PlainScene", "PlainScene"},
                         {"Trade", "Trade"},
                         {"Boll/20/10000", "Boll/20/10000"},
                         {"PlainBoll/20/10000", "PlainBoll/20/10000"},
                         {"Alone", "Alone"}};
    struct Case {
        const char* what;
        Pairs pairs;
        Groups groups;
    };
    // In the chain, Trade and PlainScene share no goal but both pair with Repaint, so all three
    // form one group. Filtered is not a key of names, so its goal leaves Trade alone. The repeated
    // goal is given in both directions and must not list a name twice.
    const Case cases[] = {
        {"no goals: each alone", {}, {{"Alone"}, {"Boll/20/10000"}, {"PlainBoll/20/10000"}, {"PlainScene"},
                                      {"Repaint"}, {"Trade"}}},
        {"a chain of two goals and one goal",
         {{"Trade", "Repaint"}, {"Repaint", "PlainScene"}, {"Boll/20/10000", "PlainBoll/20/10000"}},
         {{"Alone"}, {"Boll/20/10000", "PlainBoll/20/10000"}, {"PlainScene", "Repaint", "Trade"}}},
        {"a goal whose reference did not run pairs nothing",
         {{"Trade", "Filtered"}, {"Boll/20/10000", "PlainBoll/20/10000"}},
         {{"Alone"}, {"Boll/20/10000", "PlainBoll/20/10000"}, {"PlainScene"}, {"Repaint"}, {"Trade"}}},
        {"the same goal twice", {{"Trade", "Alone"}, {"Alone", "Trade"}},
         {{"Alone", "Trade"}, {"Boll/20/10000"}, {"PlainBoll/20/10000"}, {"PlainScene"}, {"Repaint"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(GroupsOf(names, c.pairs)), Sorted(c.groups)) << c.what;
}

// The filter picks exactly its names, whatever characters they hold.
TEST(BenchRounds, AGroupsFilterMatchesItsNamesAndNoOther) {
    const std::vector<std::string> group = {"Boll/20/1000000", "Wizard<char>(x)/3", "A.b+c*d?[e]{2}|f^$\\g"};
    // regex_search accepts a match anywhere in the text, so the filter itself has to anchor both
    // ends of each name.
    const std::regex filter(FilterOf(group), std::regex::extended);
    for (const std::string& name : group) EXPECT_TRUE(std::regex_search(name, filter)) << name;
    // The first three contain a whole wanted name with something added after or before it.
    // Wizard<char>x/3 would match if the parentheses were read as a regex group, and the next one
    // if the bar in the third name were read as an alternative.
    for (const char* other : {"Boll/20/10000000", "Boll/20/1000000/process_time", "XBoll/20/1000000",
                              "Wizard<char>x/3", "A.b+c*d?[e]{2}", "Boll/20/1000000|Wizard"})
        EXPECT_FALSE(std::regex_search(std::string(other), filter)) << other;
}

// A pair is left out where either side ran in a slow phase; the rest stay paired as they ran.
TEST(BenchRounds, PairsInASlowPhaseAreLeftOutAndTheOthersStayPaired) {
    struct Case {
        const char* what;
        std::vector<bool> projectSlow, referenceSlow;
        std::vector<double> project, reference;
        int leftOut;
    };
    // Each reference is ten times its project value, so a pair that slipped out of step would
    // show.
    const std::vector<double> project = {1, 2, 3, 4};
    const std::vector<double> reference = {10, 20, 30, 40};
    // An empty mark list means no slow run on that side. In the fourth case the project loses
    // index 0 and the reference index 2, so both indices go from both sides, leaving 2, 4 and 20,
    // 40 with two left out.
    const Case cases[] = {
        {"none slow", {}, {}, {1, 2, 3, 4}, {10, 20, 30, 40}, 0},
        {"the project's second", {false, true, false, false}, {}, {1, 3, 4}, {10, 30, 40}, 1},
        {"the reference's last, marks shorter than the runs", {}, {false, false, false, true}, {1, 2, 3}, {10, 20, 30}, 1},
        {"either side's", {true, false, false, false}, {false, false, true, false}, {2, 4}, {20, 40}, 2},
        {"all", {true, true, true, true}, {}, {}, {}, 4},
    };
    for (const Case& c : cases) {
        // LeaveOutSlow shortens the vectors it is given, so each case needs fresh copies.
        std::vector<double> mine = project;
        std::vector<double> theirs = reference;
        EXPECT_EQ(benchgoals::LeaveOutSlow(mine, theirs, c.projectSlow, c.referenceSlow), c.leftOut) << c.what;
        EXPECT_EQ(mine, c.project) << c.what;
        EXPECT_EQ(theirs, c.reference) << c.what;
    }
}

// Collecting, the goal helpers note their pairs (an alternated goal has none) and print nothing.
TEST(BenchRounds, CollectingGoalsNotesTheirPairsAndPrintsNoLine) {
    benchgoals::Results results;
    results.CollectGoals(true);
    testing::internal::CaptureStdout();
    benchgoals::TimeRatioAtMost(results, "MA", "MovingAverage", "PlainMovingAverage", 1.2);
    benchgoals::RateRatioAtLeast(results, "framing", "Unstuff", "PlainUnstuff", "bytes_per_second", 1.0, "B/s", 0.7);
    benchgoals::AlternatedTimeRatioAtMost(results, "MA alternately", "MovingAverageBesidePlain", 1.2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Pairs are compared as a vector, so call order counts, as does the project's name standing
    // before its reference.
    EXPECT_EQ(results.Pairs(), (Pairs{{"MovingAverage", "PlainMovingAverage"}, {"Unstuff", "PlainUnstuff"}}));
    // No benchmark results were ever added, so with collecting off the same goals must report
    // themselves skipped.
    results.CollectGoals(false);
    testing::internal::CaptureStdout();
    benchgoals::TimeRatioAtMost(results, "MA", "MovingAverage", "PlainMovingAverage", 1.2);
    benchgoals::AlternatedTimeRatioAtMost(results, "MA alternately", "MovingAverageBesidePlain", 1.2);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("goal MA skipped"), std::string::npos);
    EXPECT_NE(printed.find("goal MA alternately skipped"), std::string::npos);
}

}  // namespace

namespace {

// The goal line with and without the reference's time an element: the
// verdict stays its last words, which scripts/bench.sh counts by.
TEST(BenchGoalLine, ShowsTheReferenceTimeAnElementBeforeTheVerdict) {
    // Five equal ratios summarise to 1.10 and agree with the times below: 12.65 / 11.5 = 1.1.
    const benchgoals::RatioSummary ratio = benchgoals::Summarise({1.1, 1.1, 1.1, 1.1, 1.1});
    struct Case {
        double elements;
        const char* shown;
    };
    // 11500 ns over 10000 elements is 1.15 ns each; with zero elements the bracketed part must
    // vanish.
    for (const Case& c : {Case{10000, "reference 11.5 us (1.15 ns an element), ratio 1.10x"},
                          Case{0, "reference 11.5 us, ratio 1.10x"}}) {
        testing::internal::CaptureStdout();
        benchgoals::PrintGoalLine("MA(60)", {12.65, "us"}, {11.5, "us"}, ratio, "<= 1.2x", true,
                                  benchgoals::ElementTime(11500, c.elements));
        const std::string line = testing::internal::GetCapturedStdout();
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(", met\n")) << line;
    }
}

}  // namespace
