/*
 * Shows one instrument's trades as rows of text, newest on top, on a single page or in groups side
 * by side. Binding a node settles the code and titles and then reloads the series; each tick
 * becomes cell texts that go into the rows through free helper functions, and painting reads only
 * those texts. A quote message for the bound code adds new trades from the tick ring to the same
 * rows. The first-tick index, total, rows per page and group count must agree, so a change of
 * node, mode, titles or fitting row count rebuilds them together.
 */
#include "pages/TikListView.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "chart/ChartMessages.h"
#include "chart/ChartPalette.h"
#include "chart/ChartSettings.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "market/QuoteFieldTitles.h"
#include "chart/ShortcutAction.h"
#include "feed/ConverterServices.h"
#include "feed/FeedResults.h"
#include "lists/MyTitleChange.h"
#include "lists/StockDlg.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "pages/SharedPalettes.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr const auto& kTitleTexts = TickDetailTitle;
// Title indexes go straight into the text table, so a table of another length would leave titles
// without a text or texts without an index.
static_assert(kTitleTexts.size() == kTickTitleCount);

struct CommodityTitles {
    int commodityType;
    std::vector<int> titles;
};

// Types 0 and 7 get time, price, volume and amount; 1 and 6 get everything but the amount; 2 to 5
// get time and price alone. The order within a set is the order of the columns.
const std::vector<CommodityTitles>& TitleSets() {
    static const std::vector<CommodityTitles> sets = {
        {0, {0, 1, 2, 7}}, {7, {0, 1, 2, 7}},          {1, {0, 1, 2, 3, 4, 5, 6}}, {6, {0, 1, 2, 3, 4, 5, 6}},
        {2, {0, 1}},       {3, {0, 1}},                {4, {0, 1}},                {5, {0, 1}},
    };
    return sets;
}

// Rows count from 0, so the top row takes the even colour and the one under it the odd.
struct SchemeRows {
    int scheme;
    ColorRef odd;
    ColorRef even;
};

constexpr SchemeRows kSchemeRows[] = {
    {1, Rgb(0, 0, 0), Rgb(24, 28, 24)},
    {8, Rgb(0, 0, 0), Rgb(24, 28, 24)},       {3, Rgb(255, 255, 255), Rgb(237, 240, 240)},
    {4, Rgb(0, 0, 0), Rgb(0, 81, 137)},       {5, Rgb(0, 0, 0), Rgb(0, 81, 137)},
};
// The -1 is never looked up; only the two colours are used, for schemes that have no entry above.
constexpr SchemeRows kOtherSchemeRows = {-1, Rgb(255, 255, 255), Rgb(225, 225, 225)};
// Scheme 0 takes its rows from the list palette it writes: the list
// background and the alternate row.
constexpr int kListBackEntry = 41;
constexpr int kListAlternateEntry = 42;

constexpr ColorRef kNatureColor = Rgb(239, 239, 156);
constexpr int kColumnWidth = 80;
constexpr int kRingRead = 100;
constexpr int kTitleChangeBand = 10;  // a right press this close to the top is on the header

// The page keys, each to the action of the shortcut sets it asks for; the
// set chosen moves the list (sets 2 and 3 alike).
struct PageKey {
    uint32_t key;
    ShortcutAction action;
};
constexpr PageKey kPageKeys[] = {
    {VK_PRIOR, ShortcutAction::PageUp}, {VK_NEXT, ShortcutAction::PageDown}, {VK_LEFT, ShortcutAction::Left},
    {VK_RIGHT, ShortcutAction::Right},  {VK_HOME, ShortcutAction::Home},     {VK_END, ShortcutAction::End},
};

// Titles no user picked: none, the fresh node's eight, or a default set.
bool IsAutomaticTitleSet(const std::vector<int>& titles) {
    if (titles.empty()) return true;
    // The comparison is by order too: the same eight titles arranged differently count as a user's
    // pick.
    std::vector<int> all(kTickTitleCount);
    for (int i = 0; i < kTickTitleCount; ++i) all[static_cast<size_t>(i)] = i;
    if (titles == all) return true;
    for (const CommodityTitles& set : TitleSets())
        if (set.titles == titles) return true;
    return false;
}

// Text beyond 63 characters is cut off by the buffer, so this suits short cell texts only.
std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Only the low 32 bits of the stored volume count; whatever stands above them is masked off before
// the value is used.
int32_t Volume(const TIK& tick) { return static_cast<int32_t>(static_cast<uint64_t>(tick.volume) & 0xFFFFFFFFu); }

// Zero-padded fixed widths make plain string order the order of time: a trade at 09:59:59 ends in
// 095959 and sorts before one at 10:00:00, ending in 100000. MergeRing relies on this.
std::string TimeKey(const TIK& tick) {
    return Format("%04d%02d%02d%02d%02d%02d", tick.year, tick.month, tick.day, tick.hour, tick.minute, tick.second);
}

}  // namespace

std::string TickTitleText(int title) { return title >= 0 && title < kTickTitleCount ? kTitleTexts[title] : ""; }

int TickTitleOf(const std::string& text) {
    for (int title = 0; title < kTickTitleCount; ++title)
        if (text == kTitleTexts[title]) return title;
    return -1;
}

// A type outside the table, such as the -1 that SetTreeNode passes when there is no detail record,
// gets an empty set, and the list then builds no rows.
std::vector<int> DefaultTickTitles(int commodityType) {
    for (const CommodityTitles& set : TitleSets())
        if (set.commodityType == commodityType) return set.titles;
    return {};
}

// The sign of the change tells opening from closing, and its size against the volume tells whether
// both sides did the same. With volume 10, a change of 10 is 双边开仓 and -10 is 双边平仓; a change of 4
// is 空头开仓 with the flag set and 多头开仓 without it. No change at all is 换手.
std::string TickNature(const TIK& tick, bool hasSnapshot, char snapshotType) {
    if (!hasSnapshot) return "";
    for (const char none : {'G', 'U', 'b', 'c'})
        if (snapshotType == none) return "";
    const int64_t volume = Volume(tick);
    const int64_t change = tick.amount;
    const bool side = tick.volumeFlag != 0;
    if (change == 0) return "换手";
    if (change > 0) return volume == change ? "双边开仓" : side ? "空头开仓" : "多头开仓";
    return volume == -change ? "双边平仓" : side ? "多头平仓" : "空头平仓";
}

std::string TickCellText(int title, const TIK& tick, int decimals, bool amountFlag, const std::string& nature) {
    const int32_t volume = Volume(tick);
    const int64_t change = tick.amount;
    // The flag blanks titles 3 to 6 only; time, price, volume and amount are written either way.
    if (!amountFlag || title < kTickOpened || title > kTickNature) {
        switch (title) {
        case kTickTime: return Format("%02d%02d%02d", tick.hour, tick.minute, tick.second);
        case kTickPrice: {
            // The price is held without its decimal point: 12345 with 2 decimals is divided by 100
            // and shown as 123.45.
            double scale = 1;
            for (int i = 0; i < decimals; ++i) scale *= 10;
            // The inner call builds the format itself, \"%5.2f\" for 2 decimals. The width of 5
            // puts blanks before short prices, which std::atof skips when TickCellColor reads the
            // text back.
            return Format(Format("%%5.%df", decimals).c_str(), tick.price / scale);
        }
        // The leading digit is the side, not part of the number: volume 25 is \"125\" with the
        // flag set and \"025\" without. TickCellColor reads that digit and DrawRow drops it, so
        // all three must change together.
        case kTickVolume: return Format(tick.volumeFlag != 0 ? "1%d" : "0%d", volume);
        // Opened and closed add up to the volume and differ by the change. Volume 10 with a change
        // of 4 gives (10 + 4) / 2 = 7 opened and (10 - 4) / 2 = 3 closed.
        case kTickOpened: return Format("%d", static_cast<int>((volume + change) / 2));
        case kTickHolding: return Format("%" PRId64, change);
        case kTickClosed: return Format("%d", static_cast<int>((volume - change) / 2));
        case kTickNature: return nature;
        case kTickAmount: {
            const std::string whole = Format("%" PRId64, change);
            // The length counts the minus sign, so negative values shorten one digit earlier:
            // 123456789 becomes 12345万 and -12345678 becomes -1234万, the remainder being dropped.
            return whole.size() >= 9 ? Format("%" PRId64 "万", change / 10000) : whole;
        }
        default: break;
        }
    }
    return "";
}

// A full list loses its last row, the oldest, before the new one goes in, so it never grows past
// kMaxRows. Padding gives rows built with the same column count the same width, which DrawRow
// needs when it reads the same column one row down.
void InsertSinglePageRow(TickRows& rows, const std::vector<std::string>& cells, int columns) {
    if (rows.size() >= CTikListView::kMaxRows) rows.pop_back();
    std::vector<std::string> row = cells;
    row.resize(static_cast<size_t>(std::max(columns, static_cast<int>(cells.size()))));
    rows.insert(rows.begin(), std::move(row));
}

// The new row pushes the others down one, and the row now at index `foot` has left the page. Its
// cells move one group right into the top row, and it is erased; what stood in its last group is
// gone. With 2 groups of 3 rows, ticks 1 to 5 leave 5|2, 4|1 and 3 from top to bottom.
void InsertMultiPageRow(TickRows& rows, const std::vector<std::string>& cells, int groups, int rowsPerPage) {
    const int titles = static_cast<int>(cells.size());
    const size_t held = rows.size() >= CTikListView::kMaxRows ? rows.size() - 1 : rows.size();
    InsertSinglePageRow(rows, cells, TickColumnCount(groups, titles));
    // At least one row, because with a foot of 0 the top row would be both the source and the
    // target and would then be erased.
    const size_t foot = static_cast<size_t>(std::max(1, rowsPerPage));
    // `held` is the count before the insertion, so while it is below the foot the new row still
    // fits and nothing moves across.
    if (held < foot) return;
    for (int g = 1; g < groups; ++g)
        for (int i = 0; i < titles; ++i) {
            const std::string& text = rows[foot][static_cast<size_t>(TickColumnOf(g - 1, i, titles))];
            if (!text.empty()) rows[0][static_cast<size_t>(TickColumnOf(g, i, titles))] = text;
        }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(foot));
}

// A group width of 0 gives the minimum instead of a division by zero. A window of 1000 pixels with
// groups of 320 holds 3.
int TickGroupsAcross(int windowWidth, int groupWidth) {
    return std::max(2, groupWidth > 0 ? windowWidth / groupWidth : 0);
}

// `first` counts from the oldest tick, so the Down moves and End raise it towards the newest. With
// 100 ticks and 3 groups of 10 rows a page is 30 and the newest page starts at 70: ColumnDown from
// 65 stops at 70, and PageUp from 20 stops at 0. A series shorter than a page has no newer page,
// whatever the move.
int TickScrollFirst(TickScroll move, int first, int total, int rowsPerPage, int groups) {
    const int page = rowsPerPage * groups;
    const bool newer = first < total - page;
    switch (move) {
    case TickScroll::PageDown: return newer ? first + page : -1;
    case TickScroll::PageUp: return first > 0 ? std::max(0, first - page) : -1;
    case TickScroll::ColumnDown: return newer ? std::min(first + rowsPerPage, total - page) : -1;
    case TickScroll::ColumnUp: return first > 0 ? std::max(0, first - rowsPerPage) : -1;
    case TickScroll::End: return newer ? total - page : -1;
    case TickScroll::Home: return first > 0 ? 0 : -1;
    }
    return -1;
}

ColorRef TickRowColor(int scheme, int row) {
    SchemeRows rows = kOtherSchemeRows;
    // The palette is read on each call, so rows painted after a palette change take the new
    // colours.
    if (scheme == 0) rows = {0, SharedListPalette()[kListBackEntry], SharedListPalette()[kListAlternateEntry]};
    for (const SchemeRows& each : kSchemeRows)
        if (each.scheme == scheme) rows = each;
    return row % 2 == 0 ? rows.even : rows.odd;
}

// A price is compared with the trade below it and keeps the plain text colour when equal or when
// there is none below. Volume goes by its side digit, and the open-interest columns by a leading
// minus, so a zero there takes the rise colour.
ColorRef TickCellColor(int title, const std::string& text, const std::string& below, const TickListColors& colors) {
    switch (title) {
    case kTickPrice: {
        if (below.empty()) return colors.text;
        const double price = std::atof(text.c_str());
        const double earlier = std::atof(below.c_str());
        return price > earlier ? colors.rise : price < earlier ? colors.fall : colors.text;
    }
    case kTickVolume: return !text.empty() && text[0] == '0' ? colors.rise : colors.fall;
    case kTickOpened:
    case kTickHolding:
    case kTickClosed: return !text.empty() && text[0] == '-' ? colors.fall : colors.rise;
    case kTickNature: return kNatureColor;
    default: return colors.text;
    }
}

CTikListView::CTikListView() : m_pData(std::make_unique<CDrawViewInfo>()) {}

// Defined here because the header only forward-declares CDrawViewInfo, and unique_ptr needs the
// complete type to delete it.
CTikListView::~CTikListView() = default;

const CChartPalette& CTikListView::Palette() const { return m_pPalette ? *m_pPalette : DefaultChartPalette(); }

// Font heights may be negative, hence the absolute value; the minimum of 1 keeps RowsThatFit from
// dividing by zero.
int CTikListView::RowHeight() const { return std::max(1, std::abs(Palette().m_lfFonts[FONT_TITLE].height)); }

int CTikListView::RowsThatFit() const { return std::max(1, (ClientRect().Height() - HeaderHeight()) / RowHeight()); }

bool CTikListView::HeightChanged() const { return WindowRect().Height() != m_nBoundHeight; }

bool CTikListView::BindPane(const PaneBinding& pane) {
    SetTreeNode(&pane.NodeAs<CTree>());
    return true;
}

// Also called with the node already bound, to rebuild after a change of mode, titles or height. A
// null node clears the code and stops before LoadTitles, which reads the node without a check.
void CTikListView::SetTreeNode(CTree* node) {
    m_pNode = node;
    m_strCode.clear();
    if (!node) return;
    LoadTitles();
    // Recorded before the early return for an unknown code, so that HeightChanged compares with
    // this binding in that case too.
    m_nBoundHeight = WindowRect().Height();
    // A trade-detail pane carries its own code; other panes their chart's.
    if (node->m_nPageViewType == PageViewType::QuoteBoard || !node->DrawViewInfo()) {
        m_strCode = std::string(FixedFieldText(node->m_szCode, 6));
        m_nDecimals = node->m_nDecimal;
    } else {
        m_strCode = node->DrawViewInfo()->m_strCode.substr(0, 6);
        m_nDecimals = node->m_nDecimal;
    }
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info) return;
    // NOTE: titles the user picked stay over every later binding (a code
    // change, a new height, a mode); a saved page shows its pick by holding
    // a set that is none of the defaults. Only other nodes take the
    // instrument's default set.
    if (node->m_bTickTitlesChosen == 0 && IsAutomaticTitleSet(m_Titles)) {
        const std::vector<int> titles = DefaultTickTitles(info->m_pDetail ? info->m_pDetail->commodityType : -1);
        // A -1 ends the title list for LoadTitles, so the slots are cleared first; otherwise the
        // tail of a longer earlier set would show behind a shorter one.
        node->m_nTickColumn.fill(-1);
        for (size_t i = 0; i < titles.size(); ++i) node->m_nTickColumn[i] = titles[i];
        LoadTitles();
    }
    info->m_nTickRingOn = 1;
    m_nRingCursor = -1;
    if (info->m_pStock) ReloadTicks();
}

// Reading stops at the first negative slot, while an index past the table is passed over and the
// titles after it still count.
void CTikListView::LoadTitles() {
    m_Titles.clear();
    for (const int32_t title : m_pNode->m_nTickColumn) {
        if (title < 0) break;
        if (title < kTickTitleCount) m_Titles.push_back(title);
    }
}

// With a node the mode has to be written there, because ReloadTicks takes it back from the node;
// without one it stays in the member alone.
void CTikListView::SetDisplayMode(int mode) {
    m_nDisplayMode = mode;
    if (!m_pNode) return;
    m_pNode->m_nTickDisplay = mode;
    SetTreeNode(m_pNode);
}

void CTikListView::ReloadTicks() {
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info || !info->m_pStock) return;
    m_pData->m_strCode = m_strCode;
    m_pData->m_strMarket = info->m_pDetail ? std::string(FixedFieldText(info->m_pDetail->market, 5))
                                           : std::string();
    m_bAmount = ConverCheckCodeType(m_strCode.c_str());
    m_pData->GetTikData();
    // NOTE: the ring cursor stays before the oldest record: a full ring whose
    // write index came round to 0 would otherwise read as holding nothing.
    m_nTotal = static_cast<int>(m_pData->m_aTik.size());
    m_Rows.clear();
    // Forgets the last trade of the earlier series, so its time cannot make MergeRing skip trades
    // of this one.
    m_bHasLast = false;
    Invalidate(false);
    if (m_Titles.empty()) return;
    const int titles = static_cast<int>(m_Titles.size());
    m_nGroupWidth = titles * kColumnWidth;
    m_nDisplayMode = m_pNode ? m_pNode->m_nTickDisplay : 0;
    // Rows per page and groups must both be set before PageSize is used below. With 45 ticks and 2
    // groups of 20 rows the page starts at tick 5.
    m_nRowsPerPage = RowsThatFit();
    if (m_nDisplayMode == 1) {
        m_nGroups = TickGroupsAcross(ClientRect().Width(), m_nGroupWidth);
        // NOTE: a series shorter than a page starts at its oldest tick, not
        // where an earlier code's page stood.
        ShowPageFrom(std::max(0, m_nTotal - PageSize()));
        return;
    }
    m_nGroups = 1;
    // The series runs from oldest to newest, and each insertion goes on top. Past kMaxRows the
    // oldest rows fall away, so the newest trades are the ones kept.
    for (const TIK& tick : m_pData->m_aTik) InsertTick(tick);
    m_nFirst = static_cast<int>(m_Rows.size());
}

// Gives one group's cells in title order, without separators or padding; the insertion helpers
// widen them to the full row. The snapshot serves only the nature text.
std::vector<std::string> CTikListView::CellsOf(const TIK& tick) const {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    const bool hasSnapshot = ConverAccessSnapshot(m_strCode.c_str(), &snapshot, 1, &index);
    const std::string nature = TickNature(tick, hasSnapshot, static_cast<char>(snapshot.exchangeId));
    std::vector<std::string> cells;
    for (const int title : m_Titles) cells.push_back(TickCellText(title, tick, m_nDecimals, m_bAmount, nature));
    return cells;
}

void CTikListView::InsertTick(const TIK& tick) {
    InsertSinglePageRow(m_Rows, CellsOf(tick), TickColumnCount(m_nGroups, static_cast<int>(m_Titles.size())));
    m_LastTick = tick;
    m_bHasLast = true;
}

void CTikListView::InsertMultiPage(const TIK& tick) {
    InsertMultiPageRow(m_Rows, CellsOf(tick), m_nGroups, m_nRowsPerPage);
    m_LastTick = tick;
    m_bHasLast = true;
}

// Ticks go in oldest first, so the last one of the page ends at the top of the first group. The
// range is cut at both ends of the series, so a short series leaves a part-filled page.
void CTikListView::ShowPageFrom(int first) {
    m_nFirst = first;
    m_Rows.clear();
    const std::vector<TIK>& series = m_pData->m_aTik;
    for (int i = std::max(0, first); i < first + PageSize() && i < static_cast<int>(series.size()); ++i)
        InsertMultiPage(series[static_cast<size_t>(i)]);
    // The newest tick of the series stays the one real-time ticks follow.
    if (!series.empty()) {
        m_LastTick = series.back();
        m_bHasLast = true;
    }
    Invalidate(false);
}

int CTikListView::Scroll(TickScroll move) {
    const int first = TickScrollFirst(move, m_nFirst, m_nTotal, m_nRowsPerPage, m_nGroups);
    if (first < 0) return 0;
    ShowPageFrom(first);
    return 1;
}

void CTikListView::MergeRing() {
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info || m_Titles.empty()) return;
    // Get is given no buffer length, so the buffer must have room for the ring's whole capacity
    // even though fewer ticks are used.
    std::vector<TIK> ticks(static_cast<size_t>(std::max(kRingRead, info->m_TickRing.GetCapacity())));
    const int read = info->m_TickRing.Get(ticks.data(), &m_nRingCursor);
    std::vector<TIK>& series = m_pData->m_aTik;
    for (int i = 0; i < read && i < kRingRead; ++i) {
        const TIK& tick = ticks[static_cast<size_t>(i)];
        // Only strictly older trades are skipped; several trades can share a second, so equal
        // times pass.
        if (m_bHasLast && TimeKey(m_LastTick) > TimeKey(tick)) continue;
        if (m_nDisplayMode != 1) {
            InsertTick(tick);
            continue;
        }
        series.push_back(tick);
        // A page of older ticks slides on by one: the tick after it comes in.
        // NOTE: the newest page stays where it is until it is full; moving
        // its first tick on before would leave it past the series.
        const size_t after = static_cast<size_t>(m_nFirst + PageSize());
        const bool newest = m_nFirst + PageSize() >= m_nTotal;
        // The series already holds the new tick here. On a page of 40 starting at 0 of 100 ticks,
        // series[40] comes in and the page becomes 1 to 40; on the newest page, starting at 60,
        // the new tick itself comes in and the start becomes 61.
        const TIK row = !newest && after < series.size() ? series[after] : tick;
        if (!newest || m_nTotal >= PageSize()) ++m_nFirst;
        ++m_nTotal;
        InsertMultiPage(row);
        // InsertMultiPage has just noted the row it inserted, which may be an older tick, so the
        // newest is put back for the time check.
        m_LastTick = tick;
    }
    if (m_nDisplayMode == 1 && read > 0 && HeightChanged()) SetTreeNode(m_pNode);
    if (read > 0) Invalidate(false);
}

LResult CTikListView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_QUOTE_UPDATE) return Window::OnMessage(number, wParam, lParam);
    // The message carries the code as a pointer to text. Trailing blanks are cut because the
    // comparison with m_strCode is exact.
    std::string code = wParam ? reinterpret_cast<const char*>(wParam) : "";
    while (!code.empty() && code.back() == ' ') code.pop_back();
    if (m_pNode && code == m_strCode && lParam == kUpdateNewPrice) MergeRing();
    return 1;
}

// The base class runs first, and UpdateFont then measures against the new client area.
void CTikListView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    UpdateFont();
}

void CTikListView::UpdateFont() {
    // A multi-page list lays its groups out again when its rows no longer fit.
    if (m_pNode && m_nDisplayMode == 1 && RowsThatFit() != m_nRowsPerPage) ReloadTicks();
    Invalidate(false);
}

void CTikListView::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    // Fills the whole client area, so the header and the space below the last row have a
    // background before any text is drawn.
    dc.FillSolidRect(client, TickRowColor(g_nSkinType, 1));
    dc.SetBkMode(TRANSPARENT);
    DrawStateSaver saved(dc);
    dc.SelectFont(Palette().m_lfFonts[FONT_TITLE]);
    DrawHeader(dc);
    const int height = RowHeight();
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        const int top = HeaderHeight() + static_cast<int>(row) * height;
        // The first row wholly below the window ends the loop; one that is partly visible is still
        // drawn.
        if (top >= client.bottom) break;
        DrawRow(dc, row, Rect{0, top, client.right, top + height});
    }
}

// The separator column takes no width of its own: groups start at multiples of m_nGroupWidth and
// the bar straddles the border. With 3 titles group 1 starts at 240 and its bar spans 236 to 244.
void CTikListView::DrawHeader(DeviceContext& dc) {
    dc.SetTextColor(Palette().Color(SLOT_TITLE_TEXT));
    const int titles = static_cast<int>(m_Titles.size());
    for (int g = 0; g < m_nGroups; ++g) {
        const int left = g * m_nGroupWidth;
        if (g > 0) dc.DrawText("|", Rect{left - 4, 0, left + 4, HeaderHeight()}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        for (int i = 0; i < titles; ++i) {
            const Rect cell{left + i * kColumnWidth, 0, left + (i + 1) * kColumnWidth, HeaderHeight()};
            dc.DrawText(TickTitleText(m_Titles[static_cast<size_t>(i)]), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void CTikListView::DrawRow(DeviceContext& dc, size_t row, const Rect& rect) {
    dc.FillSolidRect(rect, TickRowColor(g_nSkinType, static_cast<int>(row)));
    const CChartPalette& palette = Palette();
    const TickListColors colors{palette.Color(SLOT_TITLE_TEXT), palette.Color(SLOT_RISE), palette.Color(SLOT_FALL)};
    const std::vector<std::string>& cells = m_Rows[row];
    const size_t titles = m_Titles.size();
    for (size_t column = 0; column < cells.size(); ++column) {
        // Skipping the separator keeps the title index below in range, and skipping empty cells
        // lets the volume's first character be dropped. With 4 titles, column 7 is title 2 of
        // group 1 and starts at 320 + 160 = 480 pixels.
        if (cells[column].empty() || column % (titles + 1) == titles) continue;
        const int title = m_Titles[column % (titles + 1)];
        // The last row has nothing below it, so its price stays in the plain colour, even where
        // the earlier trade stands at the top of the next group.
        const std::string below = row + 1 < m_Rows.size() ? m_Rows[row + 1][column] : std::string();
        dc.SetTextColor(TickCellColor(title, cells[column], below, colors));
        // The volume's first character marks the side and is not drawn.
        const std::string text = title == kTickVolume ? cells[column].substr(1) : cells[column];
        const uint32_t align = title == kTickTime ? DT_CENTER : DT_RIGHT;
        const int left = static_cast<int>(column / (titles + 1)) * m_nGroupWidth +
                         static_cast<int>(column % (titles + 1)) * kColumnWidth;
        // Both edges sit 3 pixels to the left, which leaves a gap between a right-aligned number
        // and the next column.
        const Rect cell{left - 3, rect.top, left + kColumnWidth - 3, rect.bottom};
        dc.DrawText(text, cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

namespace {

// IsListCommand and AddListCommandSpans both read this table. An id added here also needs its own
// branch in OnCommand, which treats any list command other than the titles and multi-page ones as
// single page.
constexpr uint32_t kListCommands[] = {CTikListView::kMultiPage, CTikListView::kSinglePage, CTikListView::kSetTitles};

}  // namespace

bool CTikListView::IsListCommand(uint32_t id) {
    return std::find(std::begin(kListCommands), std::end(kListCommands), id) != std::end(kListCommands);
}

void CTikListView::AddListCommandSpans(platform::ui::CommandSpans& spans) {
    for (uint32_t id : kListCommands) platform::ui::AddCommand(spans, id);
}

platform::ui::CommandSpans CTikListView::HandledCommands() {
    platform::ui::CommandSpans spans;
    AddListCommandSpans(spans);
    AddScreenCommandSpans(spans);
    return spans;
}

bool CTikListView::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (IsListCommand(id)) {
        if (id == kSetTitles)
            OnSetTitles();
        else
            SetDisplayMode(id == kMultiPage ? 1 : 0);
        return true;
    }
    // The page above switches its screens.
    if (ForwardScreenCommand(*this, id) || ForwardBackToList(*this, id)) return true;
    return Window::OnCommand(id, notifyCode);
}

bool CTikListView::OnUpdateCommand(CommandState& state) {
    if (state.id == kMultiPage || state.id == kSinglePage) {
        // Only the mode that is not showing can be chosen: in mode 0 multi-page is enabled and
        // single page is not, and in mode 1 the reverse.
        state.Enable((m_nDisplayMode == 1) == (state.id == kSinglePage));
        return true;
    }
    if (state.id == kSetTitles) {
        state.Enable(m_pNode != nullptr);
        return true;
    }
    return Window::OnUpdateCommand(state);
}

void CTikListView::OnLButtonDown(uint32_t flags, Point point) {
    if (m_pNode && m_pNode->m_nPageViewType == PageViewType::QuoteBoard) ActivateTradeDetailPane(*this);
    Window::OnLButtonDown(flags, point);
}

void CTikListView::OnSetTitles() {
    const ChartServices& services = TheChartServices();
    if (services.writePaceLog) services.writePaceLog("CTikListView 设置抬头");
    CStockDlg dialog(this);
    dialog.m_nTitleType = TITLE_SET_TICK_LIST;
    for (const int title : m_Titles) dialog.m_listTitle.push_back(TickTitleText(title));
    if (dialog.DoModal() == IDOK && m_pNode) {
        // Runs while the node still holds the earlier titles; the lines after it overwrite them.
        if (services.pageHost) services.pageHost->PushPageHistory();
        m_pNode->m_nTickColumn.fill(-1);
        size_t slot = 0;
        for (const std::string& text : dialog.m_listTitle) {
            const int title = TickTitleOf(text);
            // Known titles are packed without gaps, since a -1 between them would end the list in
            // LoadTitles. Unknown texts and those beyond the last slot are dropped.
            if (title >= 0 && slot < m_pNode->m_nTickColumn.size()) m_pNode->m_nTickColumn[slot++] = title;
        }
        // Must be set before the rebind below: a pick that equals a default set, such as time and
        // price alone, would otherwise be replaced by the instrument's own default.
        m_pNode->m_bTickTitlesChosen = 1;
        // NOTE: the page is marked modified so that the pick is saved with it.
        if (services.pageHost) services.pageHost->MarkPageModified();
        SetTreeNode(m_pNode);
    }
    const Rect client = ClientRect();
    // Posted after a cancelled dialog as well; it reaches OnSize only once this handler has
    // returned to the message loop.
    PostMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(client.Width(), client.Height()));
    Invalidate(true);
}

int CTikListView::ChangeColumnTitle(int, int) {
    CMyTitleChange dialog(this);
    if (dialog.DoModal() != IDOK) return 0;
    if (!m_pNode || m_Titles.empty()) return -1;
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    Invalidate(true);
    return 1;
}

// A press in the title band opens the dialog first and then goes on as an ordinary right press,
// whatever the dialog's answer.
void CTikListView::OnRButtonDown(uint32_t flags, Point point) {
    if (point.y < kTitleChangeBand) ChangeColumnTitle(point.x, point.y);
    if (m_pNode && m_pNode->m_nPageViewType == PageViewType::QuoteBoard && OfferTradeDetailMenu(*this, point)) return;
    Window::OnRButtonDown(flags, point);
}

void CTikListView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    // Rebinding before the key is handled makes a page move count in rows of the present height.
    // Esc is left out.
    if (m_pNode && key != VK_ESCAPE && HeightChanged()) SetTreeNode(m_pNode);
    for (const PageKey& page : kPageKeys) {
        if (page.key != key) continue;
        // NOTE: the key is the list's whether it moved or not; another set
        // number runs no action.
        RunShortcutAction(ShortcutSet(), page.action, *this);
        return;
    }
    // Up, Down and every other key end here; Enter and Esc go to the page.
    if (key != VK_ESCAPE && key != VK_RETURN) return;
    // Only Enter and Esc get this far; the base class sees them when ForwardPageKey does not take
    // them.
    ShowHiddenMenuBar();
    // A trade-detail page handles its panes' keys.
    if (ForwardPageKey(*this, key)) return;
    Window::OnKeyDown(key, repeatCount, flags);
}

// The tick list takes the trades only.
bool CTikListView::HearsQuote(int32_t kind) const { return kind == kUpdateNewPrice && IsNodeOnShownPage(Node()); }
BatchTaking CTikListView::TakesBatch() const { return BatchTaking::Ignores; }
