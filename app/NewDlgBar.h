#pragma once
// The main frame's top button bar: picture buttons that send the frame's
// commands over a skin image, with the trading-panel button kept near the
// frame's right edge.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Window.h"

class CNewDlgBar : public platform::ui::Window {
public:
    static constexpr uint32_t kTemplateId = 871;
    static constexpr uint32_t kTradingPanelButton = 55067;
    // The template's 27 dialog units in its 12-point font.
    static constexpr int kBarHeight = 54;
    static constexpr int kTradingPanelRightMargin = 13;
    static constexpr int kTradingPanelTop = 10;

    // The frame receives the button commands.
    bool CreateBar(platform::ui::Window* frame);
    // Repaints the section's button and the return and first-page buttons.
    void SelectSection(int index);
    CBitmapButton* ButtonOf(uint32_t id);

protected:
    int OnCreate() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    void PlaceTradingPanelButton();

    platform::ui::Window* frame_ = nullptr;  // Not owned.
    std::vector<std::unique_ptr<CBitmapButton>> buttons_;
};
