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
    void SetBarWidth(int pixels);
    // The fill of the bars between the panes made so far.
    void SetBarColor(ColorRef color);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    SplitDirection direction_;
};

}  // namespace platform::ui
