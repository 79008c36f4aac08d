// The quote tab of the community panel: the instrument's kind, the quote
// box's fields and the tick list.
#include <algorithm>
#include <cstring>

#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "feed/FeedResults.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/SeriesFilePaths.h"
#include "pages/TikListCtrl.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "webpanels/NewRightView.h"

using namespace platform::ui;

namespace {

// The most ticks that one quote update adds to the list.
constexpr int kRingRead = 100;


}  // namespace

// A key that is not in the file gives an empty type. The loop follows the size of
// m_strRightViewType, so a longer array would need more keys here.
void CNewRightView::ReadRightViewTypes() {
    const char* keys[] = {"Type1", "Type2", "Type3"};
    for (size_t i = 0; i < m_strRightViewType.size(); ++i)
        m_strRightViewType[i] = platform::ProfileGetString("TimeCodeType.ini", "RIGHTVIEW_TYPE", keys[i], "", 1024);
}

// A missing file counts as an empty text.
void CNewRightView::LoadNameShorterForm() {
    m_lstNameShorter = NameShorterLines(platform::ReadWholeFile("NameShorterForm.txt").value_or(""));
}

// Clears the values and gives each id a slot of its own; DrawValue and OnQuoteUpdate use one index
// for both lists.
void CNewRightView::SetQuoteFields(int kind) {
    m_Fields = QuoteFieldsOf(kind);
    m_arFieldText.assign(m_Fields.ids.size(), std::string());
}

// Follows m_nTickKind, so the kind has to be set first. The columns of the list itself change when
// LoadTickList inserts them again.
void CNewRightView::SetTickTitles() {
    m_lstTickTitle = TickTitlesOf(m_nTickKind);
    if (m_pTickList) m_pTickList->SetTitleSet(m_nTickKind);
}

// Takes the update when the first six characters of the block code, trimmed, equal the panel's
// trimmed code. It refreshes the field texts on either tab, repaints on the quote tab, and passes
// new prices on to the tick list once that is loaded.
LResult CNewRightView::OnQuoteUpdate(const std::string& blockCode, LParam kind) {
    const std::string_view code = TrimRight(std::string_view(blockCode).substr(0, 6));
    if (code.empty() || m_strCode.empty() || code != TrimRight(m_strCode)) return 0;
    if (!m_pDocument) {
        PromptMessage("donn't initial data");
        return 0;
    }
    tagALL_CODE_INFO* record = FindCodeInfo(m_strCode);
    if (!record || !record->m_pStock) return 0;
    for (size_t i = 0; i < m_Fields.ids.size(); ++i) {
        const int id = m_Fields.ids[i];
        m_arFieldText[i] = record->m_pStock->GetFieldText(id).value_or("");
        if (id == 21 || id == 32) m_arFieldText[i] += "%";
    }
    if (m_bQuoteTab && Exists()) {
        // The first update repaints the whole panel at once; later ones redraw the band from y 40
        // to the bottom of the quote box. A negative bottom means no band is known, so everything
        // is redrawn.
        const int bottom = QuoteBandBottomOf(m_nTickKind);
        if (m_bQuoteShown && bottom >= 0)
            InvalidateRect(Rect{0, 40, ClientRect().right, bottom}, true);
        else
            Invalidate(true);
        if (!m_bQuoteShown) UpdateWindow();
    }
    m_bQuoteShown = true;
    if (kind != kUpdateNewPrice || !m_bTicksLoaded) return 0;
    ReadNewTicks();
    return 0;
}

// Lists the trades that arrived since m_nTickCursor, leaving out those the loaded series already
// has.
void CNewRightView::ReadNewTicks() {
    tagALL_CODE_INFO* record = FindCodeInfo(m_szCode);
    if (!record) return;
    // Get may hand over as many ticks as the ring holds, so the buffer covers its capacity even
    // when that is above kRingRead.
    std::vector<TIK> ticks(static_cast<size_t>(std::max(kRingRead, record->m_TickRing.GetCapacity())));
    const int read = std::min(kRingRead, record->m_TickRing.Get(ticks.data(), &m_nTickCursor));
    const TikSeries& series = m_pTickData->m_aTik;
    // One time for the whole batch: the last loaded tick's.
    const std::string last = series.empty() ? std::string() : TickTimeText(series.back());
    // NOTE: a series fetched up to the moment ends with trades the ring still
    // holds; those of its last second are listed once, from the series.
    std::vector<std::pair<int32_t, int64_t>> loadedAtLast;  // price, volume
    for (auto it = series.rbegin(); it != series.rend() && TickTimeText(*it) == last; ++it)
        loadedAtLast.emplace_back(it->price, it->volume);
    for (int i = 0; i < read; ++i) {
        const TIK& tick = ticks[static_cast<size_t>(i)];
        const std::string time = TickTimeText(tick);
        // Times are compared as text, so TickTimeText has to sort in time order.
        if (time < last) continue;
        const auto loaded = std::find(loadedAtLast.begin(), loadedAtLast.end(), std::make_pair(tick.price, tick.volume));
        if (time == last && loaded != loadedAtLast.end()) {
            // Each loaded trade cancels one equal trade of the ring. With two loaded trades of
            // price 10 and volume 5 and three such in the ring at that second, the first two are
            // skipped and the third is listed.
            loadedAtLast.erase(loaded);
            continue;
        }
        AddTickRow(tick);
    }
}

// Fetches the series for the panel's code and rebuilds the columns and rows from it. When the
// series is empty the list stays as it is, but live ticks are accepted from then on.
void CNewRightView::LoadTickList() {
    tagALL_CODE_INFO* record = FindCodeInfo(m_szCode);
    if (!record || !record->m_pStock || !m_pTickList) return;
    m_pTickData->m_strCode = record->m_pStock->GetFieldText(1).value_or(m_szCode);
    m_pTickData->m_strMarket = record->m_pStock->GetFieldText(35).value_or("");
    // NOTE: a quote without its exchange text names the series by the
    // instrument's own market, as the tick page's list does.
    if (m_pTickData->m_strMarket.empty() && record->m_pDetail)
        m_pTickData->m_strMarket.assign(record->m_pDetail->market, strnlen(record->m_pDetail->market, 5));
    // Set before rows are added, because AddTickRow formats the cells with it; StartLiveReport
    // passes it on too.
    m_nDecimals = record->m_pStock->GetDecimals();
    m_pTickData->GetTikData();
    // NOTE: the ring cursor stays before the oldest record (-1), as the
    // trade-detail tick list keeps it: a full ring whose write index came
    // round to 0 would read as empty from 0. The ring is read from the load on.
    m_bTicksLoaded = true;
    const TikSeries& series = m_pTickData->m_aTik;
    const int n = static_cast<int>(series.size());
    if (n <= 0) return;
    m_pTickList->DeleteAllItems();
    // Redrawing is off while columns and rows are replaced, so the list does not flicker with each
    // row.
    m_pTickList->SetRedraw(false);
    if (m_bTickColumns)
        for (int i = 0; i < 50; ++i) m_pTickList->DeleteColumn(0);
    InsertTickColumns();
    m_bTickColumns = true;
    if (m_pTickList->GetColumnCount() > 0) SetTickColumnWidths(0);
    // Takes the last kLoadedTicks ticks, oldest first; AddTickRow inserts at the top, so the
    // newest ends up in row 0.
    for (int i = std::max(0, n - kLoadedTicks); i < n; ++i) AddTickRow(series[static_cast<size_t>(i)]);
    m_pTickList->SetRedraw(true);
}

// The width of 80 is provisional; SetTickColumnWidths sets the real ones.
void CNewRightView::InsertTickColumns() {
    const bool levels = m_nTickKind == 6 || m_nTickKind == 7;
    for (size_t i = 0; i < m_lstTickTitle.size(); ++i)
        m_pTickList->InsertColumn(static_cast<int>(i), m_lstTickTitle[i], 80, levels && i > 0);
}

void CNewRightView::SetTickColumnWidths(int width) {
    if (!m_pTickList) return;
    const bool levels = m_nTickKind == 6 || m_nTickKind == 7;
    // 0: the widths right after loading; else those of a resize for `width`.
    if (width == 0) {
        // These match the titles painted by DrawTickBand: 70, 85 and 85 end at x 70, 155 and 240,
        // while 120 and 120 end at 120 and 240.
        const int widths[] = {levels ? 70 : 120, levels ? 85 : 120, 85};
        for (int i = 0; i < std::min(m_pTickList->GetColumnCount(), levels ? 3 : 2); ++i)
            m_pTickList->SetColumnWidth(i, widths[i]);
        return;
    }
    if (levels) {
        // The third column takes what is left: a width of 260 gives 70, 85, 85 and 20, which add
        // up to 260 again.
        const int widths[] = {70, 85, width - 175, 20};
        for (int i = 0; i < std::min(m_pTickList->GetColumnCount(), 4); ++i) m_pTickList->SetColumnWidth(i, widths[i]);
    } else {
        const int widths[] = {120, width - 120};
        for (int i = 0; i < std::min(m_pTickList->GetColumnCount(), 2); ++i) m_pTickList->SetColumnWidth(i, widths[i]);
    }
}

// Puts the tick in row 0. A full list first drops its bottom row, the oldest, so the count stays
// within kMaxTickRows.
void CNewRightView::AddTickRow(const TIK& tick) {
    if (!m_pTickList) return;
    if (m_pTickList->GetItemCount() > kMaxTickRows - 1) m_pTickList->DeleteItem(m_pTickList->GetItemCount() - 1);
    // Column 0 is written again by the loop below when there are titles.
    m_pTickList->InsertItem(0, TickRowTime(tick));
    for (size_t column = 0; column < m_lstTickTitle.size(); ++column)
        m_pTickList->SetItemText(0, static_cast<int>(column), TickCell(m_lstTickTitle[column], tick, m_nDecimals));
}

// Places the list under the tick band, and above the tab bar in trade mode. There it does not show
// the list, since the trade tab may be in front.
void CNewRightView::PositionTickList(int width, int height) {
    if (m_nTickKind < 0 || !m_pTickList || width < 1 || height < 1) return;
    const int top = TickListTopOf(m_nTickKind);
    const int bottom = height - (m_bTradeMode ? kTabBarHeight : 0);
    // A panel too short for the list gives it height 0 instead of a negative one.
    m_pTickList->Move(Rect{0, top, width, std::max(top, bottom)});
    if (!m_bTradeMode) m_pTickList->Show(ShowCommand::Show);
    // The columns get 40 pixels less than the panel's width.
    if (m_pTickList->GetColumnCount() > 0) SetTickColumnWidths(width - 40);
}
