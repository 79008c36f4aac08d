#pragma once
// A push button drawn from bitmaps: up, down, hovered and disabled pictures
// by number. A click sends WM_COMMAND with the button's id to its parent.
#include <cstdint>
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

class CBitmapButton : public platform::ui::Window {
public:
    // Pictures by number; 0 leaves that state with the up picture. False when
    // the up picture is missing (the button then paints its face colour).
    bool LoadBitmaps(uint32_t up, uint32_t down = 0, uint32_t hovered = 0, uint32_t disabled = 0);
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    // Sends the click to the parent, as a mouse click would.
    void Click();

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;

private:
    const platform::ui::Bitmap* PictureNow() const;

    std::optional<platform::ui::Bitmap> up_, down_, hover_, disabled_;
    bool pressed_ = false;
    bool hovered_ = false;
};
