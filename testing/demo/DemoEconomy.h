#pragma once
// The demo's economic calendar: a day file of each section for the demo
// day, served by the news server and sent line by line on the feed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DemoEconomySection {
    std::string extension;       // DEX, DYN, EVE, FRS, ELE
    uint8_t subKind, fileKind;   // as the feed's bulletin records name the file
    std::vector<std::string> lines;  // the version stamp (the date) first
};

std::vector<DemoEconomySection> DemoEconomySections(const std::string& date);

// Remote path ("ECONOMY/<yyyy>/<date>.<ext>") to the file's bytes.
std::map<std::string, std::string> DemoEconomyFiles(const std::string& date);
