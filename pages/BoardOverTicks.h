#pragma once
// The quote board over the tick list in a stacked splitter, both joined to
// the document: the panes of the trade-detail page and of the tick page's
// right-hand panel.
#include "platform/ui/Window.h"

class CTree;
class CNewForm;
class CTikListView;
class CDrawGraphDoc;
namespace platform::ui {
class Splitter;
}

struct BoardOverTicks {
    // Makes the splitter inside `owner` over `rect`, reaching 2 pixels past
    // each edge; false when a window could not be made.
    bool Create(platform::ui::Window& owner, const platform::ui::Rect& rect, CDrawGraphDoc* document);
    // The document forgets both panes; their windows go with the owner's.
    void Forget();
    void Bind(CTree* node);
    // Moves the splitter over a client of that size; false when it has not both panes.
    bool Move(int width, int height);

    platform::ui::Splitter* splitter = nullptr;  // Deleted with its window.
    CNewForm* board = nullptr;                   // Deleted with its window.
    CTikListView* list = nullptr;                // Deleted with its window.
    CDrawGraphDoc* document = nullptr;           // Not owned.
};
