#pragma once
// The page frame's indicator-value window "指标数据": the prices of the bar
// under a chart's crosshair and, below them, the value texts of every
// pane's indicator. The chart feeds it through WM_CHART_CURSOR while its
// crosshair is on; its close box switches that crosshair off.
#include <string>
#include <vector>

#include "platform/ui/Window.h"

class CDrawGraphView;

class CIndexInfoWnd : public platform::ui::Window {
public:
    static constexpr int kMaxLines = 40;

    // The hidden pop-up owned by the page frame.
    bool CreateInfo(platform::ui::Window* frame);
    // 1 when the values of the bar are shown now, else 0.
    platform::ui::LResult OnChartCursor(platform::ui::WParam wParam, platform::ui::LParam lParam);
    // Hidden without activation and forgetting its chart (the view switches).
    void Unbind();

    const CDrawGraphView* View() const { return LiveView(); }
    bool Shown() const { return m_bShown; }
    int Bar() const { return m_nBar; }
    const std::vector<std::string>& Lines() const { return m_strLines; }

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSysCommand(uint32_t id, platform::ui::LParam lParam) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    CDrawGraphView* LiveView() const;
    void ShowValues();
    // The top-left corner it first shows at: just inside the chart's price
    // plot, clear of the menus above and the price scale beside it.
    platform::ui::Point PlaceBeside(const CDrawGraphView& view) const;
    // False when nothing could be built (no chart, no bar, an unknown instrument).
    bool FormatValues();
    void DrawSeparator(platform::ui::DeviceContext& dc, int y);

    CDrawGraphView* m_pView = nullptr;  // Not owned; checked against its handle before use.
    platform::ui::WindowHandle m_hView;
    int m_nBar = -1;
    bool m_bShown = false;
    std::vector<std::string> m_strLines;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nRows = 0;
    // Set once it first stood beside a chart; a person's move then stays.
    bool m_bPlaced = false;
};
