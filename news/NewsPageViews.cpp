/*
 * Enters the news folder's maker functions in the shared PageViewMakers table, so that page code
 * creates news panes and opens articles through that table instead of naming the news classes.
 */
#include "news/NewsPageViews.h"

#include "pages/PageViewType.h"
#include "news/FullPageNews.h"
#include "news/InformPage.h"
#include "news/NewsView.h"
#include "news/NewsWebShow.h"
#include "pages/PageViewMakers.h"

using namespace platform::ui;

void RegisterNewsPageViews() {
    PageViewMakers& makers = PageViewMakers::Get();
    // The table's makers share one signature; the graph document in it has no use for a news pane,
    // so the lambda drops it. Registering again just assigns the same entries.
    makers.panes[PageViewType::News] = [](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                          const Rect& rect) -> PaneView* { return MakeNewsView(node, root, parent, rect); };
    makers.panes[PageViewType::FullPageNews] = [](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                                  const Rect& rect) -> PaneView* {
        return MakeFullPageNews(node, root, parent, rect);
    };
    makers.panes[PageViewType::Information] = [](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                                 const Rect& rect) -> PaneView* {
        return MakeInformView(node, root, parent, rect);
    };
    makers.informPage = CreateInformWnd;
    makers.openNewsArticle = [](const std::string& entry) { CNewsWebShow::OpenArticle(entry); };
}
