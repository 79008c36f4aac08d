#pragma once
// What the pages ask of every view of a pane, and of every view inside a
// pane that hears the feed: the window it is and which quote updates it
// hears. The views answer for themselves, so no caller tells them apart by
// their classes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Messages.h"
#include "platform/ui/WindowHandle.h"

namespace platform::ui {
class Window;
}
class CChartNode;
class CChartPalette;
class CDrawGraphView;
class CViewOfCode;

// What an update that names no code (a snapshot batch) does to a view.
enum class BatchTaking {
    Hears,     // as any other update, by `HearsQuote`
    Repaints,  // it repaints itself whole
    Ignores,   // a view of one instrument's quotes takes nothing from it
};

// What a view is bound to: its pane's node and the root of the page tree
// that holds the pane. The pages bind their own nodes, so a view of a layer
// above the chart reads them as that layer's (`NodeAs<CTree>()`).
struct PaneBinding {
    // The root is the node's own.
    explicit PaneBinding(CChartNode& node);
    PaneBinding(CChartNode& node, CChartNode& root) : node(node), root(root) {}
    template <class Node>
    Node& NodeAs() const { return static_cast<Node&>(node); }
    template <class Node>
    Node& RootAs() const { return static_cast<Node&>(root); }

    CChartNode& node;
    CChartNode& root;
};

// A window of a pane and a data set of its code that it shows, which the
// download of that set is told of.
struct ShownData {
    platform::ui::WindowHandle window;
    std::string code;
    int dataType = 0;
    // The WM_CHANGE_CODE kind it is told with: 1 for a panel that takes
    // the data of its code.
    platform::ui::WParam changeKind = 0;
};

// What a view does when its page's fonts change.
enum class FontTaking {
    Panes,    // its panes take them (a container)
    Repaint,  // it took them and is repainted at once
    Taken,    // it took them and repaints itself
};

// What a view does when its page's colours change, after it took its
// palette: a view that takes none leaves them to its panes (a container).
struct ColourTaking {
    bool taken = false;
    bool paintNow = false;   // painted at once, not at the next paint
    int compositeParts = 0;  // the parts of a composite page around it that follow it
};

// What the document of all pages tells every view that joined it, with a
// count where it has one; each view takes what is its own.
enum class DocumentEvent {
    LiveTitlesArrived,  // count: the live titles in the ring; the newest joins
    TitlesReloaded,     // the history titles were loaded
    TitlesAdded,        // count: history titles added; -1: rebuild from all
    BarStyleChanged,    // a new bar-price style
    NodesReloaded,      // the page nodes changed under the views
};

// The part of a page's colour and font schemes a view is drawn with, which
// the scheme dialogs open on.
enum class SchemePart { Chart, Quotes, News, TeleText };

class PaneView {
public:
    virtual ~PaneView() = default;
    virtual platform::ui::Window& PaneWindow() = 0;
    // Binds the view to its pane; false when it could not, and then it
    // shows what it showed before.
    virtual bool BindPane(const PaneBinding& pane) = 0;
    // The codes its page subscribes for it; null: none.
    virtual CViewOfCode* ShownCodes() { return nullptr; }
    // Whether an update of `kind` is sent to it.
    virtual bool HearsQuote(int32_t /*kind*/) const { return true; }
    virtual BatchTaking TakesBatch() const { return BatchTaking::Hears; }

    // What the frame's commands ask of a pane's view, each view answering
    // for its own kind. A code or an exchange sent to it (a linked page's
    // code, the side bar's or the keyboard wizard's exchange) goes into a
    // quote list: the list's own, or the one a blank pane becomes.
    virtual bool TakesListCodes() const { return false; }
    // A new split bar over it is placed with the mouse, not in the middle.
    virtual bool PlacesNewSplitBar() const { return false; }
    virtual bool IsPrintPreviewRunning() const { return false; }
    // Its page's turning starts or stops; the timer is the page's.
    virtual void TurnPages(bool /*on*/) {}
    // The chart the pane's keys reach: the view itself, or the one inside a
    // composite page's container; null for a pane without one.
    virtual CDrawGraphView* ChartOfPane() { return nullptr; }
    // It draws with `palette`, the page's, from now on; false for a view
    // that draws with no chart palette.
    virtual bool TakePalette(const CChartPalette& /*palette*/) { return false; }
    // The data sets its pane shows besides those of the page's charts.
    virtual std::vector<ShownData> ShownDataSets() const { return {}; }
    virtual FontTaking TakePageFonts() { return FontTaking::Panes; }
    virtual ColourTaking TakePageColours() { return {}; }
    virtual void TakeDocumentEvent(DocumentEvent /*event*/, int /*count*/) {}
    virtual SchemePart TakesScheme() const { return SchemePart::Chart; }
};

// The pane view `window` is; null for any other window.
PaneView* PaneViewOf(platform::ui::Window* window);
const PaneView* PaneViewOf(const platform::ui::Window* window);

// Whether `node` is on the shown page; without the frame's test every page
// counts as shown.
bool IsNodeOnShownPage(const CChartNode* node);
