// What the drawing-tool palette asks of the frame's pages.
#include "app/MainFrame.h"

// The links are closures over this frame: each call reads the page book as it stands then, and the
// frame must outlive whoever holds them.
DrawToolLinks CMainFrame::DrawToolPageLinks() {
    DrawToolLinks links;
    links.activeChart = [this] { return m_PageBook.ActiveChart(); };
    links.activeView = [this] { return m_PageBook.ActiveView(); };
    links.shownFrame = [this] { return m_PageBook.ShownFrame(); };
    links.pageFrames = [this] {
        std::vector<CChildFrame*> frames;
        for (const auto& page : m_PageBook.Pages()) frames.push_back(page->m_pFrame);
        return frames;
    };
    return links;
}
