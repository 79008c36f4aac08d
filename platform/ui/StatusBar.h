#pragma once
// A status bar of panes by index, each with the command id it shows, a style
// (SBPS_*), a text width and a text. Panes sit left to right with a gap; a
// stretching pane takes the width the others leave. The panes' texts and
// enabled states follow the command route through the frame. A subclass may
// paint the panes itself on the same layout.
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/Window.h"

namespace platform::ui {

inline constexpr uint32_t kStandardStatusBarId = 0xE801;

class StatusBar : public Window, public CommandBar {
public:
    StatusBar();

    // Makes the bar along the bottom of `frame`, as high as its font needs.
    bool CreateBar(Window& frame, uint32_t style = WS_CHILD | WS_VISIBLE, uint32_t id = kStandardStatusBarId);
    int BarHeight() const { return barHeight_; }
    // One pane an id, its text the id's string and as wide as it. Id 0 is a
    // pane without a string, a quarter of the screen wide, and stretches
    // when it comes first. False when a string is missing.
    virtual bool SetIndicators(const std::vector<uint32_t>& ids);
    int PaneCount() const { return static_cast<int>(panes_.size()); }
    int CommandToIndex(uint32_t id) const;
    uint32_t GetPaneId(int index) const;
    uint32_t GetPaneStyle(int index) const;
    int GetPaneWidth(int index) const;
    void SetPaneInfo(int index, uint32_t id, uint32_t style, int width);
    // Both return the value before.
    uint32_t SetPaneStyle(int index, uint32_t style);
    int SetPaneWidth(int index, int width);
    // Clears or sets SBPS_DISABLED, as a command update's Enable does.
    void EnablePane(int index, bool enable);
    void SetPaneText(int index, std::string_view gbk);
    std::string GetPaneText(int index) const;
    // The pane's rectangle in the bar's client coordinates, borders included.
    Rect ItemRect(int index) const;
    // The pixel width of a text in the bar's font.
    int GetTextWidth(std::string_view gbk) const;
    void UpdateCommandStates(Window& route) override;

protected:
    void OnPaint(DeviceContext& dc) override;
    // A pane's frame by its style: raised for SBPS_POPOUT, none for
    // SBPS_NOBORDERS, sunken otherwise.
    static void DrawPaneBorder(DeviceContext& dc, const Rect& item, uint32_t style, ColorRef highlight,
                               ColorRef shadow);

private:
    struct Pane {
        uint32_t id = 0;
        uint32_t style = SBPS_NORMAL;
        int width = 0;
        std::string text;
    };
    std::vector<Pane> panes_;
    int barHeight_ = 0;
};

}  // namespace platform::ui
