/*
 * Fills and sizes the ticker panes of m_wndMarquee from m_MarqueeCodes and gives the headline pane
 * the width left over. InitTickerPanes sets widths, modes, colours and fonts, measuring a sample
 * text; RefreshMarquee then writes the quotes through RefreshMarqueePane, which fits each pane to
 * its own text. Codes past kTickerPaneCount are not shown. ClearBarHot puts back the headline's
 * scrolling, and ChangeToolIcon swaps the tool bars' images by skin number.
 */
#include <cstdlib>

#include "app/MainFrame.h"
#include "app/SkinImages.h"
#include "app/TickerCodes.h"
#include "market/AllCodeInfo.h"
#include "market/Stock.h"

using namespace platform::ui;

namespace {

const char kTickerSample[] = "黄豆连续: 111.22/66 +111.22";
constexpr ColorRef kRisingColor = 0x1F1FF5;
constexpr ColorRef kFallingColor = 0x4AF35A;
constexpr ColorRef kBlankColor = 0x7BBEFF;
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr int kNameField = 2;
constexpr int kLatestPriceField = 7;
constexpr int kChangeField = 20;

// Gives an empty string for a null entry, an entry without a stock or a field without text, so
// callers can join the result unchecked.
std::string Cell(const tagALL_CODE_INFO* info, int field) {
    if (!info || !info->m_pStock) return {};
    return info->m_pStock->GetFieldText(field).value_or("");
}

}  // namespace

int CMainFrame::TickerWidth() const { return m_wndMarquee.GetTextWidth(kTickerSample); }

void CMainFrame::InitTickerPanes() {
    const int count = static_cast<int>(m_MarqueeCodes.size());
    const int tickerWidth = TickerWidth();
    const int others = PanesWidth(4, 6);
    int tickers = 0;
    if (count > 0) {
        tickers = 3 * tickerWidth;
        for (int i = 0; i < kTickerPaneCount; ++i) m_wndMarquee.SetPaneWidth(i, tickerWidth);
    }
    for (int i = count; i < kTickerPaneCount; ++i) m_wndMarquee.SetPaneWidth(i, 0);
    // With a client width of 1200, a sample width of 150 and 300 for the other panes, the headline
    // gets 1200 - 450 - 300 = 450; with no codes it gets 900.
    m_wndMarquee.SetPaneWidth(XStatusBar::kHeadlinePane, ClientRect().Width() - tickers - others);
    for (int i = 0; i <= XStatusBar::kHeadlinePane; ++i) m_wndMarquee.SetPaneMode(i, PANE_TEXT);
    m_wndMarquee.SetPaneMode(XStatusBar::kConnectionPane, PANE_BITMAP);
    // Has to follow the loop above, which would otherwise set the headline back to plain text.
    m_wndMarquee.SetPaneMode(XStatusBar::kHeadlinePane, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    for (int i = 0; i <= XStatusBar::kHeadlinePane; ++i) m_wndMarquee.SetPaneTexts(i, " ", "");
    for (int i = 0; i < m_wndMarquee.PaneCount(); ++i) {
        m_wndMarquee.SetPaneBackColors(i, kBlack, kBlack);
        m_wndMarquee.SetPaneTextColors(i, kWhite, kWhite);
    }
    const int timeHeight = m_wndMarquee.PaneInfo(m_nTimePane).font.height;
    for (int i = 0; i <= XStatusBar::kHeadlinePane; ++i) {
        m_wndMarquee.SetPaneFont(i, "宋体", 80);
        m_wndMarquee.SetPaneFontHeight(i, timeHeight);
    }
}

void CMainFrame::SizeTickerPanes() {
    if (!m_MarqueeCodes.empty()) {
        const int tickerWidth = TickerWidth();
        m_wndMarquee.SetPaneWidth(0, tickerWidth);
        m_wndMarquee.SetPaneWidth(1, tickerWidth);
        m_wndMarquee.SetPaneStyle(2, 0);
        m_wndMarquee.SetPaneWidth(2, 0);
    }
    const int index = m_wndTog.CommandToIndex(0);
    if (index >= 0) m_wndTog.SetPaneWidth(index, ClientRect().Width() - 10);
}

void CMainFrame::RefreshMarquee() {
    const int count = std::min<int>(static_cast<int>(m_MarqueeCodes.size()), kTickerPaneCount);
    for (int i = 0; i < count; ++i) RefreshMarqueePane(i);
    // Panes without a code are blanked here even while m_bMarqueeBusy holds back the others.
    for (int i = count; i < kTickerPaneCount; ++i) {
        m_wndMarquee.SetPaneTextColors(i, kBlankColor, kBlankColor);
        m_wndMarquee.SetPaneTexts(i, " ", "");
    }
}

int CMainFrame::RefreshMarqueePane(int index) {
    if (m_bMarqueeBusy || index < 0 || index >= kTickerPaneCount) return 0;
    if (index >= static_cast<int>(m_MarqueeCodes.size())) return 0;
    const tagALL_CODE_INFO* info = m_MarqueeCodes[index];
    std::string change = Cell(info, kChangeField);
    const double value = std::atof(change.c_str());
    // A value above 0 means the text is not empty, so change[0] exists. "1.25" becomes "+1.25",
    // "-0.30" stays as it is, and an empty text reads as 0 and takes the blank colour.
    if (value > 0 && change[0] != '+') change = "+" + change;
    const std::string text = Cell(info, kNameField) + ": " + Cell(info, kLatestPriceField) + " " + change;
    const ColorRef color = value > 0 ? kRisingColor : value < 0 ? kFallingColor : kBlankColor;
    m_wndMarquee.SetPaneTexts(index, text, text);
    m_wndMarquee.SetPaneTextColors(index, color, color);
    const int width = m_wndMarquee.GetTextWidth(text);
    if (m_wndMarquee.GetPaneWidth(index) != width) m_wndMarquee.SetPaneWidth(index, width);
    return 1;
}

void CMainFrame::ClearBarHot() {
    // A nested call, made while the mode is being set, returns at once.
    if (m_bClearingBarHot) return;
    m_bClearingBarHot = true;
    XPaneInfo& headline = m_wndMarquee.PaneInfo(XStatusBar::kHeadlinePane);
    if (!(headline.mode & PANE_HSCROLL)) m_wndMarquee.SetPaneMode(XStatusBar::kHeadlinePane, headline.mode | PANE_HSCROLL);
    m_bClearingBarHot = false;
}

void CMainFrame::ChangeToolIcon(int skinType) {
    // A number above 8 leaves the images as they are; a negative one means set 0.
    if (skinType > 8) return;
    const std::optional<BarImageSet> skin = SkinBarImages(skinType < 0 ? 0 : skinType);
    // The fallback is evaluated even when the skin was found, so set 0 has to exist on every call.
    const BarImageSet images = skin.value_or(*SkinBarImages(0));
    const BarImageSet fixed = FixedBarImages();
    m_wndSystemBar.SetNormalImages(images.systemBar, false);
    m_wndDrawBar.SetNormalImages(images.drawBar);
    m_wndFunctionBar.SetNormalImages(images.functionBar);
    m_wndAnalysisBar.SetNormalImages(images.analysisBar);
    m_wndTimeCycleBar.SetNormalImages(images.timeCycleBar);
    m_wndSystemBar.SetHotImages(fixed.systemBar);
    m_wndDrawBar.SetHotImages(fixed.drawBar);
    m_wndFunctionBar.SetHotImages(fixed.functionBar);
    m_wndAnalysisBar.SetHotImages(fixed.analysisBar);
    m_wndTimeCycleBar.SetHotImages(fixed.timeCycleBar);
    Invalidate(true);
}
