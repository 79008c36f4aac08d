#pragma once
// The page-turn period of each kind of page view, one for the whole program.
// dtime.ini keeps them between runs, each under the class name of its views.
#include <array>

#include "pages/PageViews.h"

inline constexpr int kRefreshPeriodViewCount = 6;

// The dtime.ini section of a kind of view.
const char* RefreshPeriodSection(RefreshPeriodView view);

// 0 until read or set.
int& ViewRefreshPeriod(RefreshPeriodView view);
