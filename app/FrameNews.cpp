/*
 * Passes the news notices on to the frame's document, arms the news timer and keeps the headline
 * ticker current. The document is fetched through m_document at each notice because it may still
 * be null; a null one skips only the news views, while the timer and ticker steps still run.
 * Arming the timer and asking for titles both need a login and an agent connection.
 */
#include "app/FrameNews.h"

#include <algorithm>

#include "app/MarqueeTickers.h"
#include "feed/FeedFlags.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/StoreLinks.h"
#include "pages/DrawGraphDoc.h"
#include "platform/IniFile.h"

using namespace platform::ui;

namespace {

constexpr int kShortestNewsMinutes = 5;

}  // namespace

LResult CFrameNews::OnNewsInit(WParam kind, LParam count) {
    CDrawGraphDoc* document = m_document();
    switch (kind) {
    case 0:
        if (!document) break;
        if (count == 0)
            document->ReloadNewsViews();
        else
            document->UpdateNewsViews(static_cast<int>(count));
        break;
    case 2:
        if (document) document->UpdateNewsViews(-1);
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

uint32_t CFrameNews::StartNewsTimer() {
    if (g_bLoggedIn == 0 || !IsAgentConnected()) return 0;
    const int minutes = platform::ProfileGetInt("setup.ini", "NEWS_TIMER", "Time", kShortestNewsMinutes);
    // The floor is applied before the conversion to unsigned, so a zero or negative setting cannot
    // turn into a huge period: 0 becomes 5 * 60000 = 300000 ms.
    const uint32_t period = static_cast<uint32_t>(std::max(minutes, kShortestNewsMinutes)) * 60000u;
    return m_Frame.SetTimer(kNewsTimer, period) ? period : 0;
}

void CFrameNews::RequestNewsTitlesIfOnline() {
    if (g_bLoggedIn != 0 && IsAgentConnected()) HistoryClient().RequestNewsTitles();
}

LResult CFrameNews::OnNewsUpdate() {
    if (CDrawGraphDoc* document = m_document()) document->AppendNewsTitles();
    // The newest live title joins the headlines.
    m_Tickers.AddLatestLiveTitle();
    return 1;
}
