#pragma once
// Starting another program: its path and its arguments handed over as a
// list, never through a shell. The program runs on its own; nobody waits for
// it except a reaper that collects its exit.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The outcome of a start in the launcher's numbers: above 31 the program
// started; 0 out of memory or resources, 2 the file is missing, 3 its folder
// is missing, 11 the file is no program that can run.
inline constexpr int kStartOutOfMemory = 0;
inline constexpr int kStartFileNotFound = 2;
inline constexpr int kStartPathNotFound = 3;
inline constexpr int kStartBadFormat = 11;
inline constexpr int kStartSucceeded = 42;

// Splits a command line (GBK) the way the settings files write it: blanks
// part the words, double quotes group blanks into one word, 2n backslashes
// before a quote give n backslashes and a grouping quote, 2n+1 give n and
// a literal quote; "" inside a group is one literal quote. Other
// backslashes stay as they are.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts the program named by the first word of `words` (GBK; relative
// paths from the install folder) with the rest as its arguments, each
// handed over as the file system's text.
int StartProgram(const std::vector<std::string>& words);

// Tests see every start (the words and the result) after it happened.
void SetProgramStartObserverForTests(std::function<void(const std::vector<std::string>&, int)> observer);

}  // namespace platform
