#pragma once
// The main frame's top button bar: picture buttons that send the frame's
// commands over a skin image, with the trading-panel button kept near the
// frame's right edge.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

class CChartNode;

// A button drawn from two numbered pictures: the normal one (white shows the
// backdrop) and, while the pointer is over it or it is held, the pointed-at
// one (black shows the backdrop). Disabled, it shows the normal picture in
// grey and takes no clicks. A click sends WM_COMMAND with its id to the parent.
class CButtonST : public platform::ui::Control {
public:
    // Draws what lies behind the button, in the button's coordinates.
    using Backdrop = std::function<void(platform::ui::DeviceContext&, platform::ui::Point origin)>;

    // False when the normal picture is missing (the button then shows its backdrop).
    bool SetBitmaps(uint32_t pointedAt, uint32_t normal);
    void SetBackdrop(Backdrop backdrop) { backdrop_ = std::move(backdrop); }
    bool IsPointedAt() const { return pointedAt_; }

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;

private:
    void SetPointedAt(bool pointedAt);

    std::optional<platform::ui::Bitmap> normal_;
    std::optional<platform::ui::Bitmap> pointed_;
    Backdrop backdrop_;
    bool pointedAt_ = false;
    bool held_ = false;
};

class CNewDlgBar : public platform::ui::Window {
public:
    static constexpr uint32_t kTemplateId = 871;
    static constexpr uint32_t kTradingPanelButton = 55067;
    static constexpr uint32_t kDrawingToolButton = 32819;
    // The template's 27 dialog units in its 12-point font.
    static constexpr int kBarHeight = 54;
    static constexpr int kTradingPanelRightMargin = 13;
    static constexpr int kTradingPanelTop = 10;

    ~CNewDlgBar() override;

    // The frame receives the button commands.
    bool CreateBar(platform::ui::Window* frame);
    // Repaints the section's button and the return and first-page buttons.
    void RepaintSection(int index);
    // The same, the section becoming the bar's selected one.
    void SelectSection(int index);
    int SelectedSection() const { return m_nSection; }
    platform::ui::Window* ButtonOf(uint32_t id) const;
    // Every button's command, shown or hidden, in the order they were made.
    std::vector<uint32_t> ButtonIds() const;
    // The chart buttons (the drawing tools, the zoom pair, the periods)
    // shown or hidden together; a page holding a chart shows them.
    void ShowChartButtons(bool show);
    bool AreChartButtonsShown() const { return m_bChartButtonsShown; }

    // The application's current page node, or null; the drawing-tool button follows it.
    void SetPageNodeSource(std::function<const CChartNode*()> source) { pageNode_ = std::move(source); }
    bool HasPageNodeSource() const { return static_cast<bool>(pageNode_); }
    // The buttons' enabled states; runs once the event loop has handled something.
    void UpdateButtonStates();
    bool IsButtonEnabled(uint32_t id) const;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    bool CreateButtons();
    CButtonST* AddPictureButton(uint32_t id, const platform::ui::Rect& place, uint32_t style);
    void PlaceTradingPanelButton();
    // The bar's own background and skin, seen from `origin` in the bar.
    void PaintBackdrop(platform::ui::DeviceContext& dc, platform::ui::Point origin);

    platform::ui::Window* frame_ = nullptr;  // Not owned.
    std::vector<std::unique_ptr<platform::ui::Window>> buttons_;
    std::function<const CChartNode*()> pageNode_;
    int m_nSection = -1;
    bool m_bChartButtonsShown = false;
};
