#pragma once
// What the chart tells its drawn objects and drawing tools: its panes'
// mappings, its code, cycle and bars, how it writes values, and the
// repaint, cursor, trail and page history they ask for.
#include "chart/DrawGraphView.h"
#include "drawing/GraphHost.h"

class ChartGraphHost : public GraphHost {
public:
    explicit ChartGraphHost(CDrawGraphView& view) : m_view(view) {}

    GraphMapping CurrentMapping() const override;
    bool PaneMapping(int pane, GraphMapping& mapping) const override;
    int CurrentPane() const override;
    int Cycle() const override;
    std::string Code() const override;
    const BarSeries* Bars() const override;
    std::string FormatValue(double value) const override;
    platform::ui::Font LabelFont() const override;
    platform::ui::ColorRef LabelColor() const override;
    int SkinType() const override;
    void RedrawNow() override;
    void SetCursor(int cursor) override;
    void WritePaceLog(const std::string& text) override;
    void PushPageHistory() override;
    bool ToolLocked() const override;
    bool CrosshairOn() const override;
    void SelectPaneAt(platform::ui::Point point) override;
    void ShowCaret(platform::ui::Point origin, const std::string& text, int line) override;
    void HideCaret() override;

private:
    CDrawGraphView& m_view;
};
