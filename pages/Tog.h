#pragma once
// The first status bar: hidden; its one-second timer only asks its frame to
// refresh the status panes. Its first pane holds a page tab control of its
// own, which the frame never fills.
#include <cstdint>
#include <string>
#include <vector>

#include "pages/WindowTabCtrl.h"
#include "platform/ui/Window.h"

// What a frame refreshes its command states on, as an idle loop would.
inline constexpr uint32_t WM_IDLEUPDATECMDUI = 0x0363;

class CTog : public platform::ui::Window {
public:
    static constexpr uint32_t kClockTimer = 4096;
    static constexpr uint32_t kClockPeriodMs = 1000;

    bool CreateBar(platform::ui::Window* frame, uint32_t id);
    // The bar's panes by indicator id.
    void SetIndicators(const uint32_t* ids, int count);
    int PaneCount() const { return static_cast<int>(ids_.size()); }
    int CommandToIndex(uint32_t id) const;
    void SetPaneWidth(int index, int width);
    int GetPaneWidth(int index) const;
    // Each pane's text, drawn in its part of the bar, left to right.
    void SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    // Where pane `index` lies in the bar's client area; empty for no pane.
    platform::ui::Rect GetItemRect(int index) const;
    // The tab control over pane `index`; a tab chosen in it asks the frame
    // to show the page of that index. False when it cannot be made.
    bool CreatePaneTabs(int index);
    CWindowTabCtrl& Tabs() { return m_wndTab; }
    const CWindowTabCtrl& Tabs() const { return m_wndTab; }

protected:
    void OnTimer(uint32_t id) override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    std::vector<uint32_t> ids_;
    std::vector<int> widths_;
    std::vector<std::string> texts_;
    void PlaceTabs();

    CWindowTabCtrl m_wndTab;
    int m_nTabPane = -1;
};
