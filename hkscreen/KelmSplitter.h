#pragma once
// The static splitter of the Hong Kong screen: two panes with a thin bar
// between them, painted flat in the screen's split-bar colour. The bar
// cannot be dragged: the panes keep the layout the screen computes.
#include "hkscreen/KelmLayout.h"
#include "platform/ui/Splitter.h"

class CKelmSplitter : public platform::ui::Splitter {
public:
    // NOTE: the gap between the panes is the bar: 3 pixels either way.
    static constexpr int kBarGap = 3;
    // The split-bar entry of the screen's palette.
    static constexpr int kSplitBarEntry = 1;

    explicit CKelmSplitter(platform::ui::SplitDirection direction) : Splitter(direction) {}
    void SetTracks(const kelm_layout::SplitterTracks& tracks) { tracks_ = tracks; }
    const kelm_layout::SplitterTracks& Tracks() const { return tracks_; }
    // Lays the panes out from the tracks: the first pane takes its size,
    // none when that is below its minimum, and the second the rest. The bar
    // takes the palette's colour as it is now.
    void RecalcLayout();

protected:
    int OnCreate() override;

private:
    kelm_layout::SplitterTracks tracks_{};
};
