#pragma once
// The news' owner in the frame: the news notices of the start and of the
// history download, the new live titles, and the news timer they arm; the
// headline ticker they refresh is CHeadlineTicker.
#include <cstdint>
#include <functional>

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

class CDrawGraphDoc;
class CMarqueeTickers;

class CFrameNews {
public:
    static constexpr uint32_t kNewsTimer = 61;

    // `document` gives the frame's document, null before it is set.
    CFrameNews(platform::ui::Window& frame, CMarqueeTickers& tickers, std::function<CDrawGraphDoc*()> document)
        : m_Frame(frame), m_Tickers(tickers), m_document(std::move(document)) {}
    // The news notices, which refresh the headline ticker.
    platform::ui::LResult OnNewsInit(platform::ui::WParam kind, platform::ui::LParam count);
    platform::ui::LResult OnNewsUpdate();
    // Timer 61 every setup.ini [NEWS_TIMER] "Time" minutes, at least 5, while
    // connected and logged in; the period armed, 0 when none.
    uint32_t StartNewsTimer();
    // The latest news titles, asked only while connected and logged in.
    void RequestNewsTitlesIfOnline();

private:
    platform::ui::Window& m_Frame;
    CMarqueeTickers& m_Tickers;
    std::function<CDrawGraphDoc*()> m_document;
};
