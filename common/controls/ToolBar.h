#pragma once
// A tool bar of picture buttons, 20 x 20 images from one strip bitmap (the
// mask colour RGB 192, 192, 192 is transparent), with a gripper. A click
// sends the button's command to the bar's owner. Horizontal along the top,
// or vertical along a side.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

class CToolBar : public platform::ui::Window {
public:
    static constexpr int kImageSize = 20;
    static constexpr int kButtonSize = 27;
    static constexpr int kGripperWidth = 8;
    static constexpr platform::ui::ColorRef kMaskColor = platform::ui::Rgb(192, 192, 192);
    enum class Orientation { Horizontal, Vertical };

    // The owner receives the button commands (the frame).
    bool CreateBar(platform::ui::Window* owner, Orientation orientation, uint32_t barId);
    // Command ids of the buttons in order; 0 is a separator.
    void SetButtons(std::vector<uint32_t> commands);
    const std::vector<uint32_t>& Buttons() const { return commands_; }
    // The image strips by bitmap number; false when the bitmap is missing.
    bool SetNormalImages(uint32_t bitmapId, bool masked = true);
    bool SetDisabledImages(uint32_t bitmapId);
    void ClearImages();
    bool HasNormalImages() const { return normal_.has_value(); }
    uint32_t NormalImagesId() const { return normalId_; }

    // Shown or hidden by its owner; kept apart from the window's visibility,
    // which also needs the owner to be on screen.
    void SetShown(bool shown);
    bool IsShown() const { return shown_; }

    // The size the bar needs for its buttons.
    platform::ui::Size FittingSize() const;
    // The button under a point; -1 for none.
    int HitTestButton(platform::ui::Point point) const;

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;

private:
    platform::ui::Rect ButtonRect(int index) const;
    void DrawImage(platform::ui::DeviceContext& dc, const platform::ui::Bitmap& strip, int image,
                   platform::ui::Point at, bool masked) const;

    platform::ui::Window* owner_ = nullptr;  // Not owned.
    Orientation orientation_ = Orientation::Horizontal;
    std::vector<uint32_t> commands_;
    std::optional<platform::ui::Bitmap> normal_, disabled_;
    uint32_t normalId_ = 0;
    bool normalMasked_ = true;
    int pressed_ = -1;
    bool shown_ = false;
};
