/*
 * Shows a picture in a popup box that switches between two views at each click. With m_nCrop at 0,
 * OnPaint stretches the whole picture into the box; at 1, OnEraseBackground copies its top left
 * part unscaled. Without a picture, neither draws it.
 */
#include "app/Biao.h"

#include <exception>
#include <string>

#include "common/controls/PromptMessage.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

void ShowFailure(const char* method, const std::exception& error) {
    PromptMessage(std::string(method) + " Error because of this error: " + error.what());
}

}  // namespace

CBiao::CBiao() : m_Logo(Bitmap::LoadFile("IMAGE\\temp.bmp")) {}

bool CBiao::CreateBox(Window& owner, const Rect& rect, uint32_t style) {
    // Drops the child and disabled styles and adds popup, so the box is a window of its own that
    // can receive clicks.
    if (!Create(&owner, rect, (style & ~WS_DISABLED & ~WS_CHILD) | WS_POPUP)) return false;
    SetCursor(CursorShape::Arrow);
    Show(ShowCommand::Hide);
    return true;
}

bool CBiao::OnEraseBackground(DeviceContext& dc) {
    try {
        if (m_nCrop == 0 || !m_Logo) return Window::OnEraseBackground(dc);
        // Returns true after drawing, because the picture itself serves as the background.
        dc.BitBlt(0, 0, kWidth, kHeight, *m_Logo, 0, 0, SRCCOPY);
        return true;
    } catch (const std::exception& error) {
        ShowFailure("CBiao::OnEraseBkgnd", error);
        return false;
    }
}

void CBiao::OnPaint(DeviceContext& dc) {
    try {
        if (m_nCrop != 0 || !m_Logo) return;
        dc.StretchBlt(Rect{0, 0, kWidth, kHeight}, *m_Logo, Rect{0, 0, m_Logo->Width(), m_Logo->Height()}, SRCCOPY);
    } catch (const std::exception& error) {
        ShowFailure("CBiao::OnPaint", error);
    }
}

void CBiao::OnLButtonUp(uint32_t flags, Point point) {
    try {
        m_nCrop = m_nCrop == 0 ? 1 : 0;
        // The background must be erased too, since the unscaled view is drawn in that step;
        // UpdateWindow then repaints at once.
        Invalidate(true);
        UpdateWindow();
    } catch (const std::exception& error) {
        ShowFailure("CBiao::OnLButtonUp", error);
    }
    Window::OnLButtonUp(flags, point);
}

void CBiao::OnSysCommand(uint32_t id, LParam lParam) {
    // The box cannot be closed from its system menu or with Alt+F4.
    if (id == SC_CLOSE) return;
    Window::OnSysCommand(id, lParam);
}
