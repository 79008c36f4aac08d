#pragma once
// A colour swatch button: it shows its colour in a raised edge (sunken while
// pressed); a click lets the user pick another in the system colour dialog.
#include "platform/ui/Control.h"

class CColorButton : public platform::ui::Control {
public:
    // The dialog that owns the button reads and writes it directly.
    platform::ui::ColorRef m_Color = 0;

    static void DrawSwatch(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           platform::ui::ColorRef color, bool pressed, bool focused);
    // Runs the colour dialog; OK takes its colour, Cancel keeps the old one.
    void OnClicked();

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;

private:
    bool m_bPressed = false;
};
