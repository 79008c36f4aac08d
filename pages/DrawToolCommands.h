#pragma once
// The drawing-tool palette's owner in the frame: the palette made hidden
// with the frame and shown and hidden by command 32819, and the tool
// commands it routes to the chart the tools act on.
#include <functional>
#include <memory>
#include <vector>

#include "drawing/DlgDrawTool.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Messages.h"

class CChildFrame;
class CDrawGraphView;

// What the palette asks of the pages above it.
struct DrawToolLinks {
    // The active pane's chart, when the active view is one, and the active view.
    std::function<CDrawGraphView*()> activeChart;
    std::function<platform::ui::Window*()> activeView;
    // The shown page's frame, and every open page's; null or none while there is none.
    std::function<CChildFrame*()> shownFrame;
    std::function<std::vector<CChildFrame*>()> pageFrames;
};

class CDrawToolCommands {
public:
    explicit CDrawToolCommands(DrawToolLinks links);
    ~CDrawToolCommands();

    // The palette made on `frame`, hidden.
    void CreatePalette(platform::ui::Window& frame);
    void DestroyPalette();
    void RegisterCommands(platform::ui::CommandTable& table);
    CDlgDrawTool* Palette() const { return m_pDrawTool.get(); }
    // The chart the drawing tools act on: the active view, or the chart
    // of the active composite page's container.
    CDrawGraphView* DrawingChart() const;
    // The palette's notices: a style picked, the palette closed.
    platform::ui::LResult OnToolStyle(platform::ui::WParam which);
    platform::ui::LResult OnToolClosed();

private:
    bool Run(uint32_t id);
    bool Update(platform::ui::CommandState& state) const;

    DrawToolLinks m_Links;
    platform::ui::Window* m_pFrame = nullptr;     // Not owned.
    std::unique_ptr<CDlgDrawTool> m_pDrawTool;  // Owned; made with the frame's window.
};
