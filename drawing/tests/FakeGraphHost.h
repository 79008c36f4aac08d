/*
 * Answers the drawing tools' questions from public fields and records what they ask of the chart,
 * so a test can set the state beforehand and check the effects afterwards. Every query reads its
 * field at the time of the call, so a change to the mapping, bars or cycle shows in the next
 * answer. Requests to redraw or push history only raise counters, while log texts pile up in
 * order.
 */
#pragma once
// A chart for the drawing tools' tests: one pane from (100, 50) to
// (500, 350), bars 8 pixels wide with a gap of 2 (a bar every 10 pixels,
// bar i centred at x = 104 + 10 i), 40 bars, a displayed value v at
// y = 350 - v (internal range 0..3000, scale 10).
#include <string>
#include <vector>

#include "drawing/GraphHost.h"

class FakeGraphHost : public GraphHost {
public:
    FakeGraphHost() {
        mapping.price = mapping.draw = platform::ui::Rect{100, 50, 500, 350};
        mapping.barWidth = 8.0f;
        mapping.barGap = 2;
        mapping.firstBar = 0;
        mapping.barsOnScreen = 40;
        mapping.low = 0;
        mapping.high = 3000;
        mapping.scale = 10;
        for (int i = 0; i < 40; ++i) {
            stock bar{};
            bar.year = 2024;
            bar.month = 3;
            // Days wrap after 28, so bar 28 has the same date as bar 0; a date alone doesn't
            // identify a bar.
            bar.day = static_cast<uint8_t>(1 + i % 28);
            // Prices are internal, ten times the displayed value: bar 5 closes at 1050, shown as
            // 105, at y = 245.
            bar.close = 1000 + 10 * i;
            bar.high = bar.close + 100;
            bar.low = bar.close - 100;
            bars.push_back(bar);
        }
    }

    GraphMapping CurrentMapping() const override { return mapping; }
    // A refused index leaves the caller's mapping untouched. Raising the pane count makes more
    // indices valid, all with the same rectangle.
    bool PaneMapping(int pane, GraphMapping& m) const override {
        if (pane < 0 || pane >= panes) return false;
        m = mapping;
        return true;
    }
    int CurrentPane() const override { return 0; }
    int Cycle() const override { return cycle; }
    std::string Code() const override { return code; }
    const BarSeries* Bars() const override { return &bars; }
    std::string FormatValue(double value) const override {
        char text[32];
        // Pads on the right to five characters, so 1.5 becomes "1.50" plus a space.
        std::snprintf(text, sizeof text, "%-5.2f", value);
        return text;
    }
    platform::ui::Font LabelFont() const override { return platform::ui::Font{}; }
    platform::ui::ColorRef LabelColor() const override { return 0xFFFFFF; }
    int SkinType() const override { return skin; }
    void RedrawNow() override { ++redraws; }
    void SetCursor(int c) override { cursor = c; }
    void WritePaceLog(const std::string& text) override { trail.push_back(text); }
    void PushPageHistory() override { ++historyPushes; }
    bool ToolLocked() const override { return locked; }
    bool CrosshairOn() const override { return crosshair; }
    void SelectPaneAt(platform::ui::Point) override {}
    void ShowCaret(platform::ui::Point origin, const std::string& text, int line) override {
        caret = Caret{true, origin, text, line};
    }
    // Clears only the flag, so the last origin, text and line can still be checked.
    void HideCaret() override { caret.shown = false; }

    struct Caret {
        bool shown = false;
        platform::ui::Point origin;
        std::string text;
        int line = 0;
    };
    Caret caret;

    GraphMapping mapping;
    BarSeries bars;
    std::string code = "AU";
    int cycle = 12;
    int panes = 1;
    int redraws = 0;
    int cursor = -1;
    int historyPushes = 0;
    bool locked = false;
    int skin = 0;
    bool crosshair = false;
    std::vector<std::string> trail;
};
