#pragma once
// A status bar whose panes the bar draws itself: each pane has its own
// font, colours and texts for the enabled and the disabled state, a kind
// (text, number, bitmap, progress control) and optional scrolling. Pane 4
// shows the connection image and pane 3 the scrolling headline ring.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/HeadlineRing.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"

inline constexpr uint32_t PANE_TEXT = 0x00100000;
inline constexpr uint32_t PANE_NUMBER = 0x00200000;
inline constexpr uint32_t PANE_BITMAP = 0x00400000;
inline constexpr uint32_t PANE_PROGRESS = 0x00800000;
inline constexpr uint32_t PANE_HSCROLL = 0x01000000;
inline constexpr uint32_t PANE_VSCROLL = 0x02000000;
inline constexpr uint32_t PANE_REPEAT = 0x10000000;
inline constexpr uint32_t PANE_STRETCH = 0x20000000;
inline constexpr uint32_t PANE_SMOOTH = 0x40000000;
inline constexpr uint32_t kPaneFormatMask = 0x000FFFFF;
inline constexpr uint32_t kPaneKindMask = 0x00F00000;
inline constexpr uint32_t kPaneAnimationMask = 0x0F000000;

// One pane's look. A copy takes everything but the progress control: the
// copy has none, and a pane assigned a copy loses its own.
struct XPaneInfo {
    XPaneInfo();
    XPaneInfo(const XPaneInfo& other);
    XPaneInfo& operator=(const XPaneInfo& other);
    XPaneInfo(XPaneInfo&&) noexcept = default;
    XPaneInfo& operator=(XPaneInfo&&) noexcept = default;
    ~XPaneInfo();

    platform::ui::ColorRef disabledTextColor;
    platform::ui::ColorRef enabledTextColor;
    platform::ui::ColorRef disabledBackColor;
    platform::ui::ColorRef enabledBackColor;
    std::string disabledText;  // or the bitmap's number in bitmap mode
    std::string enabledText;
    std::unique_ptr<platform::ui::ProgressBar> progress;  // only in progress mode
    platform::ui::Font font;
    uint32_t mode = PANE_TEXT;
    int horizontalOffset = 0;
    int verticalOffset = 0;
};

// The bar's layout (ids, styles, widths, base texts, the indicator strings)
// is the platform status bar's; this class paints every pane itself.
class XStatusBar : public platform::ui::StatusBar {
public:
    static constexpr uint32_t kStatusBarId = platform::ui::kStandardStatusBarId;
    static constexpr uint32_t kScrollTimer = 20000;
    static constexpr uint32_t kScrollPeriodMs = 50;
    static constexpr uint32_t kConnectionTimer = 1;
    static constexpr uint32_t kConnectionPeriodMs = 500;
    static constexpr uint32_t kProgressControlId = 1;
    static constexpr int kHeadlinePane = 3;
    static constexpr int kConnectionPane = 4;
    // The connection image's part of pane 4; the pane's text (what is not
    // coming: stale prices, no history) follows the image when it is wider.
    static constexpr int kConnectionImageWidth = 13;

    XStatusBar();

    // Creates the bar along the parent's bottom and sets the indicators and
    // the first pane's style; "Unable to create Statusbar." and false on failure.
    bool CreateStatusBar(platform::ui::Window* parent, const uint32_t* ids, int count, uint32_t firstPaneStyle);
    // The base's panes, and every pane a new look.
    bool SetIndicators(const std::vector<uint32_t>& ids) override;
    bool SetIndicators(const uint32_t* ids, int count);

    // The looks; each change repaints the bar.
    void SetPaneTextColors(int index, platform::ui::ColorRef enabled, platform::ui::ColorRef disabled);
    void SetPaneBackColors(int index, platform::ui::ColorRef enabled, platform::ui::ColorRef disabled);
    void SetPaneTexts(int index, std::string_view enabled, std::string_view disabled);
    void SetPaneNumbers(int index, int enabled, int disabled);
    void SetPaneFont(int index, std::string_view face, int pointSizeTenths);
    void SetPaneFont(int index, const platform::ui::Font& font);
    void SetPaneFontHeight(int index, int height);
    // PANE_PROGRESS makes the pane's progress control (smooth with
    // PANE_SMOOTH); any other kind destroys it.
    void SetPaneMode(int index, uint32_t flags);
    // The pane's look; an index outside the panes throws std::out_of_range.
    XPaneInfo& PaneInfo(int index);
    const XPaneInfo& PaneInfo(int index) const;
    platform::ui::ProgressBar* PaneProgressCtrl(int index) const;

    // The pane under a point of the bar (of the parent's client area when
    // the parent is a dialog); -1 for none.
    int HitTestPane(platform::ui::Point point) const;

    void SavePaneState(int index);
    void RestorePaneState(int index);
    void StorePaneState(int index, const XPaneInfo& info);

    // The connection image of pane 4: 0 to 3 (see StatusPanes.h).
    void SetConnectionState(int state);
    int ConnectionState() const { return connectionState_; }
    int ConnectionFrame() const { return connectionFrame_; }
    bool IsConnectionTimerRunning() const { return connectionTimerRunning_; }

    // The headline ring of pane 3.
    int AddHeadline(const std::string& line, bool fromQueue);
    std::string JoinHeadlines() const { return CHeadlineRing::JoinHeadlines(ring_.Lines()); }
    static std::string FormatHeadline(std::string_view line) { return CHeadlineRing::FormatHeadline(line); }
    int HeadlineTextWidth(std::string_view text) const;
    CHeadlineRing& Headlines() { return ring_; }
    const CHeadlineRing& Headlines() const { return ring_; }

    bool IsScrollTimerRunning() const { return scrollTimerRunning_; }
    // One scroll step: what a tick of the scroll timer does.
    void ScrollTick();

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnDestroy() override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnMButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnMButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;

    // Passes a mouse message on to the parent, coordinates unchanged.
    void ForwardToParent(uint32_t number, uint32_t flags, platform::ui::Point point);
    HeadlinePaneView HeadlineView() const;
    void ApplyHeadlineView(const HeadlinePaneView& view);
    void UpdateScrollTimer();

private:
    // A bitmap pane's picture by its text (the number, "#" before it
    // allowed), read once: the panes paint and scroll every 50 ms.
    const platform::ui::Bitmap* PaneBitmap(const std::string& name) const;
    void CheckIndex(int index) const;
    bool IsPaneEnabled(int index) const;
    // What an animated pane scrolls by: its shown text (with the two blanks
    // of a repeat) or its bitmap.
    platform::ui::Size AnimationExtent(int index) const;
    void PaintPane(platform::ui::DeviceContext& dc, int index);
    void PaintTextPane(platform::ui::DeviceContext& dc, int index, bool enabled, platform::ui::Rect rect);
    void PaintBitmapPane(platform::ui::DeviceContext& dc, int index, bool enabled, const platform::ui::Rect& rect);
    void PaintConnectionImage(platform::ui::DeviceContext& dc, platform::ui::Rect rect);
    void PaintConnectionPane(platform::ui::DeviceContext& dc, int index, bool enabled, const platform::ui::Rect& item);
    void PaintSizeGrip(platform::ui::DeviceContext& dc);
    static void AdvanceOffsets(XPaneInfo& info, int textWidth, int textHeight, int paneWidth, int paneHeight);

    std::vector<XPaneInfo> infos_;
    std::map<int, XPaneInfo> saved_;
    bool scrollTimerRunning_ = false;
    int connectionState_ = 0;
    int connectionFrame_ = 0;
    bool connectionTimerRunning_ = false;
    CHeadlineRing ring_;
    mutable std::map<std::string, std::optional<platform::ui::Bitmap>> paneBitmaps_;
};
