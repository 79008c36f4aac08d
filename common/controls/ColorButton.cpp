/*
 * Paints a colour swatch with a raised or sunken edge and handles the mouse that presses it.
 * Button down sets the pressed state and captures the mouse; button up clears both and, when still
 * over the control, runs the colour dialog and then tells the parent. The painting reads the
 * pressed state, so each change of it is followed by Invalidate.
 */
#include "common/controls/ColorButton.h"

#include <exception>

#include "common/LogWriters.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {
constexpr ColorRef kLight = Rgb(255, 255, 255);
constexpr ColorRef kShadow = Rgb(105, 105, 105);

// A two-pixel edge: light above and left when raised, shadow when sunken.
void DrawEdge(DeviceContext& dc, const Rect& rect, bool sunken) {
    const ColorRef topLeft = sunken ? kShadow : kLight;
    const ColorRef bottomRight = sunken ? kLight : kShadow;
    for (int inset = 0; inset < 2; ++inset) {
        // The second pass draws the same four lines one pixel further in. The bottom and right
        // lines come last and so own the corners they share with the others.
        const Rect r = rect.Inflate(-inset, -inset);
        dc.FillSolidRect(Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
        dc.FillSolidRect(Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        dc.FillSolidRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        dc.FillSolidRect(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    }
}
}  // namespace

void CColorButton::DrawSwatch(DeviceContext& dc, const Rect& rect, ColorRef color, bool pressed, bool focused) {
    dc.FillSolidRect(rect, color);
    DrawEdge(dc, rect, pressed);
    if (focused) dc.FrameRect(rect.Inflate(-4, -4), Brush::Solid(GetSysColor(COLOR_WINDOWTEXT)));
}

void CColorButton::OnPaint(DeviceContext& dc) {
    try {
        DrawSwatch(dc, ClientRect(), m_Color, m_bPressed, HasFocus());
    } catch (const std::exception& error) {
        // A failed paint is dropped.
        WriteDroppedError("CColorButton::OnPaint", error);
    }
}

void CColorButton::OnClicked() {
    try {
        if (const std::optional<ColorRef> chosen = ChooseColor(m_Color, this)) m_Color = *chosen;
        Invalidate();
        UpdateWindow();
    } catch (const std::exception& error) {
        WriteDroppedError("CColorButton::OnClicked", error);
    }
}

void CColorButton::OnLButtonDown(uint32_t, Point) {
    m_bPressed = true;
    // With the capture held, a release outside the control still arrives here and lifts the
    // button.
    SetCapture();
    Invalidate();
}

void CColorButton::OnLButtonUp(uint32_t, Point point) {
    // A release without a press that began on this control is ignored.
    if (!m_bPressed) return;
    m_bPressed = false;
    ReleaseCapture();
    Invalidate();
    const Rect client = ClientRect();
    if (point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom) {
        // The dialog runs first, so a parent handling BN_CLICKED already finds the new colour in
        // m_Color. The notification is sent after Cancel too.
        OnClicked();
        Notify(Handle(), BN_CLICKED);
    }
}
