#pragma once
// What a drawn object and the drawing tools ask of the chart they lie on.
// The chart view implements it; tests give a small fake.
#include <cstdint>
#include <string>

#include "drawing/GraphMapping.h"
#include "market/CycleAggregation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

class GraphHost {
public:
    virtual ~GraphHost() = default;

    // The current pane's mapping: its rectangle is the price and drawing
    // rectangle, its range and the scale of its indicator.
    virtual GraphMapping CurrentMapping() const = 0;
    // The mapping of pane `pane`; false when the chart has no such pane.
    virtual bool PaneMapping(int pane, GraphMapping& mapping) const = 0;
    virtual int CurrentPane() const = 0;
    virtual int Cycle() const = 0;
    virtual std::string Code() const = 0;
    // The series shown; null when none.
    virtual const BarSeries* Bars() const = 0;
    // A value as the current pane's indicator writes it ("%d" for volumes,
    // else the chart's decimals, at least 5 characters).
    virtual std::string FormatValue(double value) const = 0;
    virtual platform::ui::Font LabelFont() const = 0;
    virtual platform::ui::ColorRef LabelColor() const = 0;
    virtual int SkinType() const { return 0; }
    // The window repainted at once (invalidate and update).
    virtual void RedrawNow() = 0;
    virtual void SetCursor(int cursor) = 0;
    virtual void WritePaceLog(const std::string& text) = 0;
    virtual void PushPageHistory() = 0;
    // The chart data's lock byte: the tool stays for another figure.
    virtual bool ToolLocked() const { return false; }
    virtual bool CrosshairOn() const { return false; }
    // The pane under a point made current.
    virtual void SelectPaneAt(platform::ui::Point point) = 0;
    // The text tool's caret: shown at the end of `text` written from
    // `origin` in the label font, `line` lines lower; hidden.
    virtual void ShowCaret(platform::ui::Point /*origin*/, const std::string& /*text*/, int /*line*/) {}
    virtual void HideCaret() {}
};

// The cursors the tools show.
enum GraphCursor {
    kCursorArrow = 0,
    kCursorDrawing = 206,
    kCursorVertex = 209,
    kCursorSizeAll = 1,
    kCursorSizeNWSE = 2,
};
