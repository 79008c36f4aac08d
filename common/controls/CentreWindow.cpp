/*
 * Centres one window over another, or on the work area, keeping its size.
 */
#include "common/controls/CentreWindow.h"

#include "platform/ui/ScreenMetrics.h"

using namespace platform::ui;

void CentreOnOwner(Window& window, Window& owner) {
    const Window* top = owner.TopLevel();
    const Rect area = top && top->IsVisible() ? top->WindowRect() : WorkArea();
    const Rect rect = window.WindowRect();
    // A 300 wide window over an area from 100 to 900 starts at 100 + 250 = 350.
    window.Move(Rect::FromSize(area.left + (area.Width() - rect.Width()) / 2,
                               area.top + (area.Height() - rect.Height()) / 2, rect.Width(), rect.Height()));
}
