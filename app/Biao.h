#pragma once
// The title box: a small pop-up owned by the main window that shows the
// provider's logo (IMAGE\temp.bmp) beside the frame's top edge. A click
// switches between the whole picture scaled into the box and the picture's
// top-left part at its own size.
#include <cstdint>
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

class CBiao : public platform::ui::Window {
public:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 40;

    // Loads the logo; a missing picture leaves the box blank.
    CBiao();

    // Makes the hidden pop-up owned by `owner`; WS_DISABLED is never taken.
    bool CreateBox(platform::ui::Window& owner, const platform::ui::Rect& rect,
                   uint32_t style = platform::ui::WS_POPUP | platform::ui::WS_VISIBLE);
    // 0 the scaled rendering, 1 the unscaled one.
    int CropState() const { return m_nCrop; }
    bool HasLogo() const { return m_Logo.has_value(); }

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnSysCommand(uint32_t id, platform::ui::LParam lParam) override;

private:
    std::optional<platform::ui::Bitmap> m_Logo;
    uint8_t m_nCrop = 0;
};
