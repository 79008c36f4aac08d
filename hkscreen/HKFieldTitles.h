#pragma once
// The constant labels of the Hong Kong screen's panes (GBK), read by index.
#include <array>

namespace hk_titles {

inline constexpr int kFullCount = 24;
inline constexpr int kShortCount = 24;  // entries 9 to 23 are empty
inline constexpr int kIndicatorCount = 17;

using FullTable = std::array<const char*, kFullCount>;
using ShortTable = std::array<const char*, kShortCount>;

extern const FullTable kShareTitles;
extern const FullTable kWarrantTitles;
extern const FullTable kRecallTitles;
extern const ShortTable kShareShortTitles;
extern const ShortTable kWarrantShortTitles;
extern const ShortTable kRecallShortTitles;
extern const std::array<const char*, kIndicatorCount> kIndicatorTitles;

extern const char* const kSellTitle;
extern const char* const kBuyTitle;
extern const char* const kRatioTitle;
extern const std::array<const char*, 5> kChartTabTitles;
extern const std::array<const char*, 4> kChartLabels;
extern const char* const kLinkedTitle;

}  // namespace hk_titles
