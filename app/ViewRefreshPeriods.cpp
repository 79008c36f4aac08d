/*
 * Finds a view kind's section name and its stored period by using the enum value as an array
 * index.
 */
#include "app/ViewRefreshPeriods.h"

namespace {

// The order has to follow RefreshPeriodView's values.
constexpr const char* kSections[kRefreshPeriodViewCount] = {"NewsView",     "CDrawGraphView", "CTodayView",
                                                            "CMyStockView", "CRealTimeView",  "CDlsFormView"};

std::array<int, kRefreshPeriodViewCount> g_Periods{};

}  // namespace

const char* RefreshPeriodSection(RefreshPeriodView view) { return kSections[static_cast<int>(view)]; }

int& ViewRefreshPeriod(RefreshPeriodView view) { return g_Periods[static_cast<int>(view)]; }
