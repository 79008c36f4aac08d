#pragma once
// The TQ page's time-sharing cell while its page shows that cell alone: the
// cell's own time-sharing chart over the page's background colour, so that
// F10 on it lays the page out again.
#include "chart/PaneView.h"
#include "platform/ui/Window.h"

class CDrawGraphDoc;
class CDrawGraphView;
class CTree;

class CTQTimeView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    // Its chart was made and bound to the node with it; false without one.
    bool BindPane(const PaneBinding&) override { return m_pChart != nullptr; }
    // The page's only view, with the first pane's id.
    static constexpr uint32_t kPaneId = 0xE900;

    // The chart it shows; null when the cell's chart could not be made.
    CDrawGraphView* Chart() const { return m_pChart; }
    void SetChart(CDrawGraphView* chart) { m_pChart = chart; }
    // The page's commands and their states are the chart's (F10 among them).
    bool RouteCommand(uint32_t id, uint32_t notifyCode) override;
    bool RouteCommandUpdate(platform::ui::CommandState& state) override;

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    CDrawGraphView* m_pChart = nullptr;  // Not owned: a child window.
};

// NOTE: what the lone cell shows is the implementer's choice; a plain area
// left the trader a black page, so it shows the cell's chart, made as the
// layout makes it and bound to the same node.
PaneView* MakeTQTimeView(CTree& node, CTree& root, CDrawGraphDoc* document, platform::ui::Window* parent,
                         const platform::ui::Rect& rect);
