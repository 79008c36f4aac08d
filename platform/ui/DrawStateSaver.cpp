/*
 * Copies a device context's drawing settings on construction and selects them back on destruction;
 * it holds the context by reference, so the context must outlive it.
 */
#include "platform/ui/DrawStateSaver.h"

namespace platform::ui {

DrawStateSaver::DrawStateSaver(DeviceContext& dc)
    : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()), font_(dc.CurrentFont()),
      textColor_(dc.CurrentTextColor()), backgroundMode_(dc.CurrentBkMode()), rop2_(dc.CurrentROP2()) {}

DrawStateSaver::~DrawStateSaver() {
    dc_.SelectPen(pen_);
    dc_.SelectBrush(brush_);
    dc_.SelectFont(font_);
    dc_.SetTextColor(textColor_);
    dc_.SetBkMode(backgroundMode_);
    dc_.SetROP2(rop2_);
}

}  // namespace platform::ui
