#pragma once
// What the pages ask of every view of a pane, and of every view inside a
// pane that hears the feed: the window it is and which quote updates it
// hears. The views answer for themselves, so no caller tells them apart by
// their classes.
#include <cstdint>

namespace platform::ui {
class Window;
}
class CChartNode;
class CViewOfCode;

// What an update that names no code (a snapshot batch) does to a view.
enum class BatchTaking {
    Hears,     // as any other update, by `HearsQuote`
    Repaints,  // it repaints itself whole
    Ignores,   // a view of one instrument's quotes takes nothing from it
};

class PaneView {
public:
    virtual ~PaneView() = default;
    virtual platform::ui::Window& PaneWindow() = 0;
    // The codes its page subscribes for it; null: none.
    virtual CViewOfCode* ShownCodes() { return nullptr; }
    // Whether an update of `kind` is sent to it.
    virtual bool HearsQuote(int32_t /*kind*/) const { return true; }
    virtual BatchTaking TakesBatch() const { return BatchTaking::Hears; }
};

// Whether `node` is on the shown page; without the frame's test every page
// counts as shown.
bool IsNodeOnShownPage(const CChartNode* node);
