#include "hkscreen/TQTimeView.h"

#include <memory>

#include "hkscreen/KelmPageColors.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

bool CTQTimeView::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), KelmPageColorsOf(*this).m_PageColor[0]);
    return true;
}

void CTQTimeView::OnPaint(DeviceContext&) {}

void CTQTimeView::OnLButtonDown(uint32_t flags, Point point) {
    Invalidate(true);
    Window::OnLButtonDown(flags, point);
}

Window* MakeTQTimeView(Window* parent, const Rect& rect) {
    auto view = std::make_unique<CTQTimeView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE, CTQTimeView::kPaneId)) return nullptr;
    return view.release();
}
