/*
 * Fills the page-view maker table with one function per page type, so that pages can create these
 * views through the table.
 */
#include "webpanels/WebPanelPageViews.h"

#include "pages/PageViewType.h"
#include "pages/PageViewMakers.h"
#include "webpanels/EconomicCalendar.h"
#include "webpanels/SupportResistantDisplay.h"

using namespace platform::ui;

void RegisterWebPanelPageViews() {
    PageViewMakers& makers = PageViewMakers::Get();
    // Makers share one signature; this one has no use for the document argument and leaves it
    // unnamed.
    makers.panes[PageViewType::SupportResistance] = [](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                                       const Rect& rect) {
        return MakeSupportResistantDisplay(node, root, parent, rect);
    };
    makers.panes[PageViewType::EconomicCalendar] = [](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                                      const Rect& rect) { return MakeEconomicCalendar(node, root, parent, rect); };
}
