#pragma once
// Page views built above the pages: the folder of each view registers its
// row's maker at start-up; a type whose maker is unset shows the blank view.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "pages/PageViews.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Window;
}
class CTree;
class CDrawGraphDoc;

struct PageViewMakers {
    // Makes the view of `node` in `parent` over `rect`, not yet bound.
    using Maker = std::function<MadePaneView(CTree& node, CTree& root, CDrawGraphDoc* document,
                                             platform::ui::Window* parent, const platform::ui::Rect& rect)>;
    // The makers of the rows whose views are built above the pages, by
    // page view type.
    std::map<int32_t, Maker> panes;
    Maker tqTime;  // `TQTimeSharingChart` shown alone on a zoomed TQ page
    // The whole page of an `Information` root, made in place of its panes.
    using PageMaker = std::function<platform::ui::Window*(CTree& root, CDrawGraphDoc* document,
                                                          platform::ui::Window* parent, const platform::ui::Rect& rect)>;
    PageMaker informPage;
    // The article window of a compact news list's entry (its 17-character
    // id, its category letters and its text), opened by a click on it.
    std::function<void(const std::string& entry)> openNewsArticle;

    static PageViewMakers& Get();
    // The maker of `type`'s pane; null when none is registered.
    const Maker* PaneMaker(int type) const;
};
