// The marquee's tickers: the instruments' panes with their quotes, the
// headline pane, and the settings that keep both.
#include "app/MarqueeTickers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/MarqueeStatus.h"
#include "app/StatusPanes.h"
#include "app/TickerCodes.h"
#include "common/CommaList.h"
#include "feed/RecentTitleRing.h"
#include "market/AllCodeInfo.h"
#include "market/Stock.h"
#include "platform/IniFile.h"

using namespace platform::ui;

namespace {

// Only its width matters: it is the room set aside for one ticker before real quotes are measured.
const char kTickerSample[] = "黄豆连续: 111.22/66 +111.22";
constexpr ColorRef kRisingColor = 0x1F1FF5;
constexpr ColorRef kFallingColor = 0x4AF35A;
constexpr ColorRef kBlankColor = 0x7BBEFF;
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr int kNameField = 2;
constexpr int kLatestPriceField = 7;
constexpr int kChangeField = 20;

// A missing record, stock or field gives an empty text, so callers can join cells without
// checking.
std::string Cell(const tagALL_CODE_INFO* info, int field) {
    if (!info || !info->m_pStock) return {};
    return info->m_pStock->GetFieldText(field).value_or("");
}

}  // namespace

int CMarqueeTickers::TickerWidth() const { return m_Marquee.GetTextWidth(kTickerSample); }

// Needs the bar's panes to exist and the codes to be read already, since the number of codes
// decides whether the ticker panes get any width.
void CMarqueeTickers::InitTickerPanes(int timePane) {
    const int count = static_cast<int>(m_MarqueeCodes.size());
    const int tickerWidth = TickerWidth();
    // Panes 4 to 6 stand right of the headlines and keep the widths they have.
    const int others = PanesWidth(4, 6);
    int tickers = 0;
    if (count > 0) {
        tickers = 3 * tickerWidth;
        for (int i = 0; i < kTickerPaneCount; ++i) m_Marquee.SetPaneWidth(i, tickerWidth);
    }
    for (int i = count; i < kTickerPaneCount; ++i) m_Marquee.SetPaneWidth(i, 0);
    // The headlines take what is left: a bar of 1280 with tickers of 160 and 300 for the other
    // panes leaves 1280 - 480 - 300 = 500.
    m_Marquee.SetPaneWidth(XStatusBar::kHeadlinePane, m_Host.BarWidth() - tickers - others);
    for (int i = 0; i <= XStatusBar::kHeadlinePane; ++i) m_Marquee.SetPaneMode(i, PANE_TEXT);
    m_Marquee.SetPaneMode(XStatusBar::kConnectionPane, PANE_BITMAP);
    // Must follow the loop above, which gave the headline pane the plain text mode as well.
    m_Marquee.SetPaneMode(XStatusBar::kHeadlinePane, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    for (int i = 0; i <= XStatusBar::kHeadlinePane; ++i) m_Marquee.SetPaneTexts(i, " ", "");
    for (int i = 0; i < m_Marquee.PaneCount(); ++i) {
        m_Marquee.SetPaneBackColors(i, kBlack, kBlack);
        m_Marquee.SetPaneTextColors(i, kWhite, kWhite);
    }
    const int timeHeight = m_Marquee.PaneInfo(timePane).font.height;
    for (int i = 0; i <= XStatusBar::kHeadlinePane; ++i) {
        m_Marquee.SetPaneFont(i, "宋体", 80);
        // Set after SetPaneFont so that the clock's height is the one that stays.
        m_Marquee.SetPaneFontHeight(i, timeHeight);
    }
}

void CMarqueeTickers::SizeTickerPanes() {
    if (!m_MarqueeCodes.empty()) {
        const int tickerWidth = TickerWidth();
        m_Marquee.SetPaneWidth(0, tickerWidth);
        m_Marquee.SetPaneWidth(1, tickerWidth);
        // Pane 2 is closed here and opens again when RefreshMarqueePane(2) fits it to its text.
        m_Marquee.SetPaneStyle(2, 0);
        m_Marquee.SetPaneWidth(2, 0);
    }
}

void CMarqueeTickers::RefreshMarquee() {
    // The list may hold more codes than there are panes; the surplus is kept but not shown.
    const int count = std::min<int>(static_cast<int>(m_MarqueeCodes.size()), kTickerPaneCount);
    for (int i = 0; i < count; ++i) RefreshMarqueePane(i);
    for (int i = count; i < kTickerPaneCount; ++i) {
        m_Marquee.SetPaneTextColors(i, kBlankColor, kBlankColor);
        m_Marquee.SetPaneTexts(i, " ", "");
    }
}

int CMarqueeTickers::RefreshMarqueePane(int index) {
    // While SetMarqueeCodes swaps the list and sizes the panes, a refresh is dropped with 0 and
    // not queued.
    if (m_bMarqueeBusy || index < 0 || index >= kTickerPaneCount) return 0;
    if (index >= static_cast<int>(m_MarqueeCodes.size())) return 0;
    const tagALL_CODE_INFO* info = m_MarqueeCodes[index];
    std::string change = Cell(info, kChangeField);
    // An empty or non-numeric change reads as 0, which gives the blank colour and no sign.
    const double value = std::atof(change.c_str());
    // A change of "12" becomes "+12" and "-3" stays as it is. A value above 0 means the text is
    // not empty, so its first character can be read.
    if (value > 0 && change[0] != '+') change = "+" + change;
    const std::string text = Cell(info, kNameField) + ": " + Cell(info, kLatestPriceField) + " " + change;
    const ColorRef color = value > 0 ? kRisingColor : value < 0 ? kFallingColor : kBlankColor;
    m_Marquee.SetPaneTexts(index, text, text);
    m_Marquee.SetPaneTextColors(index, color, color);
    const int width = m_Marquee.GetTextWidth(text);
    // The pane follows the length of its quote. The headline pane is not resized here;
    // UpdateHeadlinePane evens out the difference when it is next called.
    if (m_Marquee.GetPaneWidth(index) != width) m_Marquee.SetPaneWidth(index, width);
    return 1;
}

void CMarqueeTickers::ClearBarHot() {
    // Setting the pane mode could lead back into this method; the flag ends such a nested call at
    // once.
    if (m_bClearingBarHot) return;
    m_bClearingBarHot = true;
    XPaneInfo& headline = m_Marquee.PaneInfo(XStatusBar::kHeadlinePane);
    if (!(headline.mode & PANE_HSCROLL)) m_Marquee.SetPaneMode(XStatusBar::kHeadlinePane, headline.mode | PANE_HSCROLL);
    m_bClearingBarHot = false;
}

// Call before InitTickerPanes, which reads the number of codes. Only the lists are filled here; no
// pane is touched.
void CMarqueeTickers::ReadSettings() {
    m_MarqueeCodes = TickerCodesFromList(platform::ProfileGetString("setup.ini", "MARQUEE", "Market", "", 1024));
    TopUpTickerCodes(m_MarqueeCodes);
    m_Headlines.SetCategories(NewsTypeLettersFromList(platform::ProfileGetString("setup.ini", "MARQUEE", "Newstype", "", 1024)));
}

// Codes added by the top-up are written along with the user's own, so they count as chosen at the
// next start.
void CMarqueeTickers::WriteSettings() const {
    platform::ProfileWriteString("setup.ini", "MARQUEE", "Market", JoinCommaTerminated(TickerCodeTexts(m_MarqueeCodes)));
    std::vector<std::string> letters;
    // Builds a text of one character from each letter, since the joining function takes strings.
    for (char letter : m_Headlines.NewsTypeLetters()) letters.emplace_back(1, letter);
    platform::ProfileWriteString("setup.ini", "MARQUEE", "Newstype", JoinCommaTerminated(letters));
}

void CMarqueeTickers::LinkMarquee() {
    // The callbacks hold this object's address, so the bar must not call them once the tickers are
    // gone.
    m_Marquee.SetLinks({[this] { return TickerCodeTexts(m_MarqueeCodes); },
                        [this](std::vector<tagALL_CODE_INFO*> codes) {
                            // The codes go in first, so the host finds the new list in
                            // MarqueeCodes() when it is told of the change.
                            SetMarqueeCodes(std::move(codes));
                            m_Host.TickerCodesChanged();
                        },
                        [this] { return m_Headlines.NewsTypeLetters(); },
                        [this](std::vector<char> letters) { m_Headlines.SetHeadlineCategories(std::move(letters)); }});
}

void CMarqueeTickers::SetMarqueeCodes(std::vector<tagALL_CODE_INFO*> codes) {
    // Raised before the list changes and lowered after the last width is set, so no pane is
    // refreshed from a half-finished layout.
    m_bMarqueeBusy = true;
    if (static_cast<int>(codes.size()) < kTickerPaneCount) TopUpTickerCodes(codes);
    m_MarqueeCodes = std::move(codes);
    SizeTickerPanes();
    // With pane 2 closed by SizeTickerPanes, the headlines get the bar less two tickers and panes
    // 4 to 6: 1280 - 300 - 320 = 660 for tickers of 160.
    if (m_Marquee.PaneCount() > XStatusBar::kHeadlinePane)
        m_Marquee.SetPaneWidth(XStatusBar::kHeadlinePane, m_Host.BarWidth() - PanesWidth(4, 6) - PanesWidth(0, 2));
    m_bMarqueeBusy = false;
}

LResult CMarqueeTickers::OnMarqueeRefresh(WParam wParam) {
    if (wParam == 0)
        RefreshMarquee();
    else if (wParam >= 1 && wParam <= 3)
        RefreshMarqueePane(static_cast<int>(wParam) - 1);
    return 1;
}

// Both ends are included, and panes the bar does not have add nothing, so a bar without panes
// gives 0.
int CMarqueeTickers::PanesWidth(int first, int last) const {
    int width = 0;
    for (int i = first; i <= last && i < m_Marquee.PaneCount(); ++i) width += m_Marquee.GetPaneWidth(i);
    return width;
}

void CMarqueeTickers::UpdateHeadlinePane(int screenWidth) {
    if (m_Marquee.PaneCount() <= XStatusBar::kHeadlinePane) return;
    const int width = HeadlinePaneWidth(screenWidth, PanesWidth(0, 2) + PanesWidth(4, 6));
    if (m_Marquee.GetPaneWidth(XStatusBar::kHeadlinePane) != width)
        m_Marquee.SetPaneWidth(XStatusBar::kHeadlinePane, width);
    m_Marquee.EnablePane(XStatusBar::kHeadlinePane, true);
}

void CMarqueeTickers::AddLatestLiveTitle() {
    const int live = RealTimeTitleStore().Count();
    if (live <= 0) return;
    // NOTE: a second notice of the same arrival (the feed's flag still up
    // when its next frame came) or the feed sending the title again does not
    // make it a second headline: the guard compares with the newest line.
    const std::vector<NEWS_TITLE> newest = RealTimeTitleStore().CopyTitles(live - 1, 1);
    // Compared before anything is added, because afterwards the arriving title would itself be the
    // newest line.
    if (!newest.empty() && m_Headlines.IsNewestLine(newest.front())) return;
    // The range leaves out its end: with 5 live titles, 4 to 5 adds just the title at index 4. The
    // pane is updated only if a title was really added.
    if (m_Headlines.AddTickerTitles(live - 1, live)) m_Headlines.ShowLatestNewsTitle();
}
