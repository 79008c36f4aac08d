/*
 * Turns stored news titles into flat strings and shows them as a scrolling list in which a click
 * opens the article. RefreshTitles fills the deque from the history store, and TakeDocumentEvent
 * later puts a live title at its head; both apply the category test and then the keyword test. The
 * strings are cut at fixed offsets by the filters, the trimming and the painter, so
 * CompactNewsEntry and its readers must agree on the layout. Rows are deque indexes counted from
 * the head, so a new head entry moves the selected row's number.
 */
#include "pages/NewsView4.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/ChartSettings.h"
#include "common/FieldText.h"
#include "feed/FeedDateTime.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "market/TextScramble.h"
#include "pages/PageViewMakers.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

constexpr size_t kIdLength = 17;
// The two category letters stand at 17 and 18, so the display text starts at 19.
constexpr size_t kLettersEnd = kIdLength + 2;
// Colours are 0x00BBGGRR: 0x33CCFF below is an orange and 0x0000FF is red.
constexpr ColorRef kEvenBand = 0x2D2D2D;
constexpr ColorRef kOddBand = 0x28160C;
constexpr ColorRef kRowText = 0x33CCFF;
constexpr ColorRef kSelectedText = 0x00FFFF;
constexpr ColorRef kSelectedMark = 0x0000FF;
constexpr int kTextLeft = 6;

struct Entity {
    std::string_view code;
    std::string_view text;
};
constexpr Entity kEntities[] = {{"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}, {"&quot;", "\""}};

// Makes one pass over the text for each entity, in table order. The search resumes behind the
// replacement, so a decoded "&" is not read again in its own pass: "&amp;amp;" becomes "&amp;".
std::string Unescaped(std::string text) {
    for (const Entity& entity : kEntities)
        for (size_t at = text.find(entity.code); at != std::string::npos; at = text.find(entity.code, at + entity.text.size()))
            text.replace(at, entity.code.size(), entity.text);
    return text;
}

// Reads exactly two characters and does not check that they are digits; "09" gives 9.
int TwoDigits(const char* text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// Whether any "/"-ended keyword occurs in the text; an empty one matches all.
bool HasKeyword(std::string_view keywords, std::string_view text) {
    size_t start = 0;
    // A keyword counts only once its "/" is found: "gold/oil/" tries both words, "gold/oil" tries
    // "gold" alone. A list without any "/" matches nothing.
    for (size_t slash = keywords.find('/'); slash != std::string_view::npos; slash = keywords.find('/', start)) {
        if (text.find(keywords.substr(start, slash - start)) != std::string_view::npos) return true;
        start = slash + 1;
    }
    return false;
}

// The fixed colour of the list's last entry in skins 0, 7 and 1; other
// skins draw it as any row.
ColorRef LastEntryColor(int skin) {
    if (skin == 0 || skin == 7) return 0x863500;
    if (skin == 1) return 0x7BCBFF;
    return kRowText;
}

}  // namespace

// The layout is id, category letter, class letter, stamp and title. The id and the letters go in
// before unescaping, so decoding can shorten only the display part and never moves the offsets.
std::string CompactNewsEntry(const NEWS_TITLE& title) {
    std::string id(title.id, sizeof title.id);
    // NOTE: a short id is padded, so every entry keeps its letters at 17 and 18.
    std::replace(id.begin(), id.end(), '\0', ' ');
    // The title is unscrambled in a local copy because the record is const and comes from a store.
    char text[sizeof title.title];
    std::memcpy(text, title.title, sizeof text);
    UnscrambleText(text, static_cast<int>(sizeof text));
    // NOTE: the whole title, as the ticker and the other news views show it:
    // the record holds no prefix to skip, and skipping eight bytes cut the
    // first four characters off every title.
    const std::string body(FixedFieldText(text, sizeof text));
    char stamp[32];
    // The stamp skips the four year digits: a time starting "202403150930" gives "03月15日 09:30 ".
    std::snprintf(stamp, sizeof stamp, "%02d月%02d日 %02d:%02d ", TwoDigits(title.time + 4), TwoDigits(title.time + 6),
                  TwoDigits(title.time + 8), TwoDigits(title.time + 10));
    return id + title.category + title.classKey + Unescaped(stamp + body);
}

// A template of kind 1 lets every category through, because its list is chosen by keyword search
// instead. Otherwise both the big category and its sub category must be selected; a null node
// shows nothing.
bool IsCompactNewsCategoryShown(const CTree* node, int templateIndex, char big, char sub) {
    if (!node) return false;
    if (templateIndex >= 0 && static_cast<size_t>(templateIndex) < node->m_NewsTemplate.size() &&
        node->m_NewsTemplate[static_cast<size_t>(templateIndex)].m_nKind == 1)
        return true;
    for (const tagBigNewsCategory& category : node->m_BigNewsCategory) {
        // The loop goes on after a big category without a match, so a second one with the same
        // letter still gets its chance.
        if (category.m_cId != big || category.m_nSelected == 0) continue;
        const auto found = std::find_if(category.m_aSub.begin(), category.m_aSub.end(),
                                        [sub](const tagNewsCategory& each) { return each.m_cId == sub; });
        if (found != category.m_aSub.end() && found->m_nSelected != 0) return true;
    }
    return false;
}

// Relies on newest-first order: it pops from the tail and stops at the first entry inside the
// window. An empty list, or a head shorter than an id, is left alone.
void TrimToTimeWindow(std::deque<std::string>& entries) {
    if (entries.empty() || entries.front().size() < kIdLength) return;
    const std::string& head = entries.front();
    WallFields date{};
    date.year = std::atoi(head.substr(0, 4).c_str());
    date.month = std::atoi(head.substr(4, 2).c_str());
    date.day = std::atoi(head.substr(6, 2).c_str());
    const WallFields earlier = AddDays(date, -CNewsView4::kNewsDaySpan);
    char limit[16];
    std::snprintf(limit, sizeof limit, "%04d%02d%02d", earlier.year % 10000, earlier.month % 100, earlier.day % 100);
    // Only the date part moves back; the other nine characters of the head's id are kept, so the
    // window ends at the same point of the day. A head dated 20240305 gives a bound starting
    // 20240227. Ids compare as text, and one equal to the bound stays.
    const std::string bound = std::string(limit) + head.substr(8, kIdLength - 8);
    while (!entries.empty() && entries.back().compare(0, kIdLength, bound) < 0) entries.pop_back();
}

std::string_view CNewsView4::DisplayText(std::string_view entry) {
    return entry.size() > kLettersEnd ? entry.substr(kLettersEnd) : std::string_view{};
}

// The pointer leads into the node's own vector, so it must not be held across a change of the
// templates. Null means no node or an index outside the vector.
const tag_news_template* CNewsView4::CurrentTemplate() const {
    const CTree* node = Node();
    if (!node || m_nTemplate < 0 || static_cast<size_t>(m_nTemplate) >= node->m_NewsTemplate.size()) return nullptr;
    return &node->m_NewsTemplate[static_cast<size_t>(m_nTemplate)];
}

bool CNewsView4::PassesKeywords(const std::string& entry) const {
    const tag_news_template* current = CurrentTemplate();
    if (!current || current->m_nKind != 2 || current->m_strText.empty()) return true;
    // The search starts at the category letters, so a keyword can match them as well as the stamp
    // and title. The entry must be at least 17 characters long, or substr throws.
    return HasKeyword(current->m_strText, std::string_view(entry).substr(kIdLength));
}

// The check compares the 17 id characters with the head only; an equal id deeper in the list is
// not noticed. History loading passes false and adds every entry it is given.
void CNewsView4::AddEntry(const std::string& entry, bool checkHead) {
    if (checkHead && !m_Entries.empty() && m_Entries.front().compare(0, kIdLength, entry, 0, kIdLength) == 0) return;
    m_Entries.push_front(entry);
}

int CNewsView4::BuildTitleList(int from, int to) {
    if (m_nTemplate < 0 || !Node() || to <= from) return 0;
    int passed = 0;
    for (const NEWS_TITLE& title : RealTimeTitleStore().CopyTitles(from, to - from)) {
        if (!IsCompactNewsCategoryShown(Node(), m_nTemplate, title.category, title.classKey)) continue;
        // Counted before the keyword test, so the result can exceed the number of rows added.
        ++passed;
        const std::string entry = CompactNewsEntry(title);
        if (PassesKeywords(entry)) AddEntry(entry, true);
    }
    // For kind 1 the search clears the list and refills it from the whole history store, so the
    // rows added by the loop above are replaced.
    if (const tag_news_template* current = CurrentTemplate(); current && current->m_nKind == 1)
        SearchTitles(current->m_strText);
    return passed;
}

void CNewsView4::TakeDocumentEvent(DocumentEvent event, int live) {
    if (event != DocumentEvent::LiveTitlesArrived) return;
    // NOTE: the mark follows the rows put at its head, not the titles of
    // its categories: a repeated notice of the head title adds no row.
    const size_t rows = m_Entries.size();
    // `live` is the number of live titles, so the half-open range holds just the last one: 41
    // reads index 40.
    BuildTitleList(live - 1, live);
    // Keeps the mark on the same article: with row 3 selected, one new head row makes it row 4.
    if (m_Entries.size() > rows) ShiftSelection(static_cast<int>(m_Entries.size() - rows));
    if (IsVisible()) Invalidate(false);
}

void CNewsView4::BuildHistoryList(int from, int to) {
    if (m_nTemplate < 0 || !Node() || to <= from) return;
    for (const NEWS_TITLE& title : HistoryTitleStore().CopyTitles(from, to - from)) {
        if (!IsCompactNewsCategoryShown(Node(), m_nTemplate, title.category, title.classKey)) continue;
        const std::string entry = CompactNewsEntry(title);
        if (PassesKeywords(entry)) AddEntry(entry, false);
    }
    if (const tag_news_template* current = CurrentTemplate(); current && current->m_nKind == 1)
        SearchTitles(current->m_strText);
    // Trimming comes last because the bound is taken from the final head entry.
    TrimToTimeWindow(m_Entries);
}

// Searches the entire history store, whatever range the caller was building. Keywords are matched
// against the display text, without id and letters; an empty keyword list leaves the list empty.
void CNewsView4::SearchTitles(std::string_view keywords) {
    m_Entries.clear();
    const CNewsTitleStore& store = HistoryTitleStore();
    for (const NEWS_TITLE& title : store.CopyTitles(0, store.TitleCount())) {
        if (!IsCompactNewsCategoryShown(Node(), m_nTemplate, title.category, title.classKey)) continue;
        const std::string entry = CompactNewsEntry(title);
        if (HasKeyword(keywords, DisplayText(entry))) m_Entries.push_front(entry);
    }
}

void CNewsView4::RefreshTitles() {
    m_Entries.clear();
    // The scroll offset is reset because it indexed the old entries; the selected row number is
    // kept.
    m_nFirstRow = 0;
    BuildHistoryList(0, HistoryTitleStore().TitleCount());
    if (Exists()) Invalidate(false);
}

// A negative row means that nothing is selected and must stay negative.
void CNewsView4::ShiftSelection(int rows) {
    if (m_nSelRow >= 0) m_nSelRow += rows;
}

// Counts whole rows only: a height of 400 from origin 0 gives 400 / 31 = 12. An area smaller than
// the origin gives 0.
int CNewsView4::VisibleRows() const { return std::max(0, ClientRect().Height() - ListOrigin().y) / kRowHeight; }

int CNewsView4::OnCreate() {
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    m_wndVertBar.CreateBar(this, this, true, kVertBarId);
    // A bitmap that did not load is passed as null; otherwise the pointer leads into m_BarSkin,
    // which lives as long as this view.
    m_wndVertBar.SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    return 0;
}

void CNewsView4::OnSize(uint32_t, int width, int height) {
    if (!m_wndVertBar.Exists()) return;
    m_wndVertBar.Move(Rect{width - 10, kBarTop, width, height});
    m_wndVertBar.Show(height > 10 ? ShowCommand::Show : ShowCommand::Hide);
    // The height decides how many rows fit, so range and thumb are worked out again after each
    // resize.
    UpdateVertBar(RowPosition());
}

int CNewsView4::RowPosition() const {
    const int count = static_cast<int>(m_Entries.size());
    if (count <= VisibleRows() || m_nFirstRow == 0) return 0;
    // Measures the end of the shown rows, not their start: 50 entries, 12 visible and first row 13
    // give 25 * 100 / 50 = 50.
    return std::min(100, (m_nFirstRow + VisibleRows()) * 100 / count);
}

void CNewsView4::UpdateVertBar(int position) {
    if (!m_wndVertBar.Exists()) return;
    // By the Win32 rule the last thumb position is maximum - page + 1: 109 with page 10 allows 0
    // to 100, and 9 allows only 0.
    const int maximum = static_cast<int>(m_Entries.size()) > VisibleRows() ? 109 : 9;
    const CMyScrollBar1::ScrollInfo& shown = m_wndVertBar.GetScrollInfo();
    // OnPaint comes here on every paint, so unchanged settings are not sent again.
    if (shown.minimum == 0 && shown.maximum == maximum && shown.page == 10 && shown.position == position) return;
    m_wndVertBar.SetScrollInfo(0, maximum, 10, position);
}

void CNewsView4::OnVScroll(int code, int position) {
    const int count = static_cast<int>(m_Entries.size());
    const int visible = VisibleRows();
    // All the entries fit: nothing scrolls.
    if (count == 0 || count <= visible) return;
    const int page = ClientRect().Height() / kRowHeight;
    int first = m_nFirstRow;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = count; break;
    case SB_THUMBTRACK:
    // The thumb position is a percentage: 50 of 50 entries gives first row 25.
    case SB_THUMBPOSITION: first = position * count / 100; break;
    default: return;
    }
    // The painter draws one row beyond the visible count, so 50 entries with 12 visible stop at
    // first row 37 and still show row 49.
    first = std::clamp(first, 0, std::max(0, count - visible - 1));
    if (first != m_nFirstRow) {
        m_nFirstRow = first;
        Invalidate(false);
    }
    // The thumb stays where it was dragged to.
    UpdateVertBar(code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? position : RowPosition());
}

LResult CNewsView4::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_VSCROLL) {
        // WM_VSCROLL carries the scroll code in the low word and the thumb position in the high
        // word.
        OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return CBlankView::OnMessage(number, wParam, lParam);
}

bool CNewsView4::OnMouseWheel(uint32_t, int delta, Point) {
    // Only the sign of the delta is used: each wheel event moves one row.
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void CNewsView4::OnLButtonDown(uint32_t, Point point) {
    ActivatePane();
    int row = (point.y + m_nFirstRow * kRowHeight) / kRowHeight;
    // A click below the last entry falls back to the selected row and so opens that article again;
    // with no selection the next test ends it.
    if (row >= static_cast<int>(m_Entries.size())) row = m_nSelRow;
    if (!ClientRect().Contains(point) || row < 0 || row >= static_cast<int>(m_Entries.size())) return;
    // Every click opens its article, the selected row's again too.
    m_nSelRow = row;
    Invalidate(false);
    // The maker may be unset. It receives the whole entry, including the id and letters that the
    // list hides.
    if (const auto& open = PageViewMakers::Get().openNewsArticle) open(m_Entries[static_cast<size_t>(row)]);
}

void CNewsView4::OnPaint(DeviceContext& dc) {
    // Every paint fits the bar's range to the entries; its thumb stays.
    UpdateVertBar(m_wndVertBar.GetScrollInfo().position);
    PaintRows(dc, ClientRect());
    DrawActiveFrame(dc);
}

void CNewsView4::PaintRows(DeviceContext& dc, const Rect& area) const {
    dc.FillSolidRect(area, BackgroundColor());
    const int visible = VisibleRows();
    // Runs one band past the whole rows to cover a partial row at the bottom. Bands belong to
    // screen positions, so text changes band when the list scrolls by one.
    for (int band = 0; band <= visible; ++band)
        dc.FillSolidRect(Rect{area.left, area.top + band * kRowHeight, area.right, area.top + (band + 1) * kRowHeight},
                         band % 2 == 0 ? kEvenBand : kOddBand);
    Font font;
    font.height = 12;
    font.face = "宋体";
    DrawStateSaver saved(dc);
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    // Must follow SelectFont, as it measures the list's own font: a 12-pixel text height gives (31
    // - 12) / 2 = 9.
    const int offset = (kRowHeight - dc.GetTextExtent("A").height) / 2;
    const int count = static_cast<int>(m_Entries.size());
    for (int row = m_nFirstRow; row < count && row - m_nFirstRow <= visible; ++row) {
        const std::string_view text = DisplayText(m_Entries[static_cast<size_t>(row)]);
        const int y = area.top + (row - m_nFirstRow) * kRowHeight + offset;
        const bool selected = row == m_nSelRow;
        // Selection wins over the last-entry colour, which goes to the end of the deque and not to
        // the last row on screen.
        dc.SetTextColor(selected ? kSelectedText : row == count - 1 ? LastEntryColor(g_nSkinType) : kRowText);
        dc.TextOut(area.left + kTextLeft, y, text);
        if (!selected) continue;
        dc.SetTextColor(kSelectedMark);
        dc.TextOut(area.left + kTextLeft + dc.GetTextExtent(text).width + dc.GetTextExtent("A").width, y, "√");
    }
}
