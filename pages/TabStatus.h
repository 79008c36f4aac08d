#pragma once
// The page tab strip along the frame's bottom, above the marquee: the page
// tab control over the bar.
#include "pages/WindowTabCtrl.h"
#include "platform/ui/Window.h"

class CTabStatus : public platform::ui::Window {
public:
    static constexpr int kStripHeight = 22;
    bool CreateBar(platform::ui::Window* frame, uint32_t id);
    CWindowTabCtrl& Tabs() { return m_wndTab; }
    const CWindowTabCtrl& Tabs() const { return m_wndTab; }
    // Whether the frame gives the strip its row (kept before the window is
    // made too); a change shows or hides the strip and answers true.
    bool IsStripShown() const { return m_bStripShown; }
    bool SetStripShown(bool shown);

protected:
    void OnSize(uint32_t type, int width, int height) override;

private:
    CWindowTabCtrl m_wndTab;
    bool m_bStripShown = true;
};
