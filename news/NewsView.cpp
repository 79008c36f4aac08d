/*
 * Runs a news pane that shows a striped title list under tabs, one article in its place, or pages
 * turned by a timer. Titles from a history store and a real-time store pass the current tab's
 * tests and are pushed to the front of one deque as ready-made text entries, newest first.
 * Scrolling, hovering, painting and printing index that deque, while the chosen entry is kept as a
 * copy. Article files are read from disk or requested from a fetcher, whose callback lays them out
 * later. Tabs, heights and the horizontal bar switch belong to the page node, so edits go there
 * first.
 */
#include "news/NewsView.h"

#include <algorithm>
#include <cstdlib>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ShortcutAction.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "news/CSetNewsTitleColor.h"
#include "news/DlgQXNewsSearch.h"
#include "news/DlgSetNewsTab.h"
#include "news/NewsArticleDownload.h"
#include "news/NewsCategoryTable.h"
#include "news/NewsTitleRules.h"
#include "news/NewsWebShow.h"
#include "pages/ChildFrame.h"
#include "pages/NewsView4.h"
#include "pages/PageViews.h"
#include "lists/GridGeometry.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Menu.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kTextLeft = 6;
constexpr int kArticleLeft = 10;
constexpr int kActiveBarHeight = 2;
constexpr ColorRef kLightShadow = 0xE0E1D5;
constexpr ColorRef kLightLeadIn = 0x602300;
constexpr ColorRef kDarkShadow = 0x181C29;
constexpr ColorRef kDarkLeadIn = 0x9CDFFF;
constexpr ColorRef kDarkTitle = 0xBDBABD;

// Skins outside the light and dark pairs draw no lead-in shadow and take m_crTitle2 as the
// fallback title colour.
bool IsLightSkin(int skin) { return skin == 0 || skin == 7; }
bool IsDarkSkin(int skin) { return skin == 1 || skin == 8; }

// The two alternating row colours: row A for odd rows, row B for even ones.
std::pair<ColorRef, ColorRef> RowColors(int skin, ColorRef back) {
    if (skin == 7) return {Rgb(255, 255, 255), 0xE3E7E5};
    if (skin == 1) return {Rgb(0, 0, 0), 0x181C18};
    // Other skins keep the page background for row A and derive row B from it; a black background
    // gets a fixed stripe instead.
    return {back, back == 0 ? 0x181C18 : InverseColor(InverseColor(back) ^ 0x080808)};
}

ColorRef HoverColor(int skin) { return skin == 7 || skin == 0 ? 0xF0D8C0 : 0x403828; }

ColorRef TimeColor(int skin, ColorRef schemeTime) {
    if (IsLightSkin(skin)) return 0x863500;
    if (skin == 1) return 0x7BCBFF;
    return schemeTime;
}

// The colour the category table gives titles of these letters.
ColorRef CategoryColor(char big, char sub, ColorRef fallback) {
    // The big letter indexes the table from 'A', so anything outside its rows gets the fallback.
    // Within a row the first entry whose second letter matches decides, and an entry marked
    // useDefault also gives the fallback.
    const int index = big - 'A';
    if (index < 0 || index >= kNewsBigTypes) return fallback;
    const NEWS_BIG_TYPE& type = NewsCategoryTable()[static_cast<size_t>(index)];
    for (int i = 0; i < std::min(type.count, kNewsSubTypes); ++i) {
        const NEWS_TYPE_COLOR& entry = type.entries[i];
        if (entry.code[1] == sub) return entry.useDefault != 0 ? fallback : static_cast<ColorRef>(entry.color);
    }
    return fallback;
}

// Cuts at a character boundary at or before `at`, so a double-byte
// character is never split between the lead-in and the rest of a title.
size_t CharacterBoundary(std::string_view text, size_t at) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t next = i + (static_cast<unsigned char>(text[i]) > 128 ? 2 : 1);
        // With at = 19, a pair starting at 18 would end at 20, so 18 is returned. A text shorter
        // than `at` gives its own end, or one past it when a lone lead byte stands last; callers
        // must therefore compare the result with the size.
        if (next > at) break;
        i = next;
    }
    return i;
}

std::string Printable(std::string_view line) {
    std::string text(line);
    // Removes the line-end marks that WrapNewsText leaves at the end of its lines, which would
    // otherwise be drawn. Second bytes of double-byte characters are above this range and stay.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32; });
    return text;
}

// Font heights are negative, so the sign is turned: -26 gives 36 pixels and -18 gives 25, the
// fraction being dropped.
int RowHeightOf(int fontHeight) { return static_cast<int>(1.4 * -fontHeight); }

}  // namespace

CNewsView::CNewsView() : m_pFetcher(std::make_unique<CArticleFetcher>()) {
    m_fontTitle.face = "宋体";
    m_fontTitle.height = -26;
    m_fontText.face = "宋体";
    m_fontText.height = -18;
}

CNewsView::~CNewsView() = default;

int CNewsView::OnCreate() {
    UpdateColors();
    m_Tab.SetOwner(this);
    m_Tab.Create(this, Rect{0, 0, 1, 1}, WS_CHILD | WS_VISIBLE, CNew_Tab::kControlId);
    // Both bars are given the one bitmap held in m_BarSkin, or null when it did not load.
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    m_wndVertBar.CreateBar(this, this, true, kVertBarId);
    m_wndVertBar.SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    m_wndHorzBar.CreateBar(this, this, false, kHorzBarId);
    m_wndHorzBar.SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    return 0;
}

void CNewsView::OnSize(uint32_t, int, int) { LayoutStrip(); }

void CNewsView::LayoutStrip() {
    // A size message can come before OnCreate has made the children; there is nothing to place
    // then.
    if (!m_Tab.Exists()) return;
    const bool shown = m_bArticleMode == 0 && m_bShowTabs == 1;
    m_Tab.Move(Rect{0, 0, ClientRect().right, m_Tab.BandHeightFor(ClientRect().Width())});
    m_Tab.Show(shown ? ShowCommand::Show : ShowCommand::Hide);
    if (!m_wndVertBar.Exists()) return;
    const Rect client = ClientRect();
    // An article takes the whole pane, so tabs and bars are hidden in article mode. A pane 10
    // pixels high or less gets no vertical bar.
    const bool barShown = m_bArticleMode == 0 && client.Height() > 10;
    const bool across = HorzBarShown();
    const int bottom = across ? client.bottom - m_wndHorzBar.CellSize() : client.bottom;
    m_wndVertBar.Move(Rect{client.right - m_wndVertBar.CellSize(), ListTop(), client.right, bottom});
    m_wndVertBar.Show(barShown ? ShowCommand::Show : ShowCommand::Hide);
    m_wndHorzBar.Move(Rect{client.left, bottom, client.right, client.bottom});
    m_wndHorzBar.Show(across ? ShowCommand::Show : ShowCommand::Hide);
    // The ranges are set last: ListWidth asks whether the vertical bar is visible and ListHeight
    // whether the horizontal one is shown, so both must have their new state by now.
    UpdateVertBar();
    UpdateHorzBar();
}

bool CNewsView::HorzBarShown() const {
    return m_bShowHScroll != 0 && m_bArticleMode == 0 && ClientRect().Width() > 10;
}

void CNewsView::ToggleHorzBar() {
    m_bShowHScroll = m_bShowHScroll == 0 ? 1 : 0;
    // The switch is stored on the page node as well, because ReloadTitles reads it back from
    // there.
    if (CTree* node = Node()) node->m_bShowHScroll = static_cast<uint8_t>(m_bShowHScroll);
    // Without the bar the user could not scroll back, so the list returns to its left edge.
    if (m_bShowHScroll == 0) m_nScrollX = 0;
    LayoutStrip();
    Invalidate(true);
}

void CNewsView::UpdateHorzBar() {
    if (!m_wndHorzBar.Exists()) return;
    // NOTE: positions are percentages of the width the list lacks.
    if (ListWidth() >= m_nContentWidth) {
        m_nScrollX = 0;
        m_wndHorzBar.SetScrollInfo(0, 9, 10, 0);
        return;
    }
    const int position = std::clamp(m_wndHorzBar.GetScrollInfo().position, 0, 100);
    // A range of 0 to 109 with a page of 10 makes 109 - 10 + 1 = 100 the last position, so
    // positions read directly as percent.
    m_wndHorzBar.SetScrollInfo(0, 109, 10, position);
}

void CNewsView::LineLeft() { OnHScroll(SB_LINELEFT, 0); }

void CNewsView::LineRight() { OnHScroll(SB_LINERIGHT, 0); }

void CNewsView::OnHScroll(int code, int position) {
    if (!m_wndHorzBar.Exists() || m_bArticleMode != 0) return;
    const CMyScrollBar1::ScrollInfo& info = m_wndHorzBar.GetScrollInfo();
    int at = info.position;
    switch (code) {
    case SB_LINERIGHT:
    // Line and page steps are the same size here, one bar page, which is 10 percent of the hidden
    // width.
    case SB_PAGERIGHT: at += info.page; break;
    case SB_LINELEFT:
    case SB_PAGELEFT: at -= info.page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = position; break;
    default: return;
    }
    at = std::clamp(at, info.minimum, std::max(info.minimum, info.maximum - info.page + 1));
    m_wndHorzBar.SetScrollPos(at);
    const int lacking = std::max(0, m_nContentWidth - ListWidth());
    // The offset is negative or zero and is added to the text's left edge. With content 900 wide
    // and a list of 600, position 50 gives -(300 * 50 / 100) = -150.
    m_nScrollX = -(lacking * at / 100);
    Invalidate(false);
}

int CNewsView::ListTop() const {
    // The list starts at the top edge when the tabs are hidden. The band's height depends on the
    // pane's width, so it is asked for again on each call.
    return m_bArticleMode == 0 && m_bShowTabs == 1 ? m_Tab.BandHeightFor(ClientRect().Width()) : 0;
}

int CNewsView::ListHeight() const {
    const int bar = HorzBarShown() && m_wndHorzBar.Exists() ? m_wndHorzBar.CellSize() : 0;
    // Never negative, so a pane smaller than its tabs and bar counts as having no visible rows.
    return std::max(0, ClientRect().Height() - ListTop() - bar);
}

int CNewsView::ListWidth() const {
    const int bar = m_wndVertBar.Exists() && m_wndVertBar.IsVisible() ? m_wndVertBar.CellSize() : 0;
    return std::max(0, ClientRect().Width() - bar);
}

void CNewsView::UpdateVertBar() {
    if (!m_wndVertBar.Exists()) return;
    const int count = static_cast<int>(m_listTitles.size());
    const int visible = ListHeight() / m_nRowHeight;
    // NOTE: positions are percentages; a list that fits has nothing to scroll.
    if (visible >= count || count == 0) {
        m_wndVertBar.SetScrollInfo(0, 9, 10, 0);
        return;
    }
    // The position tells how far down the last full row is: with 200 titles, 20 visible and top
    // row 80 it is 100 * 100 / 200 = 50. Row 0 is set apart, so that an unscrolled list puts the
    // bar at its start.
    const int position = m_nTopRow == 0 ? 0 : std::min(100, (m_nTopRow + visible) * 100 / count);
    m_wndVertBar.SetScrollInfo(0, 109, 10, position);
}

void CNewsView::OnVScroll(int code, int position) {
    switch (code) {
    case SB_LINEUP: ScrollVertically(ScrollStep::LineUp); break;
    case SB_LINEDOWN: ScrollVertically(ScrollStep::LineDown); break;
    case SB_PAGEUP: ScrollVertically(ScrollStep::PageUp); break;
    case SB_PAGEDOWN: ScrollVertically(ScrollStep::PageDown); break;
    case SB_TOP: ScrollVertically(ScrollStep::Top); break;
    case SB_BOTTOM: ScrollVertically(ScrollStep::Bottom); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        const int count = static_cast<int>(m_listTitles.size());
        const int visible = ListHeight() / m_nRowHeight;
        if (m_bArticleMode != 0 || count == 0 || visible >= count) return;
        // The dragged percentage is taken as the top row: 50 of 200 titles gives row 100, and 100
        // is clamped from 200 to 179. PaintList draws one row more than fits, so top row 179 with
        // 20 visible still reaches entry 199.
        const int top = std::clamp(position * count / 100, 0, std::max(0, count - visible - 1));
        if (top == m_nTopRow) return;
        m_nTopRow = top;
        Invalidate(false);
        break;
    }
    default: return;
    }
}

LResult CNewsView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_VSCROLL) {
        // The low word carries the scroll code and the next 16 bits the position, for the vertical
        // and the horizontal bar alike.
        OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    if (number == WM_HSCROLL) {
        OnHScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return CBlankView::OnMessage(number, wParam, lParam);
}

bool CNewsView::IsOnShownPage() const {
    const ChartServices& services = TheChartServices();
    return Node() && services.pageHost && services.pageHost->IsOnShownPage(*Node());
}

const tag_news_template* CNewsView::CurrentTemplate() const {
    const CTree* node = Node();
    // The bounds test matters because m_nCurTab can be left pointing past the templates after a
    // tab is deleted. The pointer returned goes into the node's vector, so it must not be used
    // after templates are added, removed or replaced.
    if (!node || m_nCurTab < 0 || static_cast<size_t>(m_nCurTab) >= node->m_NewsTemplate.size()) return nullptr;
    return &node->m_NewsTemplate[static_cast<size_t>(m_nCurTab)];
}

bool CNewsView::PassesTab(char big, char sub) const {
    // The same test as the compact lists': a keyword tab passes every title.
    return IsCompactNewsCategoryShown(Node(), m_nCurTab, big, sub);
}

bool CNewsView::PassesKeywords(const std::string& entry) const {
    const tag_news_template* current = CurrentTemplate();
    // Filters by keyword in kind 2 tabs alone, and an empty keyword text lets everything through.
    // Kind 1 tabs are handled by BuildKeywordList.
    if (!current || current->m_nKind != 2 || current->m_strText.empty()) return true;
    // The tested text begins right after the id, so the category letters and the time can match a
    // keyword too.
    return HasNewsKeyword(current->m_strText, std::string_view(entry).substr(kNewsIdLength));
}

void CNewsView::NoteLongest(const std::string& entry) {
    const std::string_view text = NewsDisplayText(entry);
    // Called before the keyword test, so the width covers titles the tab leaves out as well. The
    // text grows and is not shortened here when the list is rebuilt; length is counted in bytes.
    if (text.size() > m_strLongest.size()) m_strLongest = std::string(text);
}

// Takes the history titles at store positions from `from` up to but not including `to`. They are
// pushed to the front in store order, so callers load history first and live titles after it to
// keep the newest on top.
void CNewsView::LoadHistoryTitles(int from, int to) {
    if (m_nCurTab < 0 || to <= from) return;
    for (const NEWS_TITLE& title : HistoryTitleStore().CopyTitles(from, to - from)) {
        if (!PassesTab(title.category, title.classKey)) continue;
        const std::string entry = NewsEntryText(title);
        NoteLongest(entry);
        if (PassesKeywords(entry)) m_listTitles.push_front(entry);
    }
    // Records where the history part ends, by count and newest id, before live titles go on top;
    // AddTitle uses both to find that border again.
    m_nBuiltCount = static_cast<int>(m_listTitles.size());
    if (!m_listTitles.empty()) m_strNewestId = m_listTitles.front().substr(0, kNewsIdLength);
    if (const tag_news_template* current = CurrentTemplate(); current && current->m_nKind == 1)
        BuildKeywordList(current->m_strText);
    TrimOldTitles();
}

void CNewsView::BuildKeywordList(const std::string& keywords) {
    // Starts from an empty list and reads the whole history store, so it replaces whatever the
    // caller had gathered. Keywords are sought in the display text, without the id and category
    // letters.
    m_listTitles.clear();
    const CNewsTitleStore& store = HistoryTitleStore();
    for (const NEWS_TITLE& title : store.CopyTitles(0, store.TitleCount())) {
        if (!PassesTab(title.category, title.classKey)) continue;
        const std::string entry = NewsEntryText(title);
        NoteLongest(entry);
        if (HasNewsKeyword(keywords, NewsDisplayText(entry))) m_listTitles.push_front(entry);
    }
}

void CNewsView::BuildTitleList(int from, int to) {
    if (m_nCurTab < 0 || to <= from) return;
    // Live titles go in front of what is already listed. The same tab and keyword tests apply as
    // for history titles.
    for (const NEWS_TITLE& title : RealTimeTitleStore().CopyTitles(from, to - from)) {
        if (!PassesTab(title.category, title.classKey)) continue;
        const std::string entry = NewsEntryText(title);
        NoteLongest(entry);
        if (!PassesKeywords(entry)) continue;
        // NOTE: the guard compares with the newest entry, where a repeated
        // arrival would stand; the oldest one never catches it.
        if (!m_listTitles.empty() && m_listTitles.front().compare(0, kNewsIdLength, entry, 0, kNewsIdLength) == 0)
            continue;
        m_listTitles.push_front(entry);
    }
    // A kind 1 list is defined by its keywords over the history store alone, so it is rebuilt here
    // and what the loop pushed does not remain.
    if (const tag_news_template* current = CurrentTemplate(); current && current->m_nKind == 1)
        BuildKeywordList(current->m_strText);
}

void CNewsView::TakeDocumentEvent(DocumentEvent event, int count) {
    switch (event) {
    case DocumentEvent::LiveTitlesArrived:
        // The event gives the new total, so the title that just came is the one at count - 1.
        BuildTitleList(count - 1, count);
        // In article mode the list is still kept up to date, but the article on screen does not
        // change and needs no redraw.
        if (!IsArticleMode() && IsOnShownPage()) Redraw();
        break;
    case DocumentEvent::TitlesReloaded:
        ReloadTitles();
        if (IsOnShownPage()) Redraw();
        break;
    case DocumentEvent::TitlesAdded:
        AddTitle(count);
        if (IsOnShownPage()) Redraw();
        break;
    default: break;
    }
}

void CNewsView::TrimOldTitles() { TrimOldNewsTitles(m_listTitles); }

// Takes n new history titles. Live titles stand in front of the newest history title, so they are
// popped until the entry with m_strNewestId is at the front; if that id is not found, the list
// ends up empty. An n below 0, or not below the store's filled count, clears the list first.
void CNewsView::AddTitle(int n) {
    const CNewsTitleStore& store = HistoryTitleStore();
    const int written = store.TitleCount();
    if (n < 0 || n >= store.FilledCount()) {
        m_listTitles.clear();
    } else if (!m_strNewestId.empty()) {
        if (static_cast<int>(m_listTitles.size()) <= m_nBuiltCount) return;
        while (!m_listTitles.empty() && m_listTitles.front().compare(0, kNewsIdLength, m_strNewestId) != 0)
            m_listTitles.pop_front();
    }
    // With 500 titles written and n = 3, positions 497 to 499 are loaded. When n is zero or covers
    // the whole store, loading starts at 0.
    LoadHistoryTitles(n > 0 && n < written ? written - n : 0, written);
}

bool CNewsView::BindPane(const PaneBinding& pane) {
    CBlankView::BindPane(pane);
    ReloadTitles();
    return true;
}

void CNewsView::ReloadTitles() {
    // New data or a new node ends the article view, since the list below is rebuilt from scratch.
    m_bArticleMode = 0;
    if (const CTree* node = Node()) m_bShowHScroll = node->m_bShowHScroll;
    RebuildTabs();
    m_listTitles.clear();
    LoadHistoryTitles(0, HistoryTitleStore().TitleCount());
    if (const int live = RealTimeTitleStore().Count(); live > 0) BuildTitleList(0, live);
    LayoutStrip();
    // Selecting the first tab loads its titles and resets the top row. A node without templates
    // leads to SearchNews instead, which returns at once in that case.
    SelectTab(0);
    UpdateFonts();
}

void CNewsView::RebuildTabs() {
    m_Tab.DeleteAllItems();
    if (Node()) {
        for (const tag_news_template& each : Node()->m_NewsTemplate) m_Tab.InsertItem(each.m_strName);
        // One extra item stands after the templates. Its index equals the number of templates,
        // which is how SelectTab recognises it and opens the search.
        m_Tab.InsertItem("s");
    }
    m_Tab.SetMinTabWidth(21);
}

void CNewsView::SelectTab(int index) {
    CTree* node = Node();
    if (!node) return;
    const int templates = static_cast<int>(node->m_NewsTemplate.size());
    // The index must not be negative, since only the upper end is tested here. An index past the
    // search item does nothing.
    if (index < templates) {
        m_nCurTab = index;
        m_nTopRow = 0;
        m_Tab.SetCurSel(index);
        const tag_news_template& chosen = node->m_NewsTemplate[static_cast<size_t>(index)];
        if (chosen.m_nKind == 1) {
            BuildKeywordList(chosen.m_strText);
        } else {
            // The node takes over the tab's categories before titles are loaded, because PassesTab
            // hands the node to the category test. Kind 1 tabs leave the node's categories as they
            // are.
            node->m_BigNewsCategory = chosen.m_aBig;
            m_listTitles.clear();
            LoadHistoryTitles(0, HistoryTitleStore().TitleCount());
            if (const int live = RealTimeTitleStore().Count(); live > 0) BuildTitleList(0, live);
        }
        RefreshFrame();
    } else if (index == templates) {
        SearchNews();
    }
}

bool CNewsView::DeleteTab(int index) {
    CTree* node = Node();
    if (!node || index < 0 || index >= static_cast<int>(node->m_NewsTemplate.size())) return false;
    node->m_NewsTemplate.erase(node->m_NewsTemplate.begin() + index);
    RebuildTabs();
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    const int remaining = static_cast<int>(node->m_NewsTemplate.size());
    // The tab that moves into the gap is selected, or the new last one: deleting index 3 of 4
    // leaves 3 tabs and selects 2. When none remain the result is 0.
    const int next = std::max(0, std::min(index, remaining - 1));
    m_Tab.SetCurSel(next);
    SelectTab(next);
    RefreshFrame();
    return true;
}

void CNewsView::EditNewsTabs() {
    CTree* node = Node();
    if (!node) return;
    // NOTE: the dialogs and the article window stand on their own: owned by
    // the pane, their keys would pass through its shortcuts on their way up.
    CDlgSetNewsTab dialog(node);
    dialog.DoModal();
    // Changes count however the dialog was closed.
    if (!dialog.m_bModified) return;
    node->m_NewsTemplate = dialog.m_arrTemplates;
    RebuildTabs();
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    const int templates = static_cast<int>(node->m_NewsTemplate.size());
    // Rebuilding the strip and a shorter template list can both leave the old selection out of
    // range, so it is brought back to between 0 and the last template.
    const int chosen = std::min(std::max(m_Tab.GetCurSel(), 0), std::max(templates - 1, 0));
    m_Tab.SetCurSel(chosen);
    SelectTab(chosen);
    RefreshFrame();
}

void CNewsView::SearchNews() {
    CTree* node = Node();
    if (!node || node->m_NewsTemplate.empty()) return;
    CDlgQXNewsSearch dialog;
    const tag_news_template* current = CurrentTemplate();
    // Remembered as a bool because `current` points into the template vector, which is changed
    // further down.
    const bool rerun = current && current->m_nKind == CDlgQXNewsSearch::kSearchKind;
    if (rerun) {
        dialog.LoadTemplate(*current);
        // A rerun hands over one less than its own number, while a new search hands over the
        // highest number in use: with searches 1 and 3, rerunning 3 passes 2 and a new search
        // passes 3.
        dialog.m_nSearchCount = CDlgQXNewsSearch::SearchNumber(current->m_strName) - 1;
    } else {
        for (const tag_news_template& each : node->m_NewsTemplate)
            if (each.m_nKind == CDlgQXNewsSearch::kSearchKind)
                dialog.m_nSearchCount = std::max(dialog.m_nSearchCount, CDlgQXNewsSearch::SearchNumber(each.m_strName));
    }
    if (dialog.DoModal() != IDOK) {
        // The click on the search item has already moved the strip's selection, but m_nCurTab
        // still names the tab whose titles are shown.
        m_Tab.SetCurSel(m_nCurTab);
        return;
    }
    // The page's state is put into its history before the templates change.
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
    int index = m_nCurTab;
    if (rerun) {
        node->m_NewsTemplate[static_cast<size_t>(m_nCurTab)] = dialog.Result();
    } else {
        node->m_NewsTemplate.push_back(dialog.Result());
        index = static_cast<int>(node->m_NewsTemplate.size()) - 1;
    }
    RebuildTabs();
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    m_Tab.SetCurSel(index);
    SelectTab(index);
    RefreshFrame();
}

int CNewsView::GetTabKind(int index) const {
    const CTree* node = Node();
    // The search item and indexes out of range count as kind 0.
    if (!node || index < 0 || index >= static_cast<int>(node->m_NewsTemplate.size())) return 0;
    return node->m_NewsTemplate[static_cast<size_t>(index)].m_nKind;
}

void CNewsView::RefreshFrame() {
    LayoutStrip();
    UpdateVertBar();
    if (m_Tab.Exists()) m_Tab.Invalidate(false);
    if (Exists()) Invalidate(false);
}

void CNewsView::UpdateColors() {
    const CChildFrame* page = CChildFrame::Holding(*this);
    // Without a holding page frame the current colours stay. OnPaint calls this each time, so a
    // changed colour scheme shows at the next paint.
    if (!page) return;
    const CPageColors& colors = page->m_Colors;
    m_crBack = static_cast<ColorRef>(colors.m_NewsFormat[0].m_crColor);
    m_crTime = static_cast<ColorRef>(colors.m_NewsFormat[1].m_crTitle);
    m_crTitle = static_cast<ColorRef>(colors.m_NewsFormat[2].m_crTitle);
    m_crTitle2 = static_cast<ColorRef>(colors.m_NewsFormat[3].m_crTitle);
}

void CNewsView::UpdateFonts() {
    if (!Node()) return;
    // Page fonts 1 and 2 are the news title and text fonts; the pane keeps
    // its own heights, which its zoom changes.
    if (const CChildFrame* page = CChildFrame::Holding(*this)) {
        m_fontTitle = page->m_Colors.m_PageFont[1];
        m_fontText = page->m_Colors.m_PageFont[2];
    }
    m_fontTitle.height = Node()->m_nFontHeight1;
    m_fontText.height = Node()->m_nFontHeight2;
    // At least one pixel, because the row and line heights are divisors when rows are counted and
    // when points are turned into rows.
    m_nRowHeight = std::max(1, RowHeightOf(m_fontTitle.height + m_fontTitle.escapement));
    m_nLineHeight = std::max(1, RowHeightOf(m_fontText.height + m_fontText.escapement));
    // An article shown in place is wrapped again in the new text font.
    if (m_bArticleMode != 0) LayoutArticle();
    if (Exists()) Invalidate(false);
}

void CNewsView::Zoom(bool zoomIn) {
    CTree* node = Node();
    if (!node) return;
    if (m_bArticleMode == 0)
        node->m_nFontHeight1 = ZoomedTitleHeight(node->m_nFontHeight1, zoomIn);
    else
        node->m_nFontHeight2 = ZoomedTextHeight(node->m_nFontHeight2, zoomIn);
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    UpdateFonts();
}

void CNewsView::ScrollVertically(ScrollStep step) {
    if (m_bArticleMode != 0) {
        const int page = std::max(1, ClientRect().Height() / m_nLineHeight);
        const int lines = static_cast<int>(m_ArticleLines.size());
        int top = m_nArticleTop;
        switch (step) {
        case ScrollStep::LineUp: --top; break;
        case ScrollStep::LineDown: ++top; break;
        case ScrollStep::PageUp: top -= page; break;
        case ScrollStep::PageDown: top += page; break;
        case ScrollStep::Top: top = 0; break;
        case ScrollStep::Bottom: top = lines; break;
        }
        // The article may scroll until its last line has left the top, since `lines` itself is
        // allowed. No bar is updated because both are hidden in article mode.
        top = std::clamp(top, 0, lines);
        if (top == m_nArticleTop) return;
        m_nArticleTop = top;
        Invalidate(false);
        return;
    }
    const int count = static_cast<int>(m_listTitles.size());
    const int visible = ListHeight() / m_nRowHeight;
    // An empty list, or one that fits, does not scroll.
    if (count == 0 || visible >= count) return;
    int top = m_nTopRow;
    switch (step) {
    case ScrollStep::LineUp: --top; break;
    case ScrollStep::LineDown: ++top; break;
    case ScrollStep::PageUp: top -= visible; break;
    case ScrollStep::PageDown: top += visible; break;
    case ScrollStep::Top: top = 0; break;
    case ScrollStep::Bottom: top = count; break;
    }
    // Here visible is below count, so the limit is not negative. Paging down at the end of 200
    // titles with 20 visible stops at row 179.
    top = std::clamp(top, 0, std::max(0, count - visible - 1));
    if (top == m_nTopRow) return;
    m_nTopRow = top;
    UpdateVertBar();
    Invalidate(false);
}

int CNewsView::RowAt(Point point) const {
    // Gives -1 above the list and may give an index past the last entry, so callers must check the
    // upper end themselves.
    if (point.y < ListTop()) return -1;
    return (point.y - ListTop() + m_nTopRow * m_nRowHeight) / m_nRowHeight;
}

void CNewsView::OnMouseMove(uint32_t, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    if (!Node() || Node()->m_bActive != 1 || m_bArticleMode != 0) return;
    const int row = RowAt(point);
    // Below the last entry the hover row stays where it was.
    if (row < 0 || row >= static_cast<int>(m_listTitles.size()) || row == m_nHotRow) return;
    m_nHotRow = row;
    Invalidate(false);
}

void CNewsView::SelectEntryAt(Point point) {
    const int row = RowAt(point);
    // A click below the last title chooses the last one; with an empty list this gives -1. A click
    // above the list keeps the row chosen before.
    if (row >= 0) m_nHotRow = std::min(row, static_cast<int>(m_listTitles.size()) - 1);
    // The row is limited again because the list may have become shorter since it was set. The
    // entry is copied, so later changes to the list do not alter the chosen article.
    if (m_nHotRow < 0 || m_listTitles.empty())
        m_strCurrent.clear();
    else
        m_strCurrent = m_listTitles[static_cast<size_t>(std::min<int>(m_nHotRow, static_cast<int>(m_listTitles.size()) - 1))];
    Invalidate(false);
}

void CNewsView::OnLButtonDown(uint32_t, Point point) {
    if (AutoCycling()) return;
    ActivatePane();
    if (m_bArticleMode == 0) SelectEntryAt(point);
    SetFocus();
}

void CNewsView::OnLButtonDblClk(uint32_t, Point) {
    // The entry to open was chosen by the button press that came before the double click.
    if (AutoCycling() || m_strCurrent.empty() || m_bArticleMode != 0) return;
    OpenArticleWindow();
}

void CNewsView::OnRButtonDown(uint32_t flags, Point point) {
    if (m_bArticleMode != 0) {
        // An article has its own small menu, and the press neither selects a title nor reaches the
        // base view.
        TrackPopupMenu(ArticleMenu(), ClientToScreen(point), *this);
        return;
    }
    if (AutoCycling()) return;
    ActivatePane();
    SelectEntryAt(point);
    CBlankView::OnRButtonDown(flags, point);
}

bool CNewsView::OnMouseWheel(uint32_t, int delta, Point) {
    // Scrolls one row or line per wheel message; the size of delta is not used, just its sign.
    ScrollVertically(delta > 0 ? ScrollStep::LineUp : ScrollStep::LineDown);
    return true;
}

void CNewsView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    struct KeyStep {
        uint32_t key;
        ScrollStep step;
    };
    static constexpr KeyStep kSteps[] = {{VK_PRIOR, ScrollStep::PageUp}, {VK_NEXT, ScrollStep::PageDown},
                                         {VK_HOME, ScrollStep::Top},     {VK_END, ScrollStep::Bottom},
                                         {VK_UP, ScrollStep::LineUp},    {VK_DOWN, ScrollStep::LineDown}};
    for (const KeyStep& each : kSteps)
        if (each.key == key) {
            ScrollVertically(each.step);
            return;
        }
    if (key == VK_LEFT || key == VK_RIGHT) {
        if (key == VK_LEFT) LineLeft();
        else LineRight();
        return;
    }
    if (key == VK_RETURN) {
        // NOTE: Enter opens the clicked title's article in place.
        if (m_bArticleMode == 0 && !m_strCurrent.empty()) OpenArticleInPlace();
        return;
    }
    if (key == VK_ESCAPE) {
        // Escape leaves an open article first; only from the list does it reach the shortcut
        // action, and then just in shortcut set 2.
        if (m_bArticleMode != 0) {
            LeaveArticle();
            return;
        }
        if (ShortcutSet() == 2) RunShortcutAction(2, ShortcutAction::Escape, *this);
        return;
    }
    if (key == VK_F10) {
        if (ShortcutSet() == 2) TogglePanelMaximize(PaneCommands());
        return;
    }
    CBlankView::OnKeyDown(key, repeatCount, flags);
}

bool CNewsView::PreTranslateMessage(const Message& message) {
    // "[" and "]" are the bar switches' keys, not a code for the keyboard wizard.
    if (message.number == WM_CHAR && (message.wParam == '[' || message.wParam == ']'))
        return Window::PreTranslateMessage(message);
    return CBlankView::PreTranslateMessage(message);
}

void CNewsView::OnChar(uint32_t character, uint32_t, uint32_t) {
    // "=" is accepted too, as it shares a key with "+" on common keyboards, so zooming in needs no
    // Shift there.
    if (character == '+' || character == '=') ZoomIn();
    if (character == '-') ZoomOut();
}

PanelPane CNewsView::PaneCommands() {
    // The callbacks hold this view by pointer, so the returned value must not outlive it. The
    // toggles come first, then the matching state queries.
    PanelPane pane{*this, "CNewsView", kMaxButtonCommand, [this] { ToggleHorzBar(); }, [this] {
                       m_wndVertBar.Show(m_wndVertBar.IsVisible() ? ShowCommand::Hide : ShowCommand::Show);
                       Invalidate(false);
                   },
                   [this] { return m_bShowHScroll != 0; }, [this] { return m_wndVertBar.IsVisible(); }};
    pane.restoreTrail = "恢复窗口";
    return pane;
}

Menu CNewsView::ArticleMenu() {
    return Menu({MenuItem::Command(ID_SAVE_ARTICLE, "保存(&S)"), MenuItem::Command(ID_LEAVE_ARTICLE, "返回(&B)")});
}

const std::vector<CNewsView::NewsCommand>& CNewsView::NewsCommands() {
    const auto print = [](CNewsView& view, uint32_t id) {
        return OnNewsPrintCommand(view, id, [&view] { return view.MakePrintDocument(); });
    };
    // One table serves every view of the class, so its functions receive the view as an argument
    // and capture nothing. HandledCommands and OnCommand both read it; OnUpdateCommand has its own
    // switch, so a new command has to be added there as well.
    static const std::vector<NewsCommand> commands = {
        {ID_ZOOM_IN, [](CNewsView& view, uint32_t) { return view.ZoomIn(), true; }},
        {ID_ZOOM_OUT, [](CNewsView& view, uint32_t) { return view.ZoomOut(), true; }},
        {ID_LEAVE_ARTICLE, [](CNewsView& view, uint32_t) { return view.LeaveArticle(), true; }},
        {ID_SAVE_ARTICLE, [](CNewsView& view, uint32_t) { return view.SaveArticle(), true; }},
        {ID_PRINT, print},
        {ID_PRINT_PREVIEW, print},
        {ID_SHOW_TABS,
         [](CNewsView& view, uint32_t) {
             view.m_bShowTabs = view.m_bShowTabs == 0 ? 1 : 0;
             view.RefreshFrame();
             return true;
         }},
        {ID_SEARCH,
         [](CNewsView& view, uint32_t) {
             if (AutoCycling()) return true;
             if (TheChartServices().writePaceLog) TheChartServices().writePaceLog("CNewsView新闻检索");
             view.SearchNews();
             return true;
         }},
        // Ctrl+F10 searches in the 3.0 set only; the 2.0 set has no such key.
        {ID_SEARCH_KEY,
         [](CNewsView& view, uint32_t) {
             // The key counts as handled even when the search does not run.
             if (ShortcutSet() == 3 && !AutoCycling()) view.SearchNews();
             return true;
         }},
        {ID_SETTINGS,
         [](CNewsView& view, uint32_t) {
             if (TheChartServices().writePaceLog) TheChartServices().writePaceLog("CNewsView新闻设置");
             view.EditNewsTabs();
             return true;
         }},
        {ID_TITLE_COLORS,
         [](CNewsView& view, uint32_t) {
             CCSetNewsTitleColor dialog(NewsCategoryTable());
             if (dialog.DoModal() != IDOK) return true;
             // The colours are stored after OK alone; the repaint then draws the titles with them.
             SaveNewsCategoryColors(NewsCategoryTable());
             view.Invalidate(false);
             return true;
         }},
    };
    return commands;
}

CommandSpans CNewsView::HandledCommands() {
    CommandSpans spans;
    for (const NewsCommand& command : NewsCommands()) AddCommand(spans, command.id);
    AddPanelPaneCommands(spans, kMaxButtonCommand);
    return spans;
}

bool CNewsView::OnCommand(uint32_t id, uint32_t) {
    // The pane's shared commands are tried before the news table, so they win if an id is in both.
    if (OnPanelPaneCommand(PaneCommands(), id)) return true;
    for (const NewsCommand& command : NewsCommands())
        if (command.id == id) return command.run(*this, id);
    return false;
}

bool CNewsView::OnUpdateCommand(CommandState& state) {
    if (OnUpdatePanelPaneCommand(PaneCommands(), state)) return true;
    switch (state.id) {
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_SEARCH: state.Enable(!AutoCycling()); return true;
    case ID_SHOW_TABS:
        state.Enable(true);
        state.SetCheck(m_bShowTabs == 1);
        return true;
    case ID_SETTINGS:
    case ID_TITLE_COLORS:
    case ID_SAVE_ARTICLE:
    case ID_PRINT:
    case ID_PRINT_PREVIEW:
    case ID_LEAVE_ARTICLE: state.Enable(true); return true;
    default: return false;
    }
}

void CNewsView::OpenArticleInPlace() {
    if (m_strCurrent.empty()) return;
    // The mode is set before LayoutStrip, which hides the tabs and bars according to it.
    m_bArticleMode = 1;
    m_nArticleTop = 0;
    m_ArticleLines.clear();
    LayoutStrip();
    if (!LayoutArticle()) {
        // LayoutArticle fails for a malformed id as well as for a file that cannot be read. Making
        // the name again tells them apart: without a name there is nothing to request.
        const std::optional<std::string> name = ArticleFileName(std::string_view(m_strCurrent).substr(0, kNewsIdLength));
        if (!name) {
            WriteDownLoadLog("CNewsView: 新闻编号不合规: " + m_strCurrent.substr(0, kNewsIdLength) + "\r\n");
            LeaveArticle();
            return;
        }
        // The article arrives from the worker; the pane shows it then.
        m_pFetcher->Request(*name, [this](const std::string& fileName, bool stored) { OnArticleFetched(fileName, stored); });
    }
    Invalidate(false);
}

void CNewsView::OnArticleFetched(const std::string& fileName, bool stored) {
    // The user may have returned to the list, or opened another title, while the file was on its
    // way. Such a late result is dropped, so it cannot replace what is on screen now.
    if (m_bArticleMode == 0) return;
    const std::optional<std::string> current = ArticleFileName(std::string_view(m_strCurrent).substr(0, kNewsIdLength));
    if (!current || *current != fileName) return;
    if (!stored) {
        // NOTE: the pane goes back to the list, and the user hears why the
        // article did not come.
        LeaveArticle();
        PromptMessage(kArticleDownloadFailed);
        return;
    }
    // A file reported as stored may still fail to be read; the pane then returns to the list.
    if (!LayoutArticle()) {
        LeaveArticle();
        return;
    }
    Invalidate(false);
}

// Reads the chosen article and cuts it into display lines for the present width and font. False
// means a malformed id or an unreadable file, and m_ArticleLines is then unchanged.
bool CNewsView::LayoutArticle() {
    const std::optional<std::string> name = ArticleFileName(std::string_view(m_strCurrent).substr(0, kNewsIdLength));
    if (!name) return false;
    const std::optional<std::string> bytes = platform::ReadWholeFile(ArticleLocalPath(*name));
    if (!bytes) return false;
    std::string text;
    for (const std::string& line : ::ArticleLines(*bytes)) {
        const std::string shown = WithoutTrailingBlanks(line);
        text += shown;
        // A line ending in "..." ends its paragraph.
        if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0) text += '\x1E';
    }
    // A one-pixel bitmap supplies a device context for measuring outside of painting.
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(m_fontText);
    const int charWidth = std::max(1, dc.GetTextExtent("a").width);
    // With a pane 640 wide and letters of 9 pixels, 600 / 9 = 66, less 2, gives 64 bytes a line.
    // In a very narrow pane the budget is zero or less and the article has no lines, yet the
    // result is still true.
    const int budget = (ClientRect().Width() - 40) / charWidth - 2;
    m_ArticleLines = WrapNewsText(text, budget);
    return true;
}

void CNewsView::LeaveArticle() {
    m_bArticleMode = 0;
    m_nArticleTop = 0;
    // The list comes back at its top. The chosen entry is kept, so Enter opens the same article
    // again.
    m_nTopRow = 0;
    m_ArticleLines.clear();
    RefreshFrame();
}

void CNewsView::OpenArticleWindow() { CNewsWebShow::OpenArticle(m_strCurrent); }

void CNewsView::OnPaint(DeviceContext& dc) {
    UpdateColors();
    dc.FillSolidRect(ClientRect(), m_crBack);
    if (m_bArticleMode != 0)
        PaintArticle(dc);
    else if (IsTurningPages())
        PaintAutoTurn(dc);
    else
        PaintList(dc);
    const CTree* node = Node();
    // The bar marks the active pane of a split page and is drawn last, over the content; a pane
    // whose node has no parent gets none.
    if (node && node->m_bActive == 1 && node->Parent())
        dc.FillSolidRect(Rect{0, ListTop(), ClientRect().right, ListTop() + kActiveBarHeight}, 0x00FFFF);
}

void CNewsView::PaintList(DeviceContext& dc) {
    const int skin = g_nSkinType;
    const int width = ListWidth();
    const int top = ListTop();
    const int visible = ListHeight() / m_nRowHeight;
    const auto [rowA, rowB] = RowColors(skin, m_crBack);
    const CTree* node = Node();
    const bool splitActive = node && node->m_bActive == 1 && node->Parent();
    // Runs one row beyond the full ones to fill the partial row at the bottom. Stripes follow the
    // screen row and not the title, so they stand still while the list scrolls.
    for (int i = 0; i <= visible; ++i) {
        const Rect row{0, top + i * m_nRowHeight, width, top + (i + 1) * m_nRowHeight};
        const bool hot = splitActive && i == m_nHotRow - m_nTopRow;
        dc.FillSolidRect(row, hot ? HoverColor(skin) : i % 2 == 0 ? rowB : rowA);
    }
    Font listFont = m_fontTitle;
    listFont.face = "宋体";
    DrawStateSaver saved(dc);
    dc.SelectFont(listFont);
    dc.SetBkMode(TRANSPARENT);
    const int letter = dc.GetTextExtent("A").width;
    const int count = static_cast<int>(m_listTitles.size());
    // The content width is measured while painting, because it needs the title font in a device
    // context. The bar is updated just when the width changes.
    const int contentWidth = dc.GetTextExtent(m_strLongest).width + 9;
    if (contentWidth != m_nContentWidth) {
        m_nContentWidth = contentWidth;
        UpdateHorzBar();
    }
    const int left = kTextLeft + m_nScrollX;
    for (int index = m_nTopRow; index < count && index - m_nTopRow <= visible; ++index) {
        const std::string& entry = m_listTitles[static_cast<size_t>(index)];
        const std::string_view text = NewsDisplayText(entry);
        // The font height is negative, so this centres the text: a row of 36 and a height of -26
        // give an offset of 5.
        const int y = top + (index - m_nTopRow) * m_nRowHeight + std::max(0, (m_nRowHeight + listFont.height) / 2);
        const std::string_view time = text.substr(0, 5);
        dc.SetTextColor(TimeColor(skin, m_crTime));
        dc.TextOut(left, y, time);
        // The title begins at 11, so a lead-in up to 19 holds its first eight bytes, or four
        // double-byte characters, behind one blank. The lower limit of 10 keeps the length below
        // from going under zero for a short text.
        const size_t leadEnd = std::max<size_t>(10, CharacterBoundary(text, 19));
        const std::string_view leadIn = text.size() > 10 ? text.substr(10, leadEnd - 10) : std::string_view{};
        const int leadX = left + dc.GetTextExtent(time).width + letter;
        if (IsLightSkin(skin) || IsDarkSkin(skin)) {
            // The shadow is drawn first, one pixel right and down, so that the lead-in itself
            // covers it.
            dc.SetTextColor(IsLightSkin(skin) ? kLightShadow : kDarkShadow);
            dc.TextOut(leadX + 1, y + 1, leadIn);
        }
        dc.SetTextColor(IsLightSkin(skin) ? kLightLeadIn : kDarkLeadIn);
        dc.TextOut(leadX, y, leadIn);
        const ColorRef fallback = IsLightSkin(skin) ? m_crTitle : IsDarkSkin(skin) ? kDarkTitle : m_crTitle2;
        // The letters at 17 and 18 of the entry choose the colour of the rest of the title; an
        // entry too short to have both gets the fallback.
        dc.SetTextColor(entry.size() > kNewsIdLength + 1 ? CategoryColor(entry[17], entry[18], fallback) : fallback);
        if (text.size() > leadEnd)
            dc.TextOut(leadX + dc.GetTextExtent(leadIn).width + 2 * letter, y, text.substr(leadEnd));
    }
}

void CNewsView::PaintArticle(DeviceContext& dc) {
    const int skin = g_nSkinType;
    if (IsDarkSkin(skin)) dc.FillSolidRect(ClientRect(), 0);
    DrawStateSaver saved(dc);
    dc.SelectFont(m_fontText);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsDarkSkin(skin) ? kDarkTitle : m_crTitle2);
    const int rows = ClientRect().Height() / m_nLineHeight;
    // Wrapping again after a zoom or reload may give fewer lines than the old scroll position, so
    // the first line is limited to the end.
    const int first = std::min<int>(m_nArticleTop, static_cast<int>(m_ArticleLines.size()));
    // One more line than fits is drawn, so a partly visible line at the bottom is not left blank.
    const int last = std::min<int>(first + rows + 1, static_cast<int>(m_ArticleLines.size()));
    for (int i = first; i < last; ++i)
        dc.TextOut(kArticleLeft, 4 + (i - first) * m_nLineHeight, Printable(m_ArticleLines[static_cast<size_t>(i)]));
}

CNewsView* MakeNewsView(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    return MakeNewsPaneView<CNewsView>(node, root, parent, rect);
}

void CNewsView::SaveArticle() {
    if (m_strCurrent.empty()) return;
    const std::optional<std::string> name = ArticleFileName(std::string_view(m_strCurrent).substr(0, kNewsIdLength));
    // The name is checked before the dialog opens, so the user is not asked for a path when the id
    // is malformed.
    if (!name) return;
    FileDialogRequest request;
    request.save = true;
    const char* home = std::getenv("HOME");
    request.folder = home ? home : ".";
    request.filterName = "txt";
    request.pattern = "*.txt";
    request.defaultSuffix = "txt";
    request.fileName = ProposedArticleFileName(m_strCurrent);
    const std::optional<std::string> path = AskFileName(request);
    if (!path || path->empty()) return;
    if (platform::FileExists(ArticleLocalPath(*name))) {
        WriteArticleText(*name, *path);
        return;
    }
    // The article comes from the worker first; a failed download saves nothing and says nothing.
    m_pFetcher->Request(*name, [this, target = *path](const std::string& fileName, bool stored) {
        // The chosen path was captured by value, because SaveArticle's own variable is gone when
        // the worker answers. The file name comes from the callback, not from the title chosen by
        // then.
        if (stored) WriteArticleText(fileName, target);
    });
}

void CNewsView::WriteArticleText(const std::string& fileName, const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(ArticleLocalPath(fileName));
    std::string text = LoadResourceString(61981) + "\r\n";
    if (bytes)
        for (const std::string& line : ::ArticleLines(*bytes)) text += line + "\r\n";
    // NOTE: the last four characters of the string, as the message shows it.
    const std::string failed = LoadResourceString(31541);
    if (!bytes || !platform::WriteWholeFile(path, text)) {
        // Four double-byte characters are eight bytes; a shorter string is shown whole. The same
        // message covers an unreadable article and a failed write.
        PromptMessage(failed.size() >= 8 ? failed.substr(failed.size() - 8) : failed, "警告");
        return;
    }
    ShellOpenFile(path);
}

PrintLayout NewsPrintLayout(Size printable, int dotsPerInch, int rows, int rowHeight, int width) {
    // NOTE: the grid's layout counts 90ths of an inch; the list's unit is a 60th.
    return grid::PrintLayoutOf(printable, dotsPerInch * 3 / 2, width, rows * rowHeight + 10);
}

bool OnNewsPrintCommand(Window& view, uint32_t id, const std::function<PrintDocument()>& make) {
    // False leaves a foreign id to the next handler. A print id counts as taken even if the view
    // has no window, and the document is made only when there is one.
    if (id != CNewsView::ID_PRINT && id != CNewsView::ID_PRINT_PREVIEW) return false;
    if (!view.Exists()) return true;
    if (id == CNewsView::ID_PRINT)
        PrintWithDialog(view, make());
    else
        PrintPreview(view, make());
    return true;
}

void DrawNewsPrintTile(Bitmap& page, const Bitmap& picture, const PrintLayout& layout, int number) {
    Rect tile = PrintTileOf(layout, number);
    // The last tiles may reach past the picture. Source and target are both sized from the cut
    // tile, so the picture keeps its scale and the rest of the page stays as it was.
    tile.right = std::min(tile.right, picture.Width());
    tile.bottom = std::min(tile.bottom, picture.Height());
    if (tile.IsEmpty()) return;
    DeviceContext dc(page);
    dc.StretchBlt(Rect::FromSize(0, 0, tile.Width() * layout.scale, tile.Height() * layout.scale), picture, tile, SRCCOPY);
}

PrintDocument CNewsView::MakePrintDocument() {
    PrintDocument document;
    document.title = "CNewsView";
    // Must run before any page is asked for, as it sets the layout and draws the whole list into
    // one bitmap from which pages are cut. The callbacks hold this view, so it has to outlive the
    // printing.
    document.begin = [this](Size printable, int dotsPerInch) {
        Bitmap scratch(1, 1);
        DeviceContext measure(scratch);
        measure.SelectFont(m_fontTitle);
        const int width = measure.GetTextExtent(m_strLongest).width + 9;
        const int rows = static_cast<int>(m_listTitles.size());
        m_PrintLayout = NewsPrintLayout(printable, dotsPerInch, rows, m_nRowHeight, width);
        // The extra 10 pixels match the height given to NewsPrintLayout and leave 5 above the
        // first row: 100 rows of 36 make a picture 3610 high.
        m_bmpPrint = Bitmap(std::max(width, 1), rows * m_nRowHeight + 10, Rgb(255, 255, 255));
        DeviceContext dc(m_bmpPrint);
        dc.SelectFont(m_fontTitle);
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < rows; ++i) {
            const std::string& entry = m_listTitles[static_cast<size_t>(i)];
            const ColorRef fallback = g_bDefaultPrint ? Rgb(0, 0, 0) : m_crTitle;
            dc.SetTextColor(entry.size() > kNewsIdLength + 1 && !g_bDefaultPrint ? CategoryColor(entry[17], entry[18], fallback)
                                                                                 : fallback);
            dc.TextOut(10, 5 + i * m_nRowHeight, std::string(NewsDisplayText(entry)));
        }
        return m_PrintLayout.Pages();
    };
    document.page = [this](Bitmap& page, int number) { DrawNewsPrintTile(page, m_bmpPrint, m_PrintLayout, number); };
    // Drops the picture of the whole list, which can be large, when printing is over.
    document.end = [this] { m_bmpPrint = Bitmap(); };
    return document;
}

void CNewsView::OnTimer(uint32_t id) {
    if (id == CChildFrame::kPageTurnTimer) {
        StepPageTurn();
        return;
    }
    CBlankView::OnTimer(id);
}

bool CNewsView::IsTurningPages() const {
    const CChildFrame* page = CChildFrame::Holding(*this);
    return page && page->IsPageTurning(*this);
}

std::string CNewsView::LoadTopArticles() {
    NewsArticleBuffers& buffers = TheNewsArticleBuffers();
    std::string text;
    for (size_t k = 0; k < buffers.size(); ++k) {
        NewsArticleBuffer& slot = buffers[k];
        // The slot is emptied first, so a missing title or file leaves no article from an earlier
        // round in the shared buffers.
        slot = {};
        if (k >= m_listTitles.size()) continue;
        const std::optional<std::string> name = ArticleFileName(std::string_view(m_listTitles[k]).substr(0, kNewsIdLength));
        if (!name) continue;
        const std::optional<std::string> bytes = platform::ReadWholeFile(ArticleLocalPath(*name));
        if (!bytes) {
            // Fetched on the worker; a later tick shows it.
            m_pFetcher->Request(*name, nullptr);
            continue;
        }
        slot.lines = ::ArticleLines(*bytes);
        slot.lineCount = static_cast<int>(slot.lines.size());
        for (const std::string& line : slot.lines) text += WithoutTrailingBlanks(line);
    }
    return text;
}

void CNewsView::BeginPageTurn() {
    m_PageTurn.Reset();
    m_TurnLines.clear();
    // Takes the first step now, so the pane has text before the timer fires.
    StepPageTurn();
}

void CNewsView::StepPageTurn() {
    Bitmap scratch(1, 1);
    DeviceContext measure(scratch);
    measure.SelectFont(m_fontText);
    const int charWidth = std::max(1, measure.GetTextExtent("a").width);
    const int perLine = (ClientRect().Width() - 1) / charWidth;
    m_TurnLines.clear();
    // With room for fewer than two bytes a line there is nothing to lay out; the turn is not
    // advanced and the pane stays empty.
    if (perLine >= 2) {
        const int rows = ClientRect().Height() / m_nLineHeight + 1;
        // The loader is passed as a function, so the article files are read when Tick calls it and
        // not by each step here. A width of 640 with letters of 9 gives 639 / 9 = 71 and a budget
        // of 70.
        m_TurnLines = m_PageTurn.Tick([this] { return LoadTopArticles(); }, perLine - 1, rows);
    }
    Invalidate(false);
}

void CNewsView::PaintAutoTurn(DeviceContext& dc) {
    DrawStateSaver saved(dc);
    dc.SelectFont(m_fontText);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsDarkSkin(g_nSkinType) ? kDarkTitle : m_crTitle2);
    for (size_t i = 0; i < m_TurnLines.size(); ++i)
        dc.TextOut(kArticleLeft, static_cast<int>(i) * m_nLineHeight, Printable(m_TurnLines[i]));
}
