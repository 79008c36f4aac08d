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
    Maker supportResistance;  // `SupportResistance`
    Maker economicCalendar;   // `EconomicCalendar`
    Maker hkScreen;           // `HongKongScreen`
    Maker teletextForm;       // `TeletextForm`
    Maker news;               // `News`
    Maker webPage;            // `WebPage`
    Maker tqCodeList;         // `TQCodeList`, in the TQ layout
    Maker tqWeb;              // `TQWeb`, in the TQ layout
    Maker tqTime;             // `TQTimeSharingChart` shown alone on a zoomed TQ page
    Maker fullPageNews;       // `FullPageNews`
    Maker informView;         // `Information` inside a page
    // The whole page of an `Information` root, made in place of its panes.
    using PageMaker = std::function<platform::ui::Window*(CTree& root, CDrawGraphDoc* document,
                                                          platform::ui::Window* parent, const platform::ui::Rect& rect)>;
    PageMaker informPage;
    // The article window of a compact news list's entry (its 17-character
    // id, its category letters and its text), opened by a click on it.
    std::function<void(const std::string& entry)> openNewsArticle;

    static PageViewMakers& Get();
};
