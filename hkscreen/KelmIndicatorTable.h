#pragma once
// The chart pane's indicator table: strength indexes, averages and changes
// over a number of days, from the instrument's day bars and its last price,
// and the table that shows them.
#include <array>
#include <vector>

#include "hkscreen/HKFieldTitles.h"
#include "market/Records.h"

namespace platform::ui {
class DeviceContext;
struct Font;
}

struct KelmDate {
    int year = 0, month = 0, day = 0;
    bool Is(const stock& bar) const { return bar.year == year && bar.month == month && bar.day == day; }
    KelmDate DayBefore() const;
    static KelmDate Today();
};

// The day bars and the prices the table is computed from.
struct KelmIndicatorInput {
    const std::vector<stock>& bars;
    int decimals = 0;
    float lastPrice = 0;
    KelmDate today;
};

using KelmIndicatorValues = std::array<float, hk_titles::kIndicatorCount>;

class KelmIndicatorTable {
public:
    // Over the last n closes; needs n + 2 bars. Today's last price takes no part.
    static float CalcRSI(const KelmIndicatorInput& input, int n);
    // The last n closes, today's last price standing in for a missing bar of
    // today; 0 when there are fewer.
    static float CalcAverage(const KelmIndicatorInput& input, int n);
    // The last price against the open n days back, in percent.
    static float CalcChange(const KelmIndicatorInput& input, int n);
    // In table order: RSI(10, 14, 20), then the averages and the changes over
    // 5, 10, 20, 30, 50, 120 and 250 days.
    static KelmIndicatorValues CalcIndicators(const KelmIndicatorInput& input);

    // The table below the 20-pixel button row of a width x height pane,
    // titles in `titleFont`, values in the default font.
    static void Paint(platform::ui::DeviceContext& dc, int width, int height, const KelmIndicatorValues& values,
                      int decimals, const platform::ui::Font& titleFont);
};
