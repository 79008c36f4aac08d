#pragma once
// A two-state owner-drawn button, up or down, in the current skin's colours:
// every left press flips it and still clicks as a button does. A row of them
// serves as tabs; the owner may also set m_bDown and repaint.
#include <cstdint>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Font.h"
#include "platform/ui/OwnerDraw.h"

namespace platform::ui {
class DeviceContext;
}

class CQXToggleButton : public CBitmapButton {
public:
    CQXToggleButton();

    int32_t m_bDown = 0;

    virtual void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    platform::ui::Font m_font;
};
