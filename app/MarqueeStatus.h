#pragma once
// The main frame's bottom bar: three ticker panes, the scrolling headlines,
// the connection image and the date and time panes. Pointing at the
// headlines stops them until the pointer leaves.
#include <string>

#include "app/XStatusBar.h"

class CMarqueeStatus : public XStatusBar {
public:
    // Read by the frame's date and time panes; nothing changes them.
    int m_nDatePaneMode = 1;
    int m_nTimePaneMode = 1;

    // The headline under a point of pane 3; empty when there is none.
    std::string HeadlineAtPoint(int x, int y) const;
    // The whole ring line (key included) of the headline under a point;
    // false when none is there. A guest's clicks find nothing.
    bool HeadlineLineAtPoint(int x, int y, std::string& line) const;

protected:
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;

private:
    void SetHeadlineScrolling(bool on);
    int m_bMouseTracked = 0;
};
