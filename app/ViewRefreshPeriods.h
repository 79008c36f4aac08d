#pragma once
// The page-turn period of each kind of page view, one for the whole program.
// dtime.ini keeps them between runs, each under the class name of its views.
#include <array>
#include <string_view>

#include "pages/PageViews.h"

inline constexpr int kRefreshPeriodViewCount = 6;

// The dtime.ini section of a kind of view.
const char* RefreshPeriodSection(RefreshPeriodView view);

// 0 until read or set.
int& ViewRefreshPeriod(RefreshPeriodView view);

// The number under the key line that follows the section line "[section]"
// of dtime.ini; 0 when the file, the section, the key line or its line
// end is missing.
int ReadTimeFromDtime(std::string_view section, std::string_view key);
// The periods of the views dtime.ini keeps, read at the frame's start.
void ReadViewRefreshPeriods();
