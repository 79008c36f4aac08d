// The page view rows: one a type, each answering what the callers asked of
// their own lists of types before the rows held the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "pages/PageViewType.h"
#include "pages/PageViews.h"

namespace {

// Gathers the types of the rows that pass the test. The set drops order and repeats, so a type
// with two rows would look like one here; the first test below catches that by itself. The
// parameter is a plain function pointer, so the lambdas passed in must capture nothing.
std::set<int> TypesWhere(bool (*field)(const PageViewRow&)) {
    std::set<int> types;
    for (const PageViewRow& row : AllPageViewRows())
        if (field(row)) types.insert(row.type);
    return types;
}

}  // namespace

// Walks the table once and checks each row against the rules that tie its fields together, then
// checks the two functions that read the table, BuiltPageViewTypes and PageViewRowOf.
TEST(PageViewRows, EachTypeHasOneRowWhoseMakerAgreesWithWhoMakesItsView) {
    std::set<int> types;
    for (const PageViewRow& row : AllPageViewRows()) {
        EXPECT_TRUE(types.insert(row.type).second) << row.type << " has two rows";
        // Compares addresses, not contents: the lookup must hand back the very row the walk is
        // standing on, not a copy or an equal one.
        EXPECT_EQ(PageViewRowOf(row.type), &row);
        // These two kinds of making go with a maker function. A row of another kind must leave
        // make null, so whoever calls make has to look at making or test the pointer first.
        const bool ownMaker = row.making == PaneMaking::Pages || row.making == PaneMaking::InTQLayout;
        EXPECT_EQ(row.make != nullptr, ownMaker) << row.type;
        // A pane the page subscribes, switches to or moves to is one the page makes.
        const bool walked = row.subscription != PaneSubscription::None && row.subscription != PaneSubscription::Alone;
        if (walked || row.switchTarget || row.screen) {
            EXPECT_NE(row.making, PaneMaking::None) << row.type;
        }
        // The skip is a refinement of a subscription, so it makes sense just for a row whose
        // subscription is neither None nor Alone.
        if (row.skippedUnderCollectedRoot) {
            EXPECT_TRUE(walked) << row.type;
        }
        // A pane that follows ticks is a screen of its instrument.
        if (row.followsTicks) {
            EXPECT_TRUE(row.screen.has_value()) << row.type;
        }
    }
    std::vector<int> built = BuiltPageViewTypes();
    // The order is checked on the vector itself, because the set built on the next line sorts its
    // contents and would hide a wrong order.
    EXPECT_TRUE(std::is_sorted(built.begin(), built.end()));
    EXPECT_EQ(std::set<int>(built.begin(), built.end()), TypesWhere([](const PageViewRow& row) { return row.making != PaneMaking::None; }));
    // A number that has no row gives null instead of a default row, so callers must test the
    // result before reading through it.
    for (int type : {-1, 0, 13, 14, 29, 33}) EXPECT_EQ(PageViewRowOf(type), nullptr) << type;
}

// Each expected set is complete: a type too many fails just as a type too few does. A new row, or
// a changed field in an old one, therefore has to be entered in the sets it touches.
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
    // A row holds one subscription, so this set and the three after it share no type: 2 + 3 + 5 +
    // 6 makes 16 types that have one of these four.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::Alone; }),
              (std::set<int>{T::TimeSharingVariant, T::RealTimeVariant}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::List; }),
              (std::set<int>{T::QuoteList, T::MetalList, T::OilList}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::Once; }),
              (std::set<int>{T::RealTime, T::HistoryChart, T::Tick, T::TimeSharing, T::Intraday}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.subscription == PaneSubscription::Always; }),
              (std::set<int>{T::QuoteBoard, T::TeletextForm, T::HongKongScreen, T::TQTimeSharingChart, T::TQDayChart,
                             T::TQCodeList}));
    // The skip cuts across the subscriptions: HistoryChart subscribes Once, the other three
    // Always.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.skippedUnderCollectedRoot; }),
              (std::set<int>{T::HistoryChart, T::QuoteBoard, T::TeletextForm, T::HongKongScreen}));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.turning.has_value(); }),
              (std::set<int>{T::QuoteList, T::News, T::RealTime, T::HistoryChart, T::Intraday, T::TeletextForm, T::Tick,
                             T::TimeSharing}));
    // The tick and time-sharing pages turn with the real-time page's period but offer no switch of their own.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.turning && !row.turning->switchable; }),
              (std::set<int>{T::Tick, T::TimeSharing}));
    // The two flags inside turning are independent. TeletextForm is missing from the set above, so
    // it is switchable, yet the dialog does not apply to it. A row without turning is left out of
    // both sets, since the lambdas test the optional before reading it.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.turning && !row.turning->dialogApplies; }),
              (std::set<int>{T::TeletextForm, T::Tick, T::TimeSharing}));
    // This is not the opposite of dialogApplies. News has a turning whose dialogApplies is set and
    // still refuses the dialog, while Tick has it unset and is not listed here.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.refusesTurnDialog; }),
              (std::set<int>{T::News, T::QuoteBoard, T::SupportResistance, T::EconomicCalendar}));
}

// Checks the drawing fields in both directions: the listed types hold the listed values, and no
// other row holds any.
TEST(PageViewRows, TheChartAndTheListsLearnWhatTheyDrawFromTheRows) {
    using T = PageViewType;
    // The containers' charts, the chart cells and the TQ cells draw; the variants draw as their kin.
    const struct {
        int type;
        // Members left out of the braces take their defaults, so {ChartKind::Bars} also demands
        // that the flag and the cells are at their default values. The flag is what sets a variant
        // apart from its kin.
        PaneChart pane;
    } charts[] = {
        {T::Chart, {ChartKind::Bars}},
        {T::HistoryChart, {ChartKind::History}},
        {T::RealTime, {ChartKind::QuoteTrend}},
        {T::RealTimeVariant, {ChartKind::QuoteTrend, true}},
        {T::Tick, {ChartKind::TickTrend}},
        {T::TimeSharing, {ChartKind::TimeSharingDay}},
        {T::TimeSharingVariant, {ChartKind::TimeSharingDay, true}},
        {T::TQTimeSharingChart, {ChartKind::TQTimeSharing}},
        {T::TQDayChart, {ChartKind::TQDay}},
        {T::Blank, {ChartKind::None, false, PageCells::Split}},
        {T::TQRoot, {ChartKind::None, false, PageCells::TQ}},
    };
    std::set<int> drawing;
    for (const auto& c : charts) {
        // Must be an ASSERT, as the next line reads through the pointer.
        ASSERT_NE(PageViewRowOf(c.type), nullptr) << c.type;
        EXPECT_EQ(PageViewRowOf(c.type)->chart, c.pane) << c.type;
        drawing.insert(c.type);
    }
    // The set filled by the loop above is the whole list of rows whose chart differs from a
    // default PaneChart, so a row that starts to draw has to join the table.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.chart != PaneChart{}; }), drawing);
    // Each screen a chart's command names is one type's.
    const struct {
        ChartScreen screen;
        int type;
    } screens[] = {
        {ChartScreen::QuoteList, T::QuoteList},     {ChartScreen::QuoteTrend, T::RealTime},
        {ChartScreen::HistoryChart, T::HistoryChart}, {ChartScreen::TradeDetail, T::QuoteBoard},
        {ChartScreen::TodayTrend, T::Intraday},     {ChartScreen::HistoryList, T::HistoryList},
        {ChartScreen::TickTrend, T::Tick},          {ChartScreen::TimeSharing, T::TimeSharing},
    };
    for (const auto& c : screens) EXPECT_EQ(PageViewTypeOf(c.screen), c.type) << c.type;
    // The loop covers eight screens; the equal count shows that no ninth row names a screen.
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.chartScreen.has_value(); }).size(), std::size(screens));
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.list == QuoteListKind::Quotes; }), std::set<int>{T::QuoteList});
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.list == QuoteListKind::Metals; }), std::set<int>{T::MetalList});
    EXPECT_EQ(TypesWhere([](const PageViewRow& row) { return row.list == QuoteListKind::Oil; }), std::set<int>{T::OilList});
}
