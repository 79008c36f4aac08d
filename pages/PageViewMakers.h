#pragma once
// Page views built above the pages (the web panels): the app sets their
// makers at start-up; a type whose maker is unset shows the blank view.
#include <functional>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform::ui {
class Window;
}
class CTree;
class CDrawGraphDoc;

struct PageViewMakers {
    // Makes the view in `parent` over `rect` and binds it to `node`; null
    // when the window could not be made.
    using Maker = std::function<platform::ui::Window*(CTree& node, CTree& root, CDrawGraphDoc* document,
                                                      platform::ui::Window* parent, const platform::ui::Rect& rect)>;
    Maker supportResistance;  // page view type 15
    Maker economicCalendar;   // page view type 16
    Maker hkScreen;           // page view type 17
    Maker teletextForm;       // page view type 9
    Maker news;               // page view type 3
    Maker webPage;            // page view type 12
    Maker tqCodeList;         // page view type 27, in the TQ layout
    Maker tqWeb;              // page view type 28, in the TQ layout
    Maker tqTime;             // page view type 25 shown alone on a zoomed TQ page
    Maker fullPageNews;       // page view type 10
    Maker informView;         // page view type 20 inside a page
    // The whole page of a root of view type 20, made in place of its panes.
    using PageMaker = std::function<platform::ui::Window*(CTree& root, CDrawGraphDoc* document,
                                                          platform::ui::Window* parent, const platform::ui::Rect& rect)>;
    PageMaker informPage;
    // The article window of a compact news list's entry (its 17-character
    // id, its category letters and its text), opened by a click on it.
    std::function<void(const std::string& entry)> openNewsArticle;

    static PageViewMakers& Get();
};
