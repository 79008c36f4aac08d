#pragma once
// A splitter: the windows made as its children become its panes, in the
// order they are made, side by side or one above the other, with a bar
// between them that the user drags.
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Window.h"

namespace platform::ui {

enum class SplitDirection { SideBySide, Stacked };

class Splitter : public Window {
public:
    explicit Splitter(SplitDirection direction);
    SplitDirection Direction() const { return direction_; }
    int PaneCount() const;
    Window* Pane(int index) const;
    // Widths (side by side) or heights (stacked) in pixels, one a pane.
    void SetPaneSizes(const std::vector<int>& sizes);
    std::vector<int> PaneSizes() const;
    // Moves `pane`, one of the splitter's children, to position `index`.
    void PlacePane(Window& pane, int index);
    // Takes `pane` out of the splitter at once, before it is destroyed, so
    // that the panes and their sizes no longer count it.
    void RemovePane(Window& pane);
    // The least size along the split that pane `index` keeps: a drag, a
    // tracked bar or a size set stops there while the splitter has room.
    void SetPaneMinimum(int index, int pixels);
    void SetBarWidth(int pixels);
    // The fill of the bars between the panes, those made later too.
    void SetBarColor(ColorRef color);
    // Fixed bars take no mouse: they cannot be dragged and show no split
    // cursor, so the panes keep the sizes their owner sets.
    void SetBarsFixed(bool fixed);
    // Puts the pointer on the bar between the two panes, which then follows
    // the mouse: a click or Enter leaves it there, Esc puts it back. False
    // without two panes.
    bool BeginBarTracking();
    bool IsTrackingBar() const { return tracking_; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void OnMouseMove(uint32_t flags, Point point) override;
    void OnLButtonDown(uint32_t flags, Point point) override;
    void OnRButtonDown(uint32_t flags, Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    // A person moved a bar (dragged it, or placed a tracked one); the sizes
    // a program sets do not count.
    virtual void OnBarMoved() {}

private:
    void EndBarTracking(bool keep);
    int BarWidth() const;

    SplitDirection direction_;
    bool tracking_ = false;
    std::vector<int> sizesBeforeTracking_;
};

}  // namespace platform::ui
