// The page view rows: one a type, each answering what the callers asked of
// their own lists of types before the rows held the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chart/PageViewType.h"
#include "pages/PageViews.h"

namespace {

std::set<int> TypesWhere(bool (*field)(const PageViewRow&)) {
    std::set<int> types;
    for (const PageViewRow& row : AllPageViewRows())
        if (field(row)) types.insert(row.type);
    return types;
}

}  // namespace

TEST(PageViewRows, EachTypeHasOneRowWhoseMakerAgreesWithWhoMakesItsView) {
    std::set<int> types;
    for (const PageViewRow& row : AllPageViewRows()) {
        EXPECT_TRUE(types.insert(row.type).second) << row.type << " has two rows";
        EXPECT_EQ(PageViewRowOf(row.type), &row);
        const bool ownMaker = row.making == PaneMaking::Pages || row.making == PaneMaking::InTQLayout;
        EXPECT_EQ(row.make != nullptr, ownMaker) << row.type;
        // A pane the page subscribes, switches to or moves to is one the page makes.
        const bool walked = row.subscription != PaneSubscription::None && row.subscription != PaneSubscription::Alone;
        if (walked || row.switchTarget || row.screen) {
            EXPECT_NE(row.making, PaneMaking::None) << row.type;
        }
        if (row.skippedUnderCollectedRoot) {
            EXPECT_TRUE(walked) << row.type;
        }
        // A pane that follows ticks is a screen of its instrument.
        if (row.followsTicks) {
            EXPECT_TRUE(row.screen.has_value()) << row.type;
        }
    }
    std::vector<int> built = BuiltPageViewTypes();
    EXPECT_TRUE(std::is_sorted(built.begin(), built.end()));
    EXPECT_EQ(std::set<int>(built.begin(), built.end()), TypesWhere([](const PageViewRow& row) { return row.making != PaneMaking::None; }));
    for (int type : {-1, 0, 13, 14, 29, 33}) EXPECT_EQ(PageViewRowOf(type), nullptr) << type;
}

TEST(PageViewRows, TheRowsHoldTheSetsTheirCallersListed) {
    using T = PageViewType;
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.followsTicks; }),
              (std::set<int>{T::RealTime, T::QuoteBoard, T::Tick, T::TimeSharing}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.takesPastedPane; }),
              (std::set<int>{T::Blank, T::QuoteList, T::News}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.switchTarget; }),
              (std::set<int>{T::News, T::SupportResistance, T::EconomicCalendar, T::WebPage, T::CompactNews}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.screen.has_value(); }),
              (std::set<int>{T::RealTime, T::Tick, T::TimeSharing, T::QuoteBoard, T::Intraday, T::HistoryChart,
                             T::QuoteList, T::MetalList, T::OilList}));
    // The chart screens load their instrument's chart data.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.screen && row.screen->needsChartData; }),
              (std::set<int>{T::RealTime, T::Tick, T::TimeSharing, T::HistoryChart}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::Alone; }),
              (std::set<int>{T::TimeSharingVariant, T::RealTimeVariant}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::List; }),
              (std::set<int>{T::QuoteList, T::MetalList, T::OilList}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::Once; }),
              (std::set<int>{T::RealTime, T::HistoryChart, T::Tick, T::TimeSharing, T::Intraday}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::Always; }),
              (std::set<int>{T::QuoteBoard, T::TeletextForm, T::HongKongScreen, T::TQTimeSharingChart, T::TQDayChart,
                             T::TQCodeList}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.skippedUnderCollectedRoot; }),
              (std::set<int>{T::HistoryChart, T::QuoteBoard, T::TeletextForm, T::HongKongScreen}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.turning.has_value(); }),
              (std::set<int>{T::QuoteList, T::News, T::RealTime, T::HistoryChart, T::Intraday, T::TeletextForm, T::Tick,
                             T::TimeSharing}));
    // The tick and time-sharing pages turn with the real-time page's period but offer no switch of their own.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.turning && !row.turning->switchable; }),
              (std::set<int>{T::Tick, T::TimeSharing}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.turning && !row.turning->dialogApplies; }),
              (std::set<int>{T::TeletextForm, T::Tick, T::TimeSharing}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.refusesTurnDialog; }),
              (std::set<int>{T::News, T::QuoteBoard, T::SupportResistance, T::EconomicCalendar}));
}
