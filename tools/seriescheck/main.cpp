// Checks the series files of a run folder:
//   seriescheck <run folder>
// prints each kind's files and records and every fault found; the exit
// status is 1 when a file is unsound or a kind has no file at all.
#include <cstdio>
#include <map>

#include "tools/seriescheck/SeriesCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <run folder>\n", argv[0]);
        return 2;
    }
    const std::vector<SeriesFileReport> reports = CheckRunFolder(argv[1]);
    std::map<SeriesFileKind, std::pair<size_t, size_t>> totals;
    for (const SeriesFileKind kind : {SeriesFileKind::Ticks, SeriesFileKind::Minutes, SeriesFileKind::HalfHours,
                                      SeriesFileKind::Days, SeriesFileKind::TimeSharing})
        totals[kind] = {0, 0};
    bool sound = true;
    for (const SeriesFileReport& report : reports) {
        totals[report.kind].first += 1;
        totals[report.kind].second += report.records;
        for (const std::string& fault : report.faults) {
            std::printf("%s: %s\n", report.path.c_str(), fault.c_str());
            sound = false;
        }
    }
    for (const auto& [kind, total] : totals) {
        std::printf("%-6s %3zu file(s), %7zu record(s)\n", SeriesKindFolder(kind), total.first, total.second);
        if (total.first == 0) sound = false;
    }
    std::printf(sound ? "Every kind of series file is there and sound.\n" : "Some series files are missing or unsound.\n");
    return sound ? 0 : 1;
}
