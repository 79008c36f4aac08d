#pragma once
// Puts back the pen and brush a painter selected, on every way out.
#include "platform/ui/DeviceContext.h"

class PenBrushGuard {
public:
    explicit PenBrushGuard(platform::ui::DeviceContext& dc) : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()) {}
    ~PenBrushGuard() {
        dc_.SelectPen(pen_);
        dc_.SelectBrush(brush_);
    }
    PenBrushGuard(const PenBrushGuard&) = delete;
    PenBrushGuard& operator=(const PenBrushGuard&) = delete;

private:
    platform::ui::DeviceContext& dc_;
    platform::ui::Pen pen_;
    platform::ui::Brush brush_;
};
