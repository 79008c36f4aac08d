// Every command the frame, the application and each page view carry out is
// sent by a control a person can use in the running terminal: the main
// menu, a bar's button or drop-down, an accelerator, the context menu of a
// pane the view stands in, or the view's own buttons and menus. The ids
// without one stand in the short table below, each with why.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "GuestTerminalFixture.h"
#include "MenuIds.h"
#include "PageMenuPick.h"
#include "ShippedPageOpener.h"
#include "app/MainAccelerators.h"
#include "chart/CycleButtonCommands.h"
#include "chart/DrawGraphView.h"
#include "chart/HistoryDataView.h"
#include "pages/PageViewType.h"
#include "drawing/DlgDrawTool.h"
#include "hkscreen/DlsFromView.h"
#include "hkscreen/KelmView.h"
#include "lists/MyStockView.h"
#include "news/NewsView.h"
#include "pages/BlankView.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/NewForm.h"
#include "pages/TikListView.h"
#include "pages/TodayView.h"
#include "pages/XGView.h"
#include "pages/PageMenus.h"
#include "pages/PageViews.h"
#include "pages/Tree.h"
#include "platform/ui/Menu.h"
#include "webpanels/EconomicCalendar.h"
#include "webpanels/NewRightView.h"
#include "webpanels/SupportResistantDisplay.h"

using namespace platform::ui;

namespace {

// The handled ids no control sends, each with its true reason.
// NOTE: not among them, being no frame's: the buttons of the data service's
// calendar view (61466-61474, 61484) and support/resistance table
// (61476-61483). No page type, command or page layout makes those views, so
// nothing in the running terminal reaches them or their buttons.
struct WithoutSender {
    uint32_t first;
    uint32_t last;
    const char* reason;
};
const WithoutSender kWithoutSender[] = {
    {13344, 17953, "handed out to menu.ini's page entries as the menus are built; unassigned ones are never sent"},
    {17664, 17673, "the recent-page items: one per page in the list, none in a fresh install"},
    {13312, 13321, "one 关联交易 item per line of addedsev.ini, which the install does not ship"},
    {13328, 13337, "one 关联交易 item per line of ietrade.ini, which the install does not ship"},
    {33598, 33607, "one 关联交易 item per menu.ini [TRADE] entry; the shipped menu.ini has none"},
    {33643, 33652, "one 关联交易 item per menu.ini [TRADE] entry past the tenth; the shipped menu.ini has none"},
    {33120, 33120, "reruns the program last chosen in 执行外部程序; no menu, bar or key carries it"},
    {33055, 33055, "greyed always by its update rule, on no menu"},
    {33653, 33653, "its item is always grey by its update rule, so no menu carries it"},
    {1503, 1503, "the oil section's button is hidden in the dialog bar's template"},
    {1511, 1511, "the first-page button is hidden in the dialog bar's template"},
    {1522, 1523, "the community front buttons are hidden in the dialog bar's template"},
    {11003, 11003,
     "the live section's only control, the dialog bar's 直播 button, is hidden in its template; no menu entry, "
     "section switch or page leads to section 15"},
    {32937, 32937, "the chart's second id of 上一商品; the menus carry 33007"},
    {32936, 32939, "no menu text: the chart's PageDown, Down and Up as commands; the keys themselves do the same"},
    {33037, 33037, "no menu text: the chart's F5 as a command; the key itself does the same"},
};

// Ids a control sends that no row of the frame's table and no view runs:
// none now; a row here names why one is allowed.
const std::array<WithoutSender, 0> kWithoutRunner{};

// The row of `rows` whose ids hold `id`; null when none does.
const WithoutSender* RowFor(std::span<const WithoutSender> rows, uint32_t id) {
    for (const WithoutSender& row : rows)
        if (id >= row.first && id <= row.last) return &row;
    return nullptr;
}

const WithoutSender* RunnerReasonFor(uint32_t id) { return RowFor(kWithoutRunner, id); }

// Items a menu shows whose update rule greys them always: no one can pick them.
const WithoutSender kAlwaysGrey[] = {
    {33104, 33104, "修改密码 is grey in every menu by its update rule"},
};

const WithoutSender* GreyReasonFor(uint32_t id) { return RowFor(kAlwaysGrey, id); }

// Ids one view handles that no control where it stands sends, though
// another view's menu may carry them.
struct ViewWithoutSender {
    const char* view;
    uint32_t first;
    uint32_t last;
    const char* reason;
};
const ViewWithoutSender kViewWithoutSender[] = {
    {"chart", 32922, 32926, "cycle buttons of the TQ page's day chart; a plain chart hides them"},
    {"chart", 33063, 33063, "a cycle button of the TQ page's day chart; a plain chart hides it"},
    {"chart", 33951, 33953, "cycle buttons of the TQ page's day chart; a plain chart hides them"},
    {"quote grid", 32888, 32888, "a double click on a row opens it when the list's screen kind is 1"},
    {"quote grid", 32963, 32964, "a double click on a row opens them when the list's screen kind is 2 or 3"},
    {"quote grid", 33663, 33663, "a double click on a row opens it when the list's screen kind is 4"},
    {"quote grid", 32927, 32927, "no menu text: the grid's twin of 32888"},
    {"quote grid", 32941, 32941, "a double click on a row opens it when the list's screen kind is none of 1 to 5"},
    {"quote grid", 32940, 32940, "the grid's menu 954 has no 返    回; its 新增商品 opens the same code-list dialog"},
    {"quote grid", 32866, 32866, "the grid's menu 954 has no 放大, as the menu is laid out"},
    {"intraday chart", 33050, 33050, "its menu 442 has no 显示隐藏栅格; F8 does the same"},
    {"intraday chart", 33007, 33008, "its menu 442 has no 上一商品/下一商品; PageUp and PageDown do the same"},
    {"intraday chart", 32866, 32866, "its menu 442 has no 放大, as the menu is laid out"},
    {"teletext form", 32866, 32866, "its menu 285 has no 放大, as the menu is laid out"},
    {"blank pane", 32849, 32849, "its menu 955 has no 商品报价画面; its 新增商品 does the same"},
    {"blank pane", 32940, 32940, "its menu 955 has no 返    回; its 新增商品 does the same"},
    {"community panel", 12001, 12001, "its buttons show only in the live section, whose only control, the dialog bar's 直播 button, is hidden"},
    {"community panel", 12004, 12005, "its buttons show only in the live section, whose only control, the dialog bar's 直播 button, is hidden"},
    {"community panel", 12007, 12009, "its buttons show only in the live section, whose only control, the dialog bar's 直播 button, is hidden"},
    {"news view", 32866, 32866, "the news menu its pane shows has no 放大, as the menu is laid out; F10 in the 2.0 set does it"},
    {"news view", 5058, 5058, "its 放大/还原 button is made hidden and stays so"},
    {"support/resistance table", 32866, 32866, "the news menu its pane shows has no 放大, as the menu is laid out; F10 in the 2.0 set does it"},
    {"support/resistance table", 5057, 5057, "its 放大/还原 button is made hidden and stays so"},
    {"economic calendar", 32866, 32866, "the news menu its pane shows has no 放大, as the menu is laid out; F10 in the 2.0 set does it"},
    {"economic calendar", 5056, 5056, "its 放大/还原 button is made hidden and stays so"},
};

const ViewWithoutSender* ViewReasonFor(const char* view, uint32_t id) {
    for (const ViewWithoutSender& row : kViewWithoutSender)
        if (std::string(row.view) == view && id >= row.first && id <= row.last) return &row;
    return nullptr;
}

void CollectMenu(const Menu& menu, std::set<uint32_t>& ids) {
    std::vector<uint32_t> items;
    CollectMenuIds(menu, items);
    ids.insert(items.begin(), items.end());
}

// A view class that carries out commands, the kinds of pane it stands in
// (their context menus reach it), and the menus and buttons of its own.
struct ViewCommands {
    const char* view;
    CommandSpans (*handled)();
    std::vector<int> types;  // the page view types whose panes show it
    void (*ownControls)(CMainFrame& frame, std::set<uint32_t>& ids) = nullptr;
};

void GridTitleMenu(CMainFrame&, std::set<uint32_t>& ids) { CollectMenu(CMyStockView::TitleMenu(), ids); }
void HistoryListMenu(CMainFrame&, std::set<uint32_t>& ids) { CollectMenu(CHistoryDataView::ContextMenu(), ids); }

void CollectShownControls(const Window& window, std::set<uint32_t>& ids) {
    for (const Window* child : window.Children()) {
        if (!child->IsVisible()) continue;
        if (child->ControlId() != 0) ids.insert(child->ControlId());
        CollectShownControls(*child, ids);
    }
}

// The drawing palette the draw bar opens, and the chart's shown buttons.
void ChartPaletteAndButtons(CMainFrame& frame, std::set<uint32_t>& ids) {
    for (size_t i = 0; i < CDlgDrawTool::kButtonCount; ++i) ids.insert(CDlgDrawTool::ButtonId(i));
    if (const CDrawGraphView* chart = frame.PageBook().ActiveChart()) CollectShownControls(*chart, ids);
    if (const CDrawGraphView* chart = frame.PageBook().ActiveChart(); chart && chart->MaxButton().Exists())
        ids.insert(chart->MaxButton().ControlId());
}

// The shown buttons of the TQ page's day chart, the page opened as a person
// opens it (Ctrl+O, 默认页面, TQ).
void CompactChartControls(CMainFrame& frame, std::set<uint32_t>& ids) {
    ASSERT_NE(OpenShippedPageView(frame, "TQ"), nullptr);
    const CDrawGraphView* day = nullptr;
    ForEachNode(frame.PageBook().ShownRoot(), [&](CTree& node) {
        if (node.IsLeaf() && node.m_nPageViewType == PageViewType::TQDayChart)
            day = dynamic_cast<const CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    });
    ASSERT_NE(day, nullptr) << "the TQ page's day chart";
    CollectShownControls(*day, ids);
}

// The shown buttons of the view the active pane turns into when the main
// menu's item is picked.
void ControlsOfViewPicked(CMainFrame& frame, const char* popup, const char* item, std::set<uint32_t>& ids) {
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), popup, item)) << popup << " " << item;
    ProcessPendingEvents();
    const CTree* active = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    const Window* view = frame.PageBook().ShownFrame()->ViewOf(active);
    ASSERT_NE(view, nullptr) << item;
    CollectShownControls(*view, ids);
}
void NewsControls(CMainFrame& frame, std::set<uint32_t>& ids) {
    ControlsOfViewPicked(frame, "资讯", "新闻资讯", ids);
    CollectMenu(CNewsView::ArticleMenu(), ids);
}
void SupportResistanceControls(CMainFrame& frame, std::set<uint32_t>& ids) {
    ControlsOfViewPicked(frame, "页面", "支持位阻力位画面", ids);
}
void EconomicCalendarControls(CMainFrame& frame, std::set<uint32_t>& ids) {
    ControlsOfViewPicked(frame, "页面", "财经月历画面", ids);
}

// The shown buttons of the community panel beside the real-time chart the
// start chart's menu turns the pane into.
void CommunityPanelControls(CMainFrame& frame, std::set<uint32_t>& ids) {
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *chart, {"视图类型", "报价走势画面"}));
    ProcessPendingEvents();
    const CTree* active = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    const auto* page = dynamic_cast<const CChartContainer*>(frame.PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(page, nullptr) << "a real-time page";
    const auto* panel = dynamic_cast<const CNewRightView*>(page->SidePanel());
    ASSERT_NE(panel, nullptr) << "with the community panel";
    CollectShownControls(*panel, ids);
}

const int kChartPages[] = {PageViewType::Chart, PageViewType::HistoryChart, PageViewType::RealTime, PageViewType::Tick,
                           PageViewType::TimeSharing};
const ViewCommands kViews[] = {
    {"chart", &CDrawGraphView::HandledCommands, {std::begin(kChartPages), std::end(kChartPages)},
     &ChartPaletteAndButtons},
    {"quote grid", &CMyStockView::HandledCommands, {PageViewType::QuoteList, PageViewType::MetalList, PageViewType::OilList}, &GridTitleMenu},
    {"tick list", &CTikListView::HandledCommands, {PageViewType::QuoteBoard, PageViewType::Tick}},
    {"quote board", &CNewForm::HandledCommands, {PageViewType::QuoteBoard, PageViewType::Tick}},
    {"trade detail", &CXGView::HandledCommands, {PageViewType::QuoteBoard}},
    {"intraday chart", &CTodayView::HandledCommands, {PageViewType::Intraday}},
    {"chart page", &CChartContainer::HandledCommands,
     {PageViewType::RealTime, PageViewType::Tick, PageViewType::TimeSharing}},
    {"blank pane", &CBlankView::HandledCommands, {PageViewType::Blank}},
    {"teletext form", &CDlsFromView::HandledCommands, {PageViewType::TeletextForm}},
    {"Hong Kong screen", &CKelmView::HandledCommands, {PageViewType::HongKongScreen}},
    {"history list", &CHistoryDataView::HandledCommands, {PageViewType::HistoryList}, &HistoryListMenu},
    // Before the views below, which turn the start chart's pane into theirs.
    {"community panel", &CNewRightView::HandledCommands, {}, &CommunityPanelControls},
    {"news view", &CNewsView::HandledCommands, {PageViewType::News}, &NewsControls},
    {"support/resistance table", &CSupportResistantDisplay::HandledCommands, {PageViewType::SupportResistance},
     &SupportResistanceControls},
    {"economic calendar", &CEconomicCalendar::HandledCommands, {PageViewType::EconomicCalendar},
     &EconomicCalendarControls},
    // Last: it opens the TQ page over the start page.
    {"compact chart", &CycleButtonCommands, {PageViewType::TQTimeSharingChart, PageViewType::TQDayChart}, &CompactChartControls},
};

const WithoutSender* ReasonFor(uint32_t id) { return RowFor(kWithoutSender, id); }

}  // namespace

// The guest's running terminal, whose controls are read as a person finds them.
class CommandReach : public GuestTerminalTest {
protected:
    // The frame's controls, and the context menus of every pane type when
    // `paneMenus` says so.
    std::set<uint32_t> SentByControls(bool paneMenus = true) {
        std::set<uint32_t> ids;
        CollectMenu(frame->MenuBarWindow().GetMenu(), ids);
        // Every tool bar can be shown from the menu; a drop-down arrow shows its popup.
        SetPopupAnswerForTests([&ids](const Menu& menu) {
            CollectMenu(menu, ids);
            return 0u;
        });
        for (CSkinToolBar* bar : {&frame->ToolBars().SystemBar(), &frame->ToolBars().FunctionBar(), &frame->ToolBars().AnalysisBar(),
                                  &frame->ToolBars().TimeCycleBar(), &frame->ToolBars().DrawBar()})
            for (uint32_t id : bar->Buttons()) {
                if (id == 0) continue;
                ids.insert(id);
                if (bar->IsButtonDropDown(id)) bar->PressDropDown(id);
            }
        ProcessPendingEvents();
        SetPopupAnswerForTests(nullptr);
        // The dialog bar's buttons count while they are shown.
        for (uint32_t id : frame->ButtonBar().ButtonIds())
            if (Window* button = frame->ButtonBar().ButtonOf(id); button && button->IsVisible()) ids.insert(id);
        for (const MainAccelerator& accelerator : MainAccelerators()) ids.insert(accelerator.command);
        if (paneMenus)
            for (int type : BuiltPageViewTypes())
                if (std::optional<Menu> menu = PageContextMenu(type)) CollectMenu(*menu, ids);
        // Shown, but never enabled.
        for (const WithoutSender& row : kAlwaysGrey)
            for (uint32_t id = row.first; id <= row.last; ++id) ids.erase(id);
        return ids;
    }

    // What the panes of the view's types and its own controls add.
    std::set<uint32_t> SentToView(const ViewCommands& view) {
        std::set<uint32_t> ids;
        for (int type : view.types)
            if (std::optional<Menu> menu = PageContextMenu(type)) CollectMenu(*menu, ids);
        if (view.ownControls) view.ownControls(*frame, ids);
        return ids;
    }

    // The ids the rows of the running frame's command table run, the
    // application's among them.
    CommandSpans Handled() const { return frame->Commands().Spans(); }

    CommandSpans HandledByFrameAndViews() const {
        CommandSpans spans = Handled();
        for (const ViewCommands& view : kViews)
            for (const CommandSpan& span : view.handled()) spans.push_back(span);
        return spans;
    }
};

TEST_F(CommandReach, EveryHandledCommandHasASenderOrAReason) {
    StartApp();
    const std::set<uint32_t> sent = SentByControls();
    ASSERT_FALSE(sent.empty());
    std::ostringstream unreached;
    for (const CommandSpan& span : Handled())
        for (uint32_t id = span.first; id <= span.last; ++id)
            if (!sent.count(id) && !ReasonFor(id) && !GreyReasonFor(id)) unreached << ' ' << id;
    EXPECT_EQ(unreached.str(), "") << "handled, but no control sends them";
}

TEST_F(CommandReach, EveryCommandTheFramesControlsSendIsRunByARowOrAView) {
    StartApp();
    CommandSpans runners = HandledByFrameAndViews();
    for (uint32_t id : CMainFrame::kEmptyHandlerCommands) AddCommand(runners, id);
    const auto isRun = [&runners](uint32_t id) {
        return std::any_of(runners.begin(), runners.end(), [id](const CommandSpan& span) { return span.first <= id && id <= span.last; });
    };
    std::ostringstream unrun;
    for (uint32_t id : SentByControls(false))
        if (!isRun(id) && !RunnerReasonFor(id)) unrun << ' ' << id;
    EXPECT_EQ(unrun.str(), "") << "sent by a control, but no row and no view runs them";
    for (const WithoutSender& row : kWithoutRunner)
        for (uint32_t id = row.first; id <= row.last; ++id) EXPECT_FALSE(isRun(id)) << id << " is run now: drop the row";
}

TEST_F(CommandReach, EveryAlwaysGreyItemIsOnTheMenuBarAndGrey) {
    StartApp();
    std::set<uint32_t> shown;
    CollectMenu(frame->MenuBarWindow().GetMenu(), shown);
    for (const WithoutSender& row : kAlwaysGrey)
        for (uint32_t id = row.first; id <= row.last; ++id) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(shown.count(id)) << "not on the menu bar now: move the row to the table of ids without sender";
            CommandState state;
            state.id = id;
            frame->RouteCommandUpdate(state);
            EXPECT_FALSE(state.enabled) << "enabled now: drop the row";
        }
}

TEST_F(CommandReach, EveryCommandAViewHandlesIsSentWhereThatViewStands) {
    StartApp();
    const std::set<uint32_t> sent = SentByControls(false);
    for (const ViewCommands& view : kViews) {
        SCOPED_TRACE(view.view);
        std::set<uint32_t> reaching = SentToView(view);
        reaching.insert(sent.begin(), sent.end());
        std::ostringstream unreached;
        for (const CommandSpan& span : view.handled())
            for (uint32_t id = span.first; id <= span.last; ++id)
                if (!reaching.count(id) && !ReasonFor(id) && !GreyReasonFor(id) && !ViewReasonFor(view.view, id)) unreached << ' ' << id;
        EXPECT_EQ(unreached.str(), "") << "the view carries them out, but no control where it stands sends them";
        for (const ViewWithoutSender& row : kViewWithoutSender)
            if (std::string(row.view) == view.view)
                for (uint32_t id = row.first; id <= row.last; ++id)
                    EXPECT_FALSE(reaching.count(id)) << id << " is sent where the view stands now: drop the row";
    }
}

TEST_F(CommandReach, EveryReasonRowIsHandledAndStillWithoutSender) {
    StartApp();
    const std::set<uint32_t> sent = SentByControls();
    const CommandSpans handled = HandledByFrameAndViews();
    for (const WithoutSender& row : kWithoutSender) {
        SCOPED_TRACE(row.first);
        for (uint32_t id = row.first; id <= row.last; ++id) {
            bool isHandled = false;
            for (const CommandSpan& span : handled) isHandled = isHandled || (span.first <= id && id <= span.last);
            EXPECT_TRUE(isHandled) << id << " is not handled: the row has nothing to excuse";
        }
        // A range handed out at run time may have some ids sent; a single id must have none.
        if (row.first == row.last) EXPECT_FALSE(sent.count(row.first)) << "sent now: drop the row";
    }
}
