#pragma once
// A reading of the series files that shares no code with the store that
// writes them: it takes the bytes as laid out on disk (32-byte header, then
// the tick or bar records of a ring) and says what is wrong with a file.
// The run command checks its run folder with it after the headless walk.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

enum class SeriesFileKind { Ticks, Minutes, HalfHours, Days, TimeSharing };

struct SeriesFileReport {
    std::string path;
    SeriesFileKind kind = SeriesFileKind::Ticks;
    size_t records = 0;
    std::vector<std::string> faults;  // empty when the file is sound
};

// The kind of a file by its folder's name and its extension (either case);
// false for a file that is no series file.
bool SeriesKindOfPath(const std::filesystem::path& relative, SeriesFileKind& kind);
const char* SeriesKindFolder(SeriesFileKind kind);

SeriesFileReport CheckSeriesBytes(const std::string& bytes, SeriesFileKind kind);
SeriesFileReport CheckSeriesFile(const std::filesystem::path& file, SeriesFileKind kind);

// Every series file under the run folder's TIK, MIN, MIN30, DAY and TIME.
std::vector<SeriesFileReport> CheckRunFolder(const std::filesystem::path& runFolder);
