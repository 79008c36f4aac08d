#pragma once
// The TQ page's time-sharing cell while its page shows that cell alone: a
// plain area in the page's background colour. It is given no node and no
// chart data.
#include "platform/ui/Window.h"

class CTQTimeView : public platform::ui::Window {
public:
    // The page's only view, with the first pane's id.
    static constexpr uint32_t kPaneId = 0xE900;

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
};

platform::ui::Window* MakeTQTimeView(platform::ui::Window* parent, const platform::ui::Rect& rect);
