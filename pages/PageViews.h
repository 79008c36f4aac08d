#pragma once
// What each page view type is and does, one row a type: how its pane's view
// is made, how its page's subscription takes its codes, whether it follows
// one instrument's ticks, takes a pasted pane, is a screen a page moves to or
// a view a pane switches to in place. Callers ask the row, never a list of
// types of their own. A type whose view is built above the pages shows the
// blank view until its folder registers the maker (pages/PageViewMakers.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "chart/ChartKind.h"
#include "lists/QuoteListNode.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Window;
}
class CTree;
class CDrawGraphDoc;
class CBlankView;
class PaneView;

// A pane's view as its maker made it, before the page binds it to the pane;
// `start`, when set, is what the pane does once it is bound (loads its code,
// navigates). A null view: the window could not be made.
struct MadePaneView {
    MadePaneView(PaneView* made = nullptr) : view(made) {}
    MadePaneView(PaneView* made, std::function<void()> then) : view(made), start(std::move(then)) {}
    PaneView* view;
    std::function<void()> start;
};

// Makes the view of `node` in `parent` over `rect`, not yet bound.
using PaneViewMaker = MadePaneView (*)(CTree& node, CTree& root, CDrawGraphDoc* document, platform::ui::Window* parent,
                                       const platform::ui::Rect& rect);

// Who makes a type's view.
enum class PaneMaking {
    None,                  // no pane is made for the type
    Pages,                 // the row's own maker
    Registered,            // the maker its view's folder registers; unset, the pane shows blank
    InTQLayout,            // the row's own maker, in the TQ layout only
    RegisteredInTQLayout,  // the registered maker, in the TQ layout only; unset, nothing
};

// How a walk of its page takes a pane's codes for the subscription.
enum class PaneSubscription {
    None,    // its codes are never subscribed
    Alone,   // not walked with its page: its codes are sent only when the pane is collected alone
    List,    // walked until the list has collected them itself
    Once,    // walked, then marked collected
    Always,  // walked every time
};

// The kinds of page view that keep a page-turn period of their own.
enum class RefreshPeriodView {
    News,        // "NewsView"
    Chart,       // "CDrawGraphView"
    Intraday,    // "CTodayView"
    QuoteList,   // "CMyStockView"
    RealTime,    // "CRealTimeView": the real-time, tick and time-sharing pages
    HkQuoteForm, // "CDlsFormView": not read at start, set by the page-turn dialog
};

// How a pane turns its pages by itself (自动翻屏).
struct PageTurning {
    RefreshPeriodView interval;
    bool switchable = true;     // the page-turn command is enabled for it
    bool dialogApplies = true;  // the page-turn dialog's on/off choice applies to it
};

// How the chart data of a screen's node is set; a negative field stays as reset.
struct ScreenSetup {
    int mainIndicator = -1;
    int cycle = -1;
    bool timeSharingLoad = false;
    bool needsChartData = false;
};

struct PageViewRow {
    int32_t type = 0;
    PaneMaking making = PaneMaking::None;
    PaneViewMaker make = nullptr;  // for `Pages` and `InTQLayout`
    PaneSubscription subscription = PaneSubscription::None;
    // Left out of a split page's walk when the page was collected before.
    bool skippedUnderCollectedRoot = false;
    // The pane follows one instrument tick by tick.
    bool followsTicks = false;
    // A copied pane's codes and columns may be pasted onto it.
    bool takesPastedPane = false;
    // A view a pane switches to in place (the pane-switch commands).
    bool switchTarget = false;
    // A screen of one instrument that a page moves to.
    std::optional<ScreenSetup> screen = std::nullopt;
    // The pane turns its pages by itself.
    std::optional<PageTurning> turning = std::nullopt;
    // The page-turn dialog is refused on the pane.
    bool refusesTurnDialog = false;
    // What the chart the pane holds draws, or the cells a root lays out.
    PaneChart chart = {};
    // The quote list the pane shows.
    QuoteListKind list = QuoteListKind::None;
    // The screen a chart's commands name this type by.
    std::optional<ChartScreen> chartScreen = std::nullopt;
};

// The row of `type`; null for a number no page names.
const PageViewRow* PageViewRowOf(int type);
std::span<const PageViewRow> AllPageViewRows();
// Every page view type the builder makes a view for.
std::vector<int> BuiltPageViewTypes();
// The view type of the screen a chart's command turns its pane into.
int PageViewTypeOf(ChartScreen screen);
// The row's answers for a pane's type; false for a type without a row.
bool FollowsTicks(int type);
bool IsScreenType(int type);
bool IsSwitchTargetType(int type);

// Makes the view of `node` in `parent` over `rect` and binds it to the pane
// (`PaneView::BindPane`, with `root`): the one place a page binds its views.
// Null when the type has no view or the window could not be made. The view
// is deleted with its window and registered with `document`, which routes
// the feed's updates to it.
platform::ui::Window* CreatePaneView(CTree& node, CTree& root, CDrawGraphDoc* document, platform::ui::Window* parent,
                                     const platform::ui::Rect& rect);

// The view of a zoomed TQ page whose shown cell is its time-sharing chart
// (`TQTimeSharingChart`), made by the maker the TQ screen registers.
platform::ui::Window* CreateLoneTQTimeView(CTree& node, CTree& root, CDrawGraphDoc* document,
                                           platform::ui::Window* parent, const platform::ui::Rect& rect);

// Makes a view built on the blank view in `parent` over `rect`, deleted with
// its window, with the pane's active and cycling tests; it is bound to the
// node after. False when the window could not be made.
bool CreateBlankBased(CBlankView& view, CTree& node, CTree& root, platform::ui::Window* parent,
                      const platform::ui::Rect& rect);
