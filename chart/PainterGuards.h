/*
 * Scope guards that note a device context's drawing state when built and restore it when
 * destroyed. DrawStateGuard leaves pen and brush to a PenBrushGuard member. Both hold the context
 * by reference, so it must outlive them.
 */
#pragma once
// Puts back what a painter selected into a device context, on every way out.
#include "platform/ui/DeviceContext.h"

class PenBrushGuard {
public:
    explicit PenBrushGuard(platform::ui::DeviceContext& dc) : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()) {}
    ~PenBrushGuard() {
        dc_.SelectPen(pen_);
        dc_.SelectBrush(brush_);
    }
    // A copy would restore the state a second time, at the end of its own scope.
    PenBrushGuard(const PenBrushGuard&) = delete;
    PenBrushGuard& operator=(const PenBrushGuard&) = delete;

private:
    platform::ui::DeviceContext& dc_;
    platform::ui::Pen pen_;
    platform::ui::Brush brush_;
};

// The pen, brush, font, text colour, background mode and raster operation.
class DrawStateGuard {
public:
    explicit DrawStateGuard(platform::ui::DeviceContext& dc)
        : pens_(dc), dc_(dc), font_(dc.CurrentFont()), color_(dc.SetTextColor(0)), mode_(dc.SetBkMode(platform::ui::TRANSPARENT)),
          rop_(dc.SetROP2(platform::ui::R2_COPYPEN)) {
        // Each setter returned the old value while installing a temporary one; these calls put the
        // old values back, so building the guard changes nothing.
        dc.SetTextColor(color_);
        dc.SetBkMode(mode_);
        dc.SetROP2(rop_);
    }
    ~DrawStateGuard() {
        dc_.SelectFont(font_);
        dc_.SetTextColor(color_);
        dc_.SetBkMode(mode_);
        dc_.SetROP2(rop_);
    }
    DrawStateGuard(const DrawStateGuard&) = delete;
    DrawStateGuard& operator=(const DrawStateGuard&) = delete;

private:
    PenBrushGuard pens_;
    platform::ui::DeviceContext& dc_;
    platform::ui::Font font_;
    platform::ui::ColorRef color_;
    int mode_;
    int rop_;
};
