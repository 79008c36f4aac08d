#pragma once
// The page tab strip along the frame's bottom, above the marquee.
// FIXME: the page tabs of the page templates are not written yet; the strip
// shows its background only.
#include "platform/ui/Window.h"

class CTabStatus : public platform::ui::Window {
public:
    static constexpr int kStripHeight = 22;
    bool CreateBar(platform::ui::Window* frame, uint32_t id);
};
