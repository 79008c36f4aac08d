#pragma once
// The chart's cached pictures, TEMP\<code>_<cycle word>.BMP, and their
// registry of at most ten instruments in setup.ini [SCREEN].
#include <string>

constexpr int kScreenshotSlots = 10;

// The cycle's word in a picture name; empty for the cycles without a
// picture (tick, N minutes, 17 and above).
std::string ScreenshotCycleWord(int cycle);
// The picture's path, or false for a cycle without a picture and for a
// code that is not a plain instrument code.
bool BuildScreenshotPath(const std::string& code, int cycle, std::string& path);
// Enters the code into the registry; when all ten slots are taken it reuses
// the oldest and deletes the pictures this cache wrote for the code that
// held it.
void RegisterScreenshot(const std::string& code);
