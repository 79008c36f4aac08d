#pragma once
// The page frame's floating data tip: a bordered box next to the pointer
// with the date, prices, volume and amount of the bar (or tick) under it in
// one of the frame's charts, fed by the chart through WM_CHART_CURSOR. It
// hides when the pointer leaves the bars, five seconds after its last
// update, and when told to (-2, which also forgets the chart).
#include <array>
#include <string>

#include "platform/ui/Window.h"

class CDrawGraphView;

class CMyTipWnd : public platform::ui::Window {
public:
    static constexpr uint32_t kHideTimer = 100;
    static constexpr uint32_t kHideAfterMs = 5000;

    // The hidden pop-up owned by the page frame.
    bool CreateTip(platform::ui::Window* frame);
    // 1 when the tip shows the bar now, else 0.
    platform::ui::LResult OnChartCursor(platform::ui::WParam wParam, platform::ui::LParam lParam);
    // Forgets a chart that goes away.
    void ForgetView(const CDrawGraphView* view);

    const CDrawGraphView* View() const { return LiveView(); }
    int Bar() const { return m_nBar; }
    bool Shown() const { return m_bShown; }
    int LineCount() const { return m_nLines; }
    const std::string& Line(int index) const { return m_strLines[static_cast<size_t>(index)]; }
    // The tip's place for a pointer at `screen` on a screen of `screenSize`:
    // to the pointer's lower right, or to its left or above it near an edge.
    static platform::ui::Point PlaceFor(platform::ui::Point screen, platform::ui::Size tip,
                                        platform::ui::Size screenSize);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    void ShowTip();
    void BuildLines();
    void Hide();
    // The chart remembered, while its window lives.
    CDrawGraphView* LiveView() const;

    CDrawGraphView* m_pView = nullptr;  // Not owned; checked against its handle before use.
    platform::ui::WindowHandle m_hView;
    int m_nBar = -1;
    bool m_bShown = false;
    std::array<std::string, 8> m_strLines;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nLines = 0;
};
