#pragma once
// What each page view type shows in a pane. A type whose subsystem is not
// built yet shows the blank view; a type without a view class leaves its
// pane empty.
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {
class Window;
}
class CTree;
class CDrawGraphDoc;
class CBlankView;

enum class PaneViewKind { None, Blank, Chart, TradeDetail, Today, RealTime, Tick, TimeSharing, QuoteList, MetalList, HistoryList, CompactNews,
                          SupportResistance, EconomicCalendar, HongKongScreen, News, WebPage, TeletextForm, TQChart,
                          TQCodeList, TQWeb, FullPageNews, InformView };

// The kind of view a pane of the type gets.
PaneViewKind ViewKindOf(int pageViewType);
// Every page view type the builder makes a view for.
std::vector<int> BuiltPageViewTypes();

// Makes the view of `node` in `parent` over `rect` and binds it to the node;
// null when the type has no view or the window could not be made. The view
// is deleted with its window and registered with `document`, which routes
// the feed's updates to it.
platform::ui::Window* CreatePaneView(CTree& node, CTree& root, CDrawGraphDoc* document, platform::ui::Window* parent,
                                     const platform::ui::Rect& rect);

// The view of a zoomed TQ page whose shown cell is its time-sharing chart
// (`TQTimeSharingChart`), made by the maker the TQ screen registers.
platform::ui::Window* CreateLoneTQTimeView(CTree& node, CTree& root, CDrawGraphDoc* document,
                                           platform::ui::Window* parent, const platform::ui::Rect& rect);

// Makes a view built on the blank view in `parent` over `rect`, deleted with
// its window, with the pane's active and cycling tests; the caller attaches
// the node. False when the window could not be made.
bool CreateBlankBased(CBlankView& view, CTree& node, CTree& root, platform::ui::Window* parent,
                      const platform::ui::Rect& rect);
