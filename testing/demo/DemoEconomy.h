#pragma once
// The demo's economic calendar: a day file of each section for the demo
// day, by the remote path the news servers serve it under.
#include <map>
#include <string>

// Remote path ("ECONOMY/<yyyy>/<date>.<ext>") to the file's bytes.
std::map<std::string, std::string> DemoEconomyFiles(const std::string& date);
