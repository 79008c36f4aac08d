/*
 * Builds the strip as a child window of the frame with the page tabs inside it, and keeps the tabs
 * fitted to the strip.
 */
#include "pages/TabStatus.h"

#include <algorithm>

using namespace platform::ui;

bool CTabStatus::CreateBar(Window* frame, uint32_t id) {
    if (!Create(frame, Rect{0, 0, 10, kStripHeight}, WS_CHILD | WS_VISIBLE, id)) return false;
    SetBackgroundColor(CWindowTabCtrl::kBackground);
    m_wndTab.SetNotifyWindow(frame);
    return m_wndTab.Create(this, ClientRect(), WS_CHILD | WS_VISIBLE, CWindowTabCtrl::kControlId);
}

bool CTabStatus::SetStripShown(bool shown) {
    if (m_bStripShown == shown) return false;
    m_bStripShown = shown;
    Show(shown ? ShowCommand::Show : ShowCommand::Hide);
    return true;
}

// A size can arrive before CreateBar has made the tab control, hence the Exists test.
void CTabStatus::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // The tab control takes the pane's width less the bar's margin.
    if (m_wndTab.Exists()) m_wndTab.Move(Rect{0, 0, std::max(0, width - 10), height});
}
