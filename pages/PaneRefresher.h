#pragma once
// A page view that refreshes its own panes when the page frame's colour or
// font walk reaches it or any window inside it: its panes read the page's
// colours and fonts as they paint, and the view knows which of them keep
// images that must be made again.
namespace platform::ui {
class Window;
}

class CPaneRefresher {
public:
    virtual ~CPaneRefresher() = default;
    virtual void RefreshPanes() = 0;

    // The refresher that is the window or stands above it, below its page
    // frame; null when there is none.
    static CPaneRefresher* Enclosing(platform::ui::Window* window);
};
