// The news notices of the start and of the history download, and the news
// timer they arm; the headline ticker they refresh is CHeadlineTicker.
#include <algorithm>

#include "app/MainFrame.h"
#include "feed/FeedFlags.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/StoreLinks.h"
#include "pages/DrawGraphDoc.h"
#include "platform/IniFile.h"

using namespace platform::ui;

namespace {

constexpr int kShortestNewsMinutes = 5;

}  // namespace

LResult CMainFrame::OnNewsInit(WParam kind, LParam count) {
    switch (kind) {
    case 0:
        if (!m_pDocument) break;
        if (count == 0)
            m_pDocument->ReloadNewsViews();
        else
            m_pDocument->UpdateNewsViews(static_cast<int>(count));
        break;
    case 2:
        if (m_pDocument) m_pDocument->UpdateNewsViews(-1);
        StartNewsTimer();
        m_Tickers.HeadlineTicker().RefreshTicker(1);
        break;
    case 3:
        // NOTE: a first download that failed is tried again on the news
        // timer, as a successful one is followed.
        StartNewsTimer();
        m_Tickers.HeadlineTicker().RefreshTicker(1);
        break;
    default: break;
    }
    return 1;
}

uint32_t CMainFrame::StartNewsTimer() {
    if (g_bLoggedIn == 0 || !IsAgentConnected()) return 0;
    const int minutes = platform::ProfileGetInt("setup.ini", "NEWS_TIMER", "Time", kShortestNewsMinutes);
    const uint32_t period = static_cast<uint32_t>(std::max(minutes, kShortestNewsMinutes)) * 60000u;
    return SetTimer(kNewsTimer, period) ? period : 0;
}

void CMainFrame::RequestNewsTitlesIfOnline() {
    if (g_bLoggedIn != 0 && IsAgentConnected()) HistoryClient().RequestNewsTitles();
}
