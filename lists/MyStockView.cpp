/*
 * Keeps a scrollable grid of quotes, one row a code and one column a field, and paints it from the
 * stock records its rows point at. BindPane copies codes, titles, widths and field ids from the
 * page's node, and LoadCodeList turns the codes into rows. Later edits go to the grid's lists and
 * the node's together, so that one index means the same row or column in both. Rows in view are
 * registered for snapshots; a quote update marks columns in m_Flashes and invalidates the row's
 * band, and the flash timer removes the mark. A mouse press starts a drag state that the release
 * ends.
 */
#include "lists/MyStockView.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "lists/CellFlashClass.h"
#include "lists/CustomCodes.h"
#include "lists/GridServiceCalls.h"
#include "lists/QuoteListNode.h"
#include "market/AllCodeInfo.h"
#include "market/CodeBookRecords.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Records.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"

using namespace platform::ui;

// The one shared set of hooks, made on the first call. A hook may be unset, so the code here tests
// it before calling.
QuoteListServices& TheQuoteListServices() {
    static QuoteListServices services;
    return services;
}

namespace {

constexpr ColorRef kHighlightFill = Rgb(0, 0, 255);
constexpr ColorRef kHighlightText = Rgb(255, 255, 0);
constexpr ColorRef kSkin8FlashBack = Rgb(0, 26, 102);
constexpr ColorRef kSkin8Name = Rgb(216, 216, 0);
constexpr int kFitWithoutClient = 34;
constexpr const char* kCantFindPage = "error,can't find plist";
constexpr const char* kSelfSelectPage = "自选.TPT";
constexpr const char* kUpMark = "↑";
constexpr const char* kDownMark = "↓";

// The base field a "来源" variant is drawn as.
int DrawnField(int id) {
    // Ids 57 to 67 index the table from 0: 57 is drawn as 7, 60 as 3 and 67 as 49. An id outside
    // that range is drawn as itself. The table must hold one entry for each id in the range.
    constexpr int kSourceBase[] = {7, 4, 5, 3, 6, 51, 52, 53, 54, 48, 49};
    return id >= 57 && id <= 67 ? kSourceBase[id - 57] : id;
}

// The range test also serves columns without a field: their id is -1, which gives an empty text
// instead of a read before the array.
std::string CellText(const STOCK_CELLS& cells, int id) {
    if (id < 0 || id >= kQuoteFieldCount) return {};
    return std::string(FixedFieldText(cells.texts[id], kCellTextSize));
}

// Only the right end is cut. Codes are compared through this, so one padded with trailing blanks
// still equals the bare code.
std::string Trimmed(std::string_view text) { return std::string(TrimRight(text)); }

int64_t Now() { return platform::NowSeconds(); }



// Gives 0 both for an unknown instrument and for one without a detail record.
int CommodityTypeOf(const tagALL_CODE_INFO* info) {
    return info && info->m_pDetail ? info->m_pDetail->commodityType : 0;
}

// Works on its own copy of the font, so the caller's font is unchanged. A height of 0 keeps the
// height the font came with.
Font WithFace(Font font, const char* face, int height = 0) {
    font.face = face;
    if (height) font.height = height;
    return font;
}

// Empty and inverted rectangles are skipped, so callers may pass edges computed from very narrow
// columns. In a column 2 pixels wide, the innermost title fill runs from x + 2 to x and draws
// nothing.
void FillRect(DeviceContext& dc, int left, int top, int right, int bottom, ColorRef color) {
    if (right > left && bottom > top) dc.FillSolidRect({left, top, right, bottom}, color);
}

}  // namespace

namespace grid_calls {

void PaceLog(const char* className, const char* action) {
    if (TheChartServices().writePaceLog) TheChartServices().writePaceLog(std::string(className) + action);
}

void PushPageHistory() {
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
}

// False means either that no hook is set or that the hook failed. The user has been prompted by
// then, and callers must give up their change before touching a list.
bool MarkPageModified() {
    const QuoteListServices& services = TheQuoteListServices();
    if (services.markPageModified && services.markPageModified()) return true;
    PromptMessage(kCantFindPage, "");
    return false;
}

void CollectActivePageCodes() {
    if (TheQuoteListServices().collectActivePageCodes) TheQuoteListServices().collectActivePageCodes();
}

}  // namespace grid_calls

using grid_calls::CollectActivePageCodes;
using grid_calls::MarkPageModified;
using grid_calls::PushPageHistory;

// An id of -1 marks a column that has no field. The widths and ids set here stand until BindPane
// replaces them with the node's.
CMyStockView::CMyStockView() {
    m_nWidths.fill(100);
    m_nColumnIds.fill(-1);
    m_tMark = Now();
    SetBackgroundColor(Rgb(0, 0, 0));
}

CMyStockView::~CMyStockView() = default;

int CMyStockView::OnCreate() {
    if (Window::OnCreate() < 0) return -1;
    MakeFonts();
    UpdateMetrics();
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    // Both bars get a pointer to the same bitmap member, or null when the bitmap did not load, so
    // it has to be loaded before this loop.
    for (auto [bar, vertical, id] : {std::tuple{&m_HBarCtrl, false, kHorizontalBarId}, std::tuple{&m_VBarCtrl, true, kVerticalBarId}}) {
        bar->CreateBar(this, this, vertical, id);
        bar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    }
    PlaceBars();
    m_tMark = Now();
    // StepFlash takes kFlashPeriodMs off a flash at each tick, so the timer's period and that step
    // must stay the same constant for flashes to last their time.
    SetTimer(kFlashTimer, kFlashPeriodMs);
    return 0;
}

void CMyStockView::OnDestroy() {
    KillTimer(kFlashTimer);
    // NOTE: every change of the rows or columns writes the node at once, so
    // the node needs no write-back here.
    Window::OnDestroy();
}

// Copies the node's columns and codes into the grid and keeps a plain pointer to the node for
// later write-backs. The rows are loaded last, because loading them needs the node's font and the
// finished titles and widths.
bool CMyStockView::BindPane(const PaneBinding& pane) {
    CQuoteListNode* node = &pane.NodeAs<CQuoteListNode>();
    m_pNode = node;
    m_nSelectedRow = node->m_nSelRow;
    m_Codes = node->m_CodeList;
    m_nColumnIds.fill(-1);
    // Titles past kMaxColumns are cut here, so the column count taken from this list below can
    // safely index the fixed width and id arrays.
    m_Titles.assign(node->m_TitleList.begin(),
                    node->m_TitleList.begin() + std::min<std::ptrdiff_t>(kMaxColumns, std::ssize(node->m_TitleList)));
    for (int i = 0; i < kMaxColumns; ++i) {
        // NOTE: a saved width below one pixel would hide its column for good.
        m_nWidths[static_cast<size_t>(i)] = std::max(1, node->m_nTitleWidth[static_cast<size_t>(i)]);
        m_nColumnIds[static_cast<size_t>(i)] = node->m_nTitleId[static_cast<size_t>(i)];
    }
    m_nColumnCount = static_cast<int>(m_Titles.size());
    RebuildTitleFormats();
    ResolveColumnIds();
    LoadBoundRows();
    return true;
}

// Without a node the fonts stay as they are. The small font is the quote font with another face
// and height; PaintRows selects it for the cells, and PaintCell changes to the quote font for
// names.
void CMyStockView::MakeFonts() {
    if (!m_pNode) return;
    m_QuoteFont = m_pNode->m_lfFont;
    m_SmallFont = WithFace(m_QuoteFont, "system", -13);
}

// Both heights come from m_QuoteFont, so MakeFonts has to run first when the node's font changed.
// The row height is a divisor in the hit tests and row counts and must not be zero when they run.
void CMyStockView::UpdateMetrics() {
    m_nRowHeight = grid::RowHeight(m_QuoteFont);
    m_nTitleHeight = grid::TitleHeight(m_QuoteFont, m_bShowTitle != 0);
}

int CMyStockView::FirstVisibleRow() const { return grid::FirstVisibleRow(m_nTop, m_nTitleHeight, m_nRowHeight); }

// The 1 added counts a row cut off at the bottom: a height of 610 with rows of 20 gives 30 + 1 =
// 31. The title's height is not taken off, so the count can run past the last row seen. An area
// without height uses a fixed count.
int CMyStockView::RowsThatFit() const {
    const int height = GridArea().Height();
    return height == 0 ? kFitWithoutClient : height / m_nRowHeight + 1;
}

// Painting, hit tests and flashing take their column spans from here, so they agree on positions
// under the same column scroll.
std::vector<grid::ColumnSpan> CMyStockView::Shown() const {
    return grid::ShownColumns(m_nWidths, m_nColumnCount, m_nColumnScroll);
}

// Null covers a missing row, a code the code table does not know and an instrument without a
// stock. The stock stays owned by its code table entry.
CStock* CMyStockView::GetRowStock(const tagSTOCK_INFO* row) const {
    return row && row->m_pInfo ? row->m_pInfo->m_pStock.get() : nullptr;
}

// Maps a row on the screen to its place in m_Rows. While rolling, the turn count shifts the rows
// and wraps them round: with 10 rows and a count of 3, screen row 8 shows row (8 + 3) % 10 = 1.
int CMyStockView::DataRowOf(int k) const {
    const int rows = static_cast<int>(m_Rows.size());
    return m_bRolling && rows > 0 ? (k + m_nTurnCount) % rows : k;
}

// Switching off clears the turn count, so screen rows and data rows coincide again, and repaints.
// Switching on changes nothing on the screen until the page turn timer next counts.
void CMyStockView::SetRolling(bool rolling) {
    m_bRolling = rolling ? 1 : 0;
    if (rolling) return;
    m_nTurnCount = 0;
    Invalidate(true);
}

// Moves the snapshot registrations along with the rolling window. The window is held as data row
// numbers and may wrap: with 10 rows, a turn count of 8 and screen rows 0 to 4, it runs from row 8
// to row 2. An unchanged window returns before any registration is touched.
void CMyStockView::RegisterRollingRows(int first, int end) {
    const int rows = static_cast<int>(m_Rows.size());
    if (end <= first || end <= 0 || rows == 0) return;
    const int newFirst = (m_nTurnCount + first) % rows;
    const int newLast = (m_nTurnCount + end - 1) % rows;
    if (newFirst == m_nRollingFirst && newLast == m_nRollingLast) return;
    const auto removeRows = [this](int from, int to) {
        for (int i = from; i <= to && i < std::ssize(m_Rows); ++i)
            if (const CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(i)].get()))
                m_RegisteredCodes.RemoveCode(VIEW_CODE{stock->GetFieldText(FIELD_CODE).value_or(""), {}, this, Handle().id});
    };
    // A bound of -1 means that no window has been registered since the rows were loaded, so there
    // is nothing to remove.
    if (m_nRollingFirst >= 0 && m_nRollingLast >= 0) {
        if (m_nRollingFirst < newFirst)
            removeRows(m_nRollingFirst, newFirst - 1);
        else if (m_nRollingLast > newLast) {
            // An old last row beyond the present list shows that the kept numbers no longer fit
            // the rows, so the whole registration is dropped instead of a range.
            if (m_nRollingLast >= rows)
                m_RegisteredCodes.RemoveAll();
            else
                removeRows(newLast, m_nRollingLast);
        }
    }
    m_nRollingFirst = newFirst;
    m_nRollingLast = newLast;
    // Adding has to follow removing: when the window's end moves back, the removal above includes
    // row newLast, which is still in view and is registered again here.
    for (int k = first; k < end; ++k)
        if (const CStock* stock = GetRowStock(m_Rows[static_cast<size_t>((k + m_nTurnCount) % rows)].get()))
            m_RegisteredCodes.AddCode(
                VIEW_CODE{stock->GetFieldText(FIELD_CODE).value_or(""), {DATATYPE_SNAPSHOT}, this, Handle().id});
}

// Only adds, never removes, so a caller that wants just these rows registered calls RemoveAll
// first. `first` may be negative and `end` may pass the last row; rows without a stock are passed
// over.
void CMyStockView::RegisterVisibleRows(int first, int end) {
    for (int i = std::max(0, first); i < end && i < std::ssize(m_Rows); ++i) {
        const CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(i)].get());
        if (!stock) continue;
        const std::string code = stock->GetFieldText(FIELD_CODE).value_or("");
        m_RegisteredCodes.AddCode(VIEW_CODE{code, {DATATYPE_SNAPSHOT}, this, Handle().id});
    }
}

// Builds the rows anew from m_Codes. An unknown code still gets a row, with a null m_pInfo,
// because the row commands use one index for both lists. The rolling bounds and the flashes hold
// row numbers, so they are cleared along with the rows.
void CMyStockView::LoadCodeList() {
    m_Rows.clear();
    m_nRollingFirst = m_nRollingLast = -1;
    m_Flashes.clear();
    m_nTop = 0;
    MakeFonts();
    m_Rows.reserve(m_Codes.size());
    for (const std::string& code : m_Codes) {
        auto row = std::make_unique<tagSTOCK_INFO>();
        row->m_pInfo = FindCodeInfo(code);
        // At most seven bytes are stored, the same length that the duplicate search in AddCodesAt
        // reads back.
        std::memcpy(row->m_szCode, code.data(), std::min<size_t>(code.size(), 7));
        m_Rows.push_back(std::move(row));
    }
    FinishRowLoad();
    SaveCustomCodes();
}

// The end of a row load, called here and by CMetalStockView. The node's flags are copied before
// UpdateMetrics because the title height depends on m_bShowTitle, and the bars are set after it.
// Registration begins at row 0 because the load has just scrolled to the top.
void CMyStockView::FinishRowLoad() {
    m_nTotalWidth = grid::TotalWidth(m_nWidths, static_cast<int>(m_Titles.size()));
    if (m_pNode) {
        m_bShowHScroll = m_pNode->m_bShowHScroll;
        m_bShowVScroll = m_pNode->m_bShowVScroll;
        m_bShowTitle = m_pNode->m_bFlag1;
    }
    UpdateMetrics();
    PlaceBars();
    SetBarRanges();
    if (!m_Rows.empty()) {
        m_RegisteredCodes.RemoveAll();
        RegisterVisibleRows(0, RowsThatFit());
    }
}

// Each LoadCodeList ends here, so the page name test is what keeps the other pages' grids from
// overwriting the user's own list in setup.ini.
void CMyStockView::SaveCustomCodes() {
    const QuoteListServices& services = TheQuoteListServices();
    if (!services.currentPageName || services.currentPageName() != kSelfSelectPage) return;
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", SelfSelectValue(m_Codes));
}

void CMyStockView::SetScrollBarFlags(const CQuoteListNode& node) {
    m_bShowHScroll = node.m_bShowHScroll;
    m_bShowVScroll = node.m_bShowVScroll;
}

// Reads `buffer` by the kind of change in wParam. For kChangeByExchange its first byte is an
// exchange id and that exchange's codes are added at the end; otherwise it holds one code of up to
// seven bytes, which goes to the front. A change with wParam 0 is refused on the default template.
LResult CMyStockView::OnChangeCode(WParam wParam, const char* buffer) {
    if (wParam == kChangeLinkedBroadcast) return 0;
    const QuoteListServices& services = TheQuoteListServices();
    if (wParam == 0 && services.isDefaultTemplate && services.isDefaultTemplate()) return 0;
    if (!buffer) return 0;
    std::vector<std::string> codes;
    if (wParam == kChangeByExchange) {
        // The cast keeps ids above 127 from turning negative where char is signed.
        const tagEXCHANGE_SORT_INFO* exchange = FindExchangeById(static_cast<uint8_t>(buffer[0]));
        if (!exchange) return 0;
        for (const auto& entry : exchange->unsortedCodes)
            codes.emplace_back(FixedFieldText(entry->code, sizeof entry->code));
    } else {
        codes.emplace_back(FixedFieldText(buffer, 7));
    }
    const int registerFrom = AddCodesAt(codes, wParam == kChangeByExchange);
    if (registerFrom < 0) return 0;
    RegisterVisibleRows(registerFrom, registerFrom + RowsThatFit());
    if (wParam == 0 && services.markPageModified) services.markPageModified();
    CollectActivePageCodes();
    return 0;
}

// Adds the codes as rows; the first row to register from, or -1 when the
// change stopped.
int CMyStockView::AddCodesAt(const std::vector<std::string>& codes, bool append) {
    const int height = GridArea().Height();
    const int rowHeight = m_nRowHeight;
    // Set by the first code handled, whether new or a duplicate. That code alone decides the
    // scroll position and the highlight; the rest of an exchange's codes leave the view where it
    // is.
    bool fixed = false;
    int offset = 0;
    int registerFrom = 0;
    // Makes the highlight computed at the end equal to row i. Take a title and rows of 20, a
    // height of 420 and m_nTop 0: n is -1 and f is 20. Row 5 is in view, so the offset is 6 and
    // the highlight is -1 + 6 = 5. Row 30 is not, so m_nTop becomes 620 and the highlight is (620
    // - 20) / 20 = 30.
    const auto fixAtDuplicate = [&](int i) {
        const int n = (m_nTop - m_nTitleHeight) / rowHeight;
        const int f = (height - m_nTitleHeight) / rowHeight;
        if (i < n || i > n + f) {
            m_nTop = std::max(0, m_nTitleHeight + i * rowHeight);
            if (m_nTop < 1) m_nTop = 0;
            registerFrom = i;
        } else {
            offset = i - n;
        }
    };
    // Where old rows leave room below, the offset leads to the first appended row. With 3 old rows
    // of 20, a title of 20, a height of 420 and m_nTop 0, `below` is 80, m_nTop becomes 20 and the
    // offset is (60 + 20 - 20) / 20 = 3, the index that the appended row gets.
    const auto fixAtEnd = [&](int oldCount) {
        const int below = oldCount * rowHeight + m_nTitleHeight - m_nTop;
        if (below < height) {
            m_nTop = std::max(m_nTop, m_nTitleHeight);
            offset = (oldCount * rowHeight + m_nTitleHeight - m_nTop) / rowHeight;
        } else {
            m_nTop = rowHeight;
        }
    };
    for (const std::string& code : codes) {
        tagALL_CODE_INFO* info = FindCodeInfo(code);
        if (!info || !info->m_pStock) return -1;
        const std::string key = Trimmed(code);
        const auto duplicate = std::find_if(m_Rows.begin(), m_Rows.end(), [&](const auto& row) {
            return Trimmed(FixedFieldText(row->m_szCode, 7)) == key;
        });
        if (duplicate != m_Rows.end()) {
            if (!fixed) fixAtDuplicate(static_cast<int>(duplicate - m_Rows.begin()));
            fixed = true;
            WriteDownLoadLog("mystock添加商品重复：" + code + "\r\n");
            continue;
        }
        const int oldCount = static_cast<int>(m_Rows.size());
        auto row = std::make_unique<tagSTOCK_INFO>();
        row->m_bState = 1;
        row->m_pInfo = info;
        // The source field may fill its array without a terminator, so its length is measured
        // within the array before the seven-byte limit is applied.
        std::memcpy(row->m_szCode, info->m_szCode, std::min<size_t>(strnlen(info->m_szCode, sizeof info->m_szCode), 7));
        // The code lists hold the grid's own form of an entry, which a derived grid can change:
        // CMetalStockView writes "1,code,".
        const std::string text = EntryOfCode(row->m_szCode);
        // The rows, m_Codes and the node's list grow at the same end, which keeps one index valid
        // for all three.
        if (append) {
            m_Rows.push_back(std::move(row));
            m_Codes.push_back(text);
            if (m_pNode) m_pNode->m_CodeList.push_back(text);
        } else {
            m_Rows.insert(m_Rows.begin(), std::move(row));
            m_Codes.insert(m_Codes.begin(), text);
            if (m_pNode) m_pNode->m_CodeList.insert(m_pNode->m_CodeList.begin(), text);
            // A row put in front pushes the others down by one, so the highlighted and the pointed
            // row move with it. A negative number means none and stays.
            if (m_nHighlightRow >= 0) ++m_nHighlightRow;
            if (m_nPointerRow >= 0) ++m_nPointerRow;
        }
        if (!fixed) fixAtEnd(oldCount);
        fixed = true;
    }
    if (m_Rows.empty()) return -1;
    m_nHighlightRow = (m_nTop - m_nTitleHeight) / rowHeight + offset;
    m_bHighlightPainted = true;
    // Flashes are keyed by row number, and an insertion in front makes the old numbers point at
    // other rows.
    m_Flashes.clear();
    Invalidate(true);
    return registerFrom;
}

void CMyStockView::RemoveSelectedRow() {
    const int first = FirstVisibleRow();
    const int count = static_cast<int>(m_Rows.size());
    if (m_nSelectedRow < first || m_nSelectedRow >= first + std::min(count, first + RowsThatFit())) {
        PromptMessage("请先单击鼠标左键选择货币");
        return;
    }
    // Marking the page is the step that can fail, so it comes before anything changes; the history
    // is pushed while the old code is still listed.
    if (!MarkPageModified()) return;
    PushPageHistory();
    const auto at = static_cast<size_t>(m_nSelectedRow);
    // Only the code lists lose the entry; Reload then makes the rows again from m_Codes. The lists
    // are checked for length separately, as either might be shorter than the rows.
    if (at < m_Codes.size()) m_Codes.erase(m_Codes.begin() + static_cast<std::ptrdiff_t>(at));
    if (m_pNode && at < m_pNode->m_CodeList.size())
        m_pNode->m_CodeList.erase(m_pNode->m_CodeList.begin() + static_cast<std::ptrdiff_t>(at));
    Reload();
    m_RegisteredCodes.RemoveAll();
    RegisterVisibleRows(first, std::min(static_cast<int>(m_Rows.size()), first + RowsThatFit()));
    m_tLastDeletion = Now();
    Invalidate(true);
}

// Rebuilds the rows, then posts a WM_SIZE with the present size, so that OnSize places the bars
// and registers the rows in view once the current handler is done.
void CMyStockView::Reload() {
    m_bReloading = 1;
    LoadCodeList();
    m_bReloading = 0;
    const Rect client = GridArea();
    // The height goes in the high word and the width in the low one, as WM_SIZE carries them: 800
    // by 600 gives 600 * 65536 + 800 = 39322400.
    PostMessage(WM_SIZE, SIZE_RESTORED, static_cast<LParam>((client.Height() << 16) | (client.Width() & 0xFFFF)));
    m_nHighlightRow = -1;
}

void CMyStockView::DeleteSelectedCode() {
    if (m_nSelectedRow >= static_cast<int>(m_Rows.size()) || m_nSelectedRow < 0) {
        PromptMessage("请先单击鼠标左键选择商品");
        return;
    }
    RemoveSelectedRow();
}

void CMyStockView::RefreshCodeList() {
    ShowHiddenMenuBar();
    Reload();
    Invalidate(true);
}

void CMyStockView::OnAddToCustom() {
    const int first = FirstVisibleRow();
    const int count = static_cast<int>(m_Rows.size());
    // The first bound can pass the end of the list: with 10 rows, row 5 at the top and 5 or more
    // that fit, it comes to 5 + 10 = 15. The comparison with `count` is what keeps the index below
    // within m_Rows.
    if (m_nSelectedRow < 0 || m_nSelectedRow >= first + std::min(count, first + RowsThatFit()) ||
        m_nSelectedRow >= count)
        return;
    const tagSTOCK_INFO& row = *m_Rows[static_cast<size_t>(m_nSelectedRow)];
    AddToSelfSelectList(std::string(row.m_szCode) + ",");
}

// A title that names no known field keeps the id the node had saved for it; a known one overwrites
// the id here and in the node.
void CMyStockView::ResolveColumnIds() {
    const int count = std::min<int>(m_nColumnCount, static_cast<int>(m_Titles.size()));
    for (int i = 0; i < count; ++i) {
        const int id = FindQuoteFieldId(m_Titles[static_cast<size_t>(i)]);
        if (id < 0) continue;
        m_nColumnIds[static_cast<size_t>(i)] = id;
        if (m_pNode) m_pNode->m_nTitleId[static_cast<size_t>(i)] = id;
    }
}

void CMyStockView::ApplyTitleFormats() {
    for (size_t i = 0; i < m_TitleFormats.size() && i < kMaxColumns; ++i) {
        // NOTE: the page's title-format table holds one entry per quote field,
        // titled as the field; a title outside it keeps its values and id.
        const int id = FindQuoteFieldId(m_TitleFormats[i]->m_strTitle);
        if (id < 0) continue;
        m_nColumnIds[i] = id;
        if (m_pNode) m_pNode->m_nTitleId[i] = id;
    }
    Invalidate(true);
}

// Makes one format per title in column order, since painting looks up a column's caption here by
// its index. ApplyTitleFormats reads the titles from these formats, so it can run only after they
// are rebuilt.
void CMyStockView::RebuildTitleFormats() {
    m_TitleFormats.clear();
    for (const std::string& title : m_Titles) {
        // A column's own entry starts white on red until the page's entry is applied.
        auto format = std::make_unique<CTitleFormat>(CTitleFormat{title, 0xFFFFFF, 0xFF});
        m_TitleFormats.push_back(std::move(format));
    }
    ApplyTitleFormats();
    m_nColumnCount = static_cast<int>(m_Titles.size());
}

// Swaps the whole set of columns, which is also how inserting and deleting a column work. A title
// that was already shown brings its width along, a title shown twice uses the width of its first
// column, and a new title takes the width already standing at its position.
void CMyStockView::ReplaceColumns(const std::vector<std::string>& titles) {
    if (m_Titles.empty()) return;
    if (!MarkPageModified()) return;
    PushPageHistory();
    // NOTE: a grid holds at most 70 columns; titles past that are dropped.
    const std::vector<std::string> wanted(titles.begin(),
                                          titles.begin() + std::min<std::ptrdiff_t>(kMaxColumns, std::ssize(titles)));
    // The old widths are read from a copy because the loop overwrites m_nWidths. Turning A (80), B
    // (120) into B, A must give 120, 80; reading the live array would give 120 twice.
    const std::array<int, kMaxColumns> oldWidths = m_nWidths;
    for (size_t j = 0; j < wanted.size(); ++j) {
        const auto found = std::find(m_Titles.begin(), m_Titles.end(), wanted[j]);
        if (found != m_Titles.end()) m_nWidths[j] = oldWidths[static_cast<size_t>(found - m_Titles.begin())];
    }
    if (m_pNode) std::copy(m_nWidths.begin(), m_nWidths.end(), m_pNode->m_nTitleWidth.begin());
    m_Titles.clear();
    if (m_pNode) m_pNode->m_TitleList.clear();
    m_nColumnCount = static_cast<int>(wanted.size());
    // With no titles left the formats end up empty as well, and OnPaint then fills the window with
    // the plain background.
    if (wanted.empty()) {
        RebuildTitleFormats();
        return;
    }
    // Clears the ids behind the last new column in the grid and the node, so a longer set before
    // this one leaves no field there.
    for (size_t j = wanted.size(); j < kMaxColumns; ++j) {
        m_nColumnIds[j] = -1;
        if (m_pNode) m_pNode->m_nTitleId[j] = -1;
    }
    for (const std::string& title : wanted) {
        m_Titles.push_back(title);
        if (m_pNode) m_pNode->m_TitleList.push_back(title);
    }
    RebuildTitleFormats();
    // The old column scroll was chosen for the old set, so the new one is shown from its first
    // column.
    m_nColumnScroll = 0;
    m_nTotalWidth = grid::TotalWidth(m_nWidths, m_nColumnCount);
    Invalidate(true);
}

// The new column goes right of the clicked one and starts as the latest price. A full grid is
// refused here, as ReplaceColumns would otherwise cut off the last title to make room. Working on
// a copy of the titles leaves the grid unchanged if the page cannot be marked.
void CMyStockView::OnInsertColumn() {
    if (m_nClickedColumn < 0 || m_nClickedColumn >= m_nColumnCount || m_nColumnCount >= kMaxColumns) return;
    std::vector<std::string> titles = m_Titles;
    titles.insert(titles.begin() + m_nClickedColumn + 1, QuoteFieldTitle[FIELD_LATEST]);
    ReplaceColumns(titles);
}

void CMyStockView::OnDeleteColumn() {
    if (m_nClickedColumn < 0 || m_nClickedColumn >= m_nColumnCount) return;
    std::vector<std::string> titles = m_Titles;
    titles.erase(titles.begin() + m_nClickedColumn);
    ReplaceColumns(titles);
}

int CMyStockView::ColumnAtPoint(Point point) const { return grid::ColumnAtPoint(Shown(), point.x, m_nColumnScroll); }

// Notes which shown columns this kind of update repaints and starts the stock's countdown. Columns
// add up over several updates until the flash ends, while the kind is that of the latest one.
// Nothing is invalidated when no shown column is concerned.
void CMyStockView::FlashRow(const Rect& rowRect, CStock* stock, int kind, int row) {
    if (!m_pNode || !stock || row < 0 || row >= std::ssize(m_Rows)) return;
    const tagALL_CODE_INFO* info = m_Rows[static_cast<size_t>(row)]->m_pInfo;
    if (!info) return;
    RowFlash& flash = m_Flashes[row];
    flash.kind = kind;
    const int commodityType = CommodityTypeOf(info);
    for (const grid::ColumnSpan& column : Shown()) {
        const int id = m_nColumnIds[static_cast<size_t>(column.index)];
        if (id >= 0 && FlashRepaintsField(kind, id, commodityType)) flash.columns.set(static_cast<size_t>(column.index));
    }
    Rect band = rowRect;
    band.right = m_nPaintedWidth;
    if (flash.columns.any()) InvalidateRect(band, false);
    stock->m_nFlashTime = kFlashMs;
}

// A flash shows only while both halves hold: the row has an entry in m_Flashes and its stock still
// has time left. Otherwise no column is marked.
std::bitset<CMyStockView::kMaxColumns> CMyStockView::FlashedColumns(int row) const {
    const auto found = m_Flashes.find(row);
    if (found == m_Flashes.end()) return {};
    const CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(row)].get());
    return stock && stock->m_nFlashTime > 0 ? found->second.columns : std::bitset<kMaxColumns>{};
}

// Takes one timer period off the flashes of the rows in view. A row whose time runs out loses its
// entry before its band is invalidated, so the paint that follows draws it plain.
void CMyStockView::StepFlash() {
    const int first = FirstVisibleRow();
    const int last = first + GridArea().Height() / m_nRowHeight;
    for (int row = first; row <= last && row < std::ssize(m_Rows); ++row) {
        CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(row)].get());
        if (!stock || stock->m_nFlashTime <= 0) continue;
        stock->m_nFlashTime = static_cast<int16_t>(stock->m_nFlashTime - kFlashPeriodMs);
        if (stock->m_nFlashTime > 0) continue;
        stock->m_nFlashTime = 0;
        m_Flashes.erase(row);
        const int top = grid::RowTop(row, first, m_nTitleHeight, m_nRowHeight);
        InvalidateRect({0, top, GridArea().right, top + m_nRowHeight}, true);
    }
}

// Looks for the code among the rows in view only; a row scrolled away shows the new values when it
// is next painted.
void CMyStockView::OnQuoteUpdate(const std::string& code, int kind) {
    const std::string key = Trimmed(code);
    const int first = FirstVisibleRow();
    const int end = std::min<int>(static_cast<int>(m_Rows.size()), grid::OpenRowEnd(first, GridArea().Height(), m_nRowHeight));
    bool flashed = false;
    for (int row = first; row < end; ++row) {
        const tagALL_CODE_INFO* info = m_Rows[static_cast<size_t>(row)]->m_pInfo;
        if (!info || Trimmed(FixedFieldText(info->m_szCode, sizeof info->m_szCode)) != key) continue;
        const int top = grid::RowTop(row, first, m_nTitleHeight, m_nRowHeight);
        const Rect band{0, top, GridArea().right, top + m_nRowHeight};
        // A code listed twice flashes in its first row; the others show the
        // new values without a flash.
        if (flashed) {
            InvalidateRect(band, false);
            continue;
        }
        FlashRow(band, GetRowStock(m_Rows[static_cast<size_t>(row)].get()), kind, row);
        flashed = true;
    }
}

// The turn count simply rises here; PaintRows brings it back into the range of the rows before it
// is used for painting.
void CMyStockView::OnTimer(uint32_t id) {
    if (id == kFlashTimer) StepFlash();
    if (id == kPageTurnTimer && m_bRolling) {
        ++m_nTurnCount;
        Invalidate(true);
    }
    Window::OnTimer(id);
}

void CMyStockView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    m_nHorizontalOffset = 0;
    PlaceBars();
    // A taller window can show rows that were not registered yet. Rows registered before stay so.
    if (!m_Rows.empty()) RegisterVisibleRows(FirstVisibleRow(), FirstVisibleRow() + RowsThatFit());
}

LResult CMyStockView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    const Message* message = CurrentMessage();
    // A message's own block is preferred to the raw parameter for both code changes and quote
    // updates. The raw pointer sits in lParam for the first and in wParam for the second, whose
    // lParam is the update's kind.
    const char* payload = message && message->payload ? message->payload.As<const char>() : nullptr;
    switch (number) {
    case WM_CHANGE_CODE:
        // A posted block is the message's and goes with it; a sent one is borrowed.
        return OnChangeCode(wParam, payload ? payload : reinterpret_cast<const char*>(lParam));
    case WM_SHORTCUT_KEY: return OnRestoreScrollPos(lParam);
    case WM_OPEN_TIME_CHART: return OnOpenTimeChart();
    case WM_OPEN_TREND_CHART: return OnOpenTrendChart();
    case WM_VSCROLL: OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF)); return 0;
    case WM_HSCROLL: OnHScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF)); return 0;
    case WM_QUOTE_UPDATE: {
        const char* code = payload ? payload : reinterpret_cast<const char*>(wParam);
        if (code) OnQuoteUpdate(code, static_cast<int>(lParam));
        return 1;
    }
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

// Painting. Both passes run in the paint, over the window's own image.

bool CMyStockView::OnEraseBackground(DeviceContext&) { return true; }

// The colours come in layers: the skin's set, built with the scheme when the hook gives one, and
// then the page's own entries 7, 8 and 9 over the up, down and normal colours. An entry the page
// does not give leaves the colour below it standing.
GridColors CMyStockView::PaintColors() const {
    const QuoteListServices& services = TheQuoteListServices();
    const std::optional<GridScheme> scheme = services.schemeColors ? services.schemeColors(*this) : std::nullopt;
    GridColors colors = scheme ? GridColorsOf(g_nSkinType, *scheme) : GridColorsOf(g_nSkinType);
    if (!services.pageColor) return colors;
    struct PageEntry {
        int index;
        ColorRef GridColors::*color;
    };
    static constexpr PageEntry kPageEntries[] = {{7, &GridColors::up}, {8, &GridColors::down}, {9, &GridColors::normal}};
    for (const PageEntry& entry : kPageEntries)
        if (std::optional<ColorRef> color = services.pageColor(*this, entry.index)) colors.*entry.color = *color;
    return colors;
}

// The metrics are refreshed first, since the row range depends on them. openEnd is where the
// window's room for rows ends and `end` stops at the last real row; PaintBackground stripes the
// gap between them. It must run before PaintRows, which uses the painted width it sets, and the
// markers come last because they invert what is already drawn.
void CMyStockView::OnPaint(DeviceContext& dc) {
    if (dc.GetClipBox().IsEmpty()) return;
    PaintContext context{dc, PaintColors(), GridArea(), 0, 0, 0, {}};
    UpdateMetrics();
    if (m_TitleFormats.empty()) {
        dc.FillSolidRect(context.client, BackgroundColor());
        return;
    }
    context.first = FirstVisibleRow();
    context.openEnd = grid::OpenRowEnd(context.first, context.client.Height(), m_nRowHeight);
    context.end = std::min<int>(static_cast<int>(m_Rows.size()), context.openEnd);
    context.shown = Shown();
    PaintBackground(context);
    PaintRows(context);
    PaintMarkers(context);
}

void CMyStockView::PaintBackground(PaintContext& context) {
    DeviceContext& dc = context.dc;
    const GridColors& colors = context.colors;
    const int title = m_nTitleHeight;
    m_nPaintedHeight = m_nRowHeight * static_cast<int>(m_Rows.size()) + title;
    m_nPaintedWidth = grid::TotalWidth(m_nWidths, m_nColumnCount);
    if (title > 0) {
        // The title's height is the mean of the quote font's and -14: a quote height of -20 gives
        // (-20 - 14) / 2 = -17.
        const Font titleFont = WithFace(m_QuoteFont, "SimSun", (m_QuoteFont.height - 14) / 2);
        DrawStateSaver saved(dc);
        dc.SelectFont(titleFont);
        dc.SetBkMode(TRANSPARENT);
        for (const grid::ColumnSpan& column : context.shown) {
            const int x = column.left;
            const int w = column.width;
            const bool black = colors.blackBevel;
            // The bevel comes from fills laid over one another, each leaving a one-pixel edge of
            // the one before: black at the right and bottom, white at the left and top, then grey
            // and light grey inside them, and the face in the middle. With blackBevel the edges
            // are all black.
            FillRect(dc, x, 0, x + w, title, Rgb(0, 0, 0));
            FillRect(dc, x, 0, x + w - 1, title - 1, black ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
            FillRect(dc, x + 1, 1, x + w - 1, title - 1, black ? Rgb(0, 0, 0) : Rgb(127, 127, 127));
            FillRect(dc, x + 1, 1, x + w - 2, title - 2, black ? Rgb(0, 0, 0) : Rgb(233, 233, 233));
            FillRect(dc, x + 2, 2, x + w - 2, title - 2, colors.titleFace);
            const Rect text = grid::CellTextRect(column, m_nColumnCount, 1, m_nRowHeight);
            const uint32_t format = (colors.titleCentred ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
            const std::string& caption = m_TitleFormats[static_cast<size_t>(column.index)]->m_strTitle;
            // The shadow is the same caption in black, one pixel right and down, drawn first so
            // that the coloured caption covers it.
            if (colors.titleShadow) {
                dc.SetTextColor(Rgb(0, 0, 0));
                dc.DrawText(caption, Rect{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1}, format);
            }
            dc.SetTextColor(colors.titleText);
            dc.DrawText(caption, text, format);
        }
    }
    if (m_nPaintedWidth < context.client.right)
        FillRect(dc, m_nPaintedWidth, 0, context.client.right, context.client.bottom, colors.rightOfColumns);
    // The room below the last row is striped by row number, so the pattern runs on from the real
    // rows.
    for (int k = static_cast<int>(m_Rows.size()); k < context.openEnd; ++k) {
        if (k < context.first) continue;
        const int top = grid::RowTop(k, context.first, title, m_nRowHeight);
        FillRect(dc, 0, top, context.client.right, top + m_nRowHeight, StripeOf(colors, k));
    }
}

void CMyStockView::PaintRows(PaintContext& context) {
    DeviceContext& dc = context.dc;
    dc.SetBkMode(TRANSPARENT);
    DrawStateSaver saved(dc);
    dc.SelectFont(m_SmallFont);
    const Rect clip = dc.GetClipBox();
    int reached = 0;
    // The registrations follow the rolling here because the paint knows which rows are in view.
    // The list must not be empty, as its size is the divisor that keeps the turn count within
    // range.
    if (m_bRolling && !m_Rows.empty()) {
        m_nTurnCount %= static_cast<int>(m_Rows.size());
        RegisterRollingRows(context.first, context.end);
    }
    for (int k = context.first; k < context.end; ++k) {
        const int top = grid::RowTop(k, context.first, m_nTitleHeight, m_nRowHeight);
        const int bottom = top + m_nRowHeight;
        // Set before the clip test, so a paint that covers none of a row still knows where the
        // columns end when the rest is filled after the loop.
        reached = context.shown.empty() ? 0 : context.shown.back().Right();
        // Only the rows the paint covers are drawn: a flash repaints one band.
        if (bottom <= clip.top || top >= clip.bottom) continue;
        // `k` is the row on the screen and decides stripe, highlight and pointer frame; `data` is
        // its place in m_Rows and m_Flashes. The two differ only while the grid rolls.
        const int data = DataRowOf(k);
        const CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(data)].get());
        if (!stock) {
            PaintRowWithoutStock(context, *m_Rows[static_cast<size_t>(data)], k, top, bottom);
            reached = m_nPaintedWidth;
            continue;
        }
        const STOCK_CELLS cells = stock->CopyCells();
        const std::bitset<kMaxColumns> flashed = FlashedColumns(data);
        const auto flash = m_Flashes.find(data);
        const int kind = flash == m_Flashes.end() ? 0 : flash->second.kind;
        int x = 0;
        for (const grid::ColumnSpan& column : context.shown) {
            // NOTE: a column without a field is passed over, so the columns
            // after it still show.
            if (column.Right() > clip.left && column.left < clip.right &&
                m_nColumnIds[static_cast<size_t>(column.index)] >= 0)
                PaintCell(context, cells, column, top, bottom, k, flashed.test(static_cast<size_t>(column.index)), kind);
            x = column.Right();
        }
        reached = x;
        if (m_pNode && m_pNode->m_bActive && k == m_nPointerRow)
            dc.FrameRect({0, top, x, bottom}, Brush::Solid(context.colors.pointerFrame));
    }
    // With no rows `reached` is still 0 and the fill spans the full width, so it starts below the
    // titles; from the client's top it would paint over them. With rows it starts right of the
    // columns and may cover the full height.
    if (reached < context.client.right)
        FillRect(dc, reached, m_Rows.empty() ? m_nTitleHeight : context.client.top, context.client.right,
                 context.client.bottom, context.colors.rightOfColumns);
    // AddCodesAt sets this flag to show the highlight; clearing it here makes the highlight last
    // for one paint.
    m_bHighlightPainted = false;
    // The active pane's band is drawn after the rows, on top of the title's upper edge.
    if (m_pNode && m_pNode->m_bActive && m_pNode->m_pParent)
        FillRect(dc, 0, 0, context.client.right, 2, context.colors.activeBand);
}

// Draws the bare stripe over the width of the columns. CMetalStockView overrides this to draw its
// heading rows.
void CMyStockView::PaintRowWithoutStock(PaintContext& context, const tagSTOCK_INFO&, int k, int top, int bottom) {
    FillRect(context.dc, 0, top, m_nPaintedWidth, bottom, StripeOf(context.colors, k));
}

std::string CMyStockView::ShownCellText(const STOCK_CELLS& cells, int id) {
    std::string text = CellText(cells, id);
    if (DrawnField(id) != FIELD_CODE) return text;
    // NOTE: the code column shows the code the code table knows, not the
    // short name the name column shows beside it; an unknown code shows
    // nothing.
    const tagALL_CODE_INFO* info = FindCodeInfo(text);
    return info ? Trimmed(FixedFieldText(info->m_szCode, sizeof info->m_szCode)) : std::string();
}

// Gives a cell's text by its place in m_Rows, empty when row, column or stock is missing. A bid
// share column gives its number here, although PaintCell draws it as a bar.
std::string CMyStockView::ShownText(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_Rows.size()) || column < 0 || column >= m_nColumnCount) return {};
    const CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(row)].get());
    return stock ? ShownCellText(stock->CopyCells(), m_nColumnIds[static_cast<size_t>(column)]) : std::string();
}

void CMyStockView::PaintCell(PaintContext& context, const STOCK_CELLS& cells, const grid::ColumnSpan& column, int top,
                             int bottom, int row, bool flash, int kind) {
    DeviceContext& dc = context.dc;
    const GridColors& colors = context.colors;
    const int id = m_nColumnIds[static_cast<size_t>(column.index)];
    const int field = DrawnField(id);
    const int x = column.left;
    const int w = column.width;
    const int margin = column.index == m_nColumnCount - 1 ? grid::kLastColumnMargin : grid::kColumnMargin;
    const bool skin8 = g_nSkinType == 8;
    const bool highlight = row == m_nHighlightRow && m_bHighlightPainted;
    const ColorRef stripe = highlight ? kHighlightFill : StripeOf(colors, row);
    // The sign of the change cell colours other fields of the row too, so it is worked out
    // whichever field this cell shows.
    const int sign = SignOfChange(cells.texts[FIELD_CHANGE]);
    // Black-and-white paper prints the rise and fall in ink; the marks keep their colours.
    const ColorRef signColor = context.blackAndWhite ? Rgb(0, 0, 0)
                               : sign > 0            ? colors.up
                               : sign < 0            ? colors.down
                                                     : colors.normal;
    const std::string arrow(FixedFieldText(cells.arrow, sizeof cells.arrow));
    const ColorRef arrowColor = arrow == kUpMark ? colors.up : arrow == kDownMark ? colors.down : colors.normal;
    // Skin 8 marks a flash by the cell's background and keeps the sign's colour for the text; the
    // other skins change the text's colour.
    const ColorRef flashText = skin8 ? signColor : colors.flashText;
    std::string text = ShownCellText(cells, id);
    const Rect standard = grid::CellTextRect(column, m_nColumnCount, top, bottom);
    constexpr uint32_t kCell = DT_LEFT | DT_BOTTOM | DT_SINGLELINE;

    FillRect(dc, x, top, x + w, bottom, stripe);
    if (flash) FillRect(dc, x + 1, top + 1, x + w - 1, bottom - 1, stripe);
    // The rows' pass keeps the small font selected; the names take the quote font.
    const bool named = field == FIELD_NAME || field == 55;
    const Font previous = named ? dc.SelectFont(WithFace(m_QuoteFont, flash ? "SimSun" : "宋体")) : Font{};
    ColorRef color = colors.cellText;
    Rect rect = standard;
    switch (field) {
    case FIELD_NAME:
    case 55:
        if (skin8 && !flash) color = kSkin8Name;
        break;
    case FIELD_LATEST: {
        color = signColor;
        if (flash && skin8) FillRect(dc, x + 1, top + 1, x + w - 1, bottom, kSkin8FlashBack);
        // In a column of 20 pixels or less the arrow gets a rectangle of no width, and the price
        // starts ten pixels further left than it does beside an arrow.
        const Rect mark = w <= 20 ? Rect{x + 5, top, x + 5, bottom} : Rect{x + 5, top, x + 15, bottom};
        dc.SetTextColor(signColor);
        dc.DrawText(arrow, mark, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        rect = w <= 20 ? Rect{x - margin + 10, top, x + w - margin, bottom} : Rect{x - margin + 20, top, x + w - margin, bottom};
        // Only a trade gives the price its flash colour; another kind of update leaves it in the
        // colour of the change.
        if (flash && kind == FLASH_TRADE && !skin8) color = colors.flashText;
        break;
    }
    case FIELD_CHANGE:
    case FIELD_CHANGE_PERCENT:
        color = flash ? flashText : signColor;
        if (flash && skin8) FillRect(dc, x + 1, top + 1, x + w - 1, bottom - 1, kSkin8FlashBack);
        break;
    case FIELD_BID_SHARE: {
        const double value = std::strtod(text.c_str(), nullptr);
        // The number is cleared whatever follows, so the cell shows a bar or nothing. The cell is
        // read again for the empty test because strtod gives 0 for an empty text, which would pass
        // for a real share of 0.
        text.clear();
        if (CellText(cells, id).empty() || value == -1) break;
        const int left = x + 8, right = x + w - 8, barTop = top + 3, barBottom = bottom - 3;
        if (right <= left || barBottom <= barTop) break;
        // The up part takes `value` percent of the bar from the left. With left 8, right 108 and a
        // value of 75, the split is 108 - 25 = 83: 75 pixels up and 25 down. The clamps below keep
        // a value outside 0 to 100 within the bar.
        const int split = right - static_cast<int>((right - left) * (1 - value / 100));
        FillRect(dc, left, barTop, std::clamp(split, left, right), barBottom,
                 context.blackAndWhite ? Rgb(0, 0, 0) : colors.up);
        FillRect(dc, std::clamp(split, left, right), barTop, right, barBottom,
                 context.blackAndWhite ? Rgb(192, 192, 192) : colors.down);
        FillRect(dc, (left + right) / 2, barTop, (left + right) / 2 + 1, barBottom, Rgb(0, 0, 0));
        break;
    }
    case 48:
    case 49:
        // These two fields follow the arrow's direction, not the sign of the change.
        color = flash && !skin8 ? colors.flashText : arrowColor;
        break;
    case 56: {
        color = flash && !skin8 ? colors.flashText : signColor;
        // During a flash the mark and the text's left edge move to the column's own left edge.
        const Rect mark = flash ? (w <= 20 ? Rect{x, top, x, bottom} : Rect{x, top, x + 10, bottom})
                                : (w <= 20 ? Rect{x + 5, top, x + 5, bottom} : Rect{x + 5, top, x + 15, bottom});
        dc.SetTextColor(signColor);
        dc.DrawText(arrow, mark, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        if (flash) rect = Rect{x, top, x + w - margin, bottom};
        break;
    }
    case FIELD_TIME:
    case 35:
    // These fields keep the plain cell colour even in a flash, unlike the default case below.
    case 50: break;
    default:
        if (flash) color = colors.normal;
        break;
    }
    // The highlight's colour is set after the switch, so it wins over whatever the field chose.
    if (highlight) color = kHighlightText;
    if (!text.empty()) {
        dc.SetTextColor(color);
        dc.DrawText(text, rect, kCell);
    }
    // The device context is shared by the whole row pass, so the small font has to be back before
    // the next cell.
    if (named) dc.SelectFont(previous);
}

// R2_NOT inverts the pixels under a marker, so it shows on any stripe. The mouse code only stores
// a position and invalidates; the repaint both removes the old marker and draws the new one. The
// drawing mode is put back at the end.
void CMyStockView::PaintMarkers(PaintContext& context) {
    DeviceContext& dc = context.dc;
    const int previous = dc.SetROP2(R2_NOT);
    if (m_bResizing && m_nResizeMarkerX >= 0) {
        dc.MoveTo(m_nResizeMarkerX, 0);
        dc.LineTo(m_nResizeMarkerX, context.client.bottom);
    }
    if (m_bTitleDragging && m_nInsertMarkerX >= 0) {
        const int m = m_nInsertMarkerX;
        const Point vee[] = {{m - 3, 0}, {m, 3}, {m + 3, 0}};
        dc.Polyline(vee);
        dc.MoveTo(m, 3);
        dc.LineTo(m, context.client.bottom);
    }
    // The row marker waits until the pointer has left the pressed row, so a plain click draws
    // none.
    if (m_bRowDragging && MovesRowsByDrag() && m_nPointerRow >= 0 && m_nPointerRow != m_nPressedRow) {
        const int b = grid::RowTop(m_nPointerRow, context.first, m_nTitleHeight, m_nRowHeight);
        const Point less[] = {{3, b - 3}, {0, b}, {3, b + 3}};
        dc.Polyline(less);
        dc.MoveTo(3, b);
        dc.LineTo(context.client.right, b);
    }
    dc.SetROP2(previous);
}

// The mouse: a press on a column edge resizes it, on a title drags it, on a
// row presses the row; the release ends what the press began.

int CMyStockView::RowAtPoint(Point point) const {
    // With row 10 at the top, a title of 20 and rows of 20, y 75 gives 10 + 55 / 20 = 12. The
    // division rounds towards zero, so a point inside the title could pass for the first row; the
    // mouse handlers here test y against the title's height first.
    return FirstVisibleRow() + (point.y - m_nTitleHeight) / m_nRowHeight;
}

void CMyStockView::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    const std::vector<grid::ColumnSpan> shown = Shown();
    if (!m_bTitleDragging && !m_bResizing && point.y >= 0 && point.y < m_nTitleHeight)
        SetCursor(grid::ColumnEdgeAt(shown, point.x) >= 0 ? CursorShape::SizeWE : CursorShape::Arrow);
    if (m_bTitleDragging) {
        // The column count stands for a pointer over no column, and EndTitleDrag turns it into the
        // last column.
        int drop = m_nColumnCount;
        for (const grid::ColumnSpan& column : shown)
            if (column.left < point.x && point.x < column.Right()) drop = column.index;
        if (drop != m_nDropColumn) {
            m_nDropColumn = drop;
            const auto at = std::find_if(shown.begin(), shown.end(), [&](const auto& c) { return c.index == drop; });
            // The marker stands at the right edge of the column under the pointer, where the
            // dragged column will land.
            m_nInsertMarkerX = at != shown.end() ? at->Right() : (shown.empty() ? 0 : shown.back().Right());
            Invalidate(false);
        }
    }
    if (m_bResizing) {
        // The press position is the column's right edge, so taking the width off gives its left
        // edge: 180 - 80 = 100.
        const int left = m_nResizePressX - m_nWidths[static_cast<size_t>(m_nResizedColumn)];
        if (m_nResizeMarkerX >= left + 6 && point.x != m_nResizeMarkerX) {
            m_nResizeMarkerX = point.x;
            Invalidate(false);
        }
    }
    if (m_bRowDragging && point.y > m_nTitleHeight) {
        // A pointer below the last row counts as on the last row, so the drag always has a real
        // row as its target.
        const int row = std::min(RowAtPoint(point), static_cast<int>(m_Rows.size()) - 1);
        if (row != m_nPointerRow) {
            m_nPointerRow = row;
            Invalidate(false);
        }
    }
    Window::OnMouseMove(flags, point);
}

void CMyStockView::ActivatePagePane() {
    SetFocus();
    if (const auto& activate = TheQuoteListServices().activatePane) activate(*this);
}

void CMyStockView::OnLButtonDown(uint32_t flags, Point point) {
    if (AutoCycling()) return;
    ActivatePagePane();
    const std::vector<grid::ColumnSpan> shown = Shown();
    if (point.y >= 0 && point.y < m_nTitleHeight) {
        // Pushed at the press because the release, where a resize or a title drag takes effect,
        // pushes no history of its own.
        PushPageHistory();
        const int edge = grid::ColumnEdgeAt(shown, point.x);
        if (edge >= 0) {
            const auto column = std::find_if(shown.begin(), shown.end(), [&](const auto& c) { return c.index == edge; });
            m_bResizing = true;
            m_nResizedColumn = edge;
            // The edge itself is stored, not the pointer's x, so that EndResize measures the
            // change from the column's real border.
            m_nResizePressX = m_nResizeMarkerX = column->Right();
            SetCursor(CursorShape::SizeWE);
            // The capture keeps the moves and the release coming here even when the pointer leaves
            // the window.
            SetCapture();
        } else if (!m_Titles.empty()) {
            for (const grid::ColumnSpan& column : shown) {
                // Two pixels at each side of a title do not start a drag, and a column of 10
                // pixels or less cannot be dragged at all.
                if (column.width <= 10 || !(column.left + 2 < point.x && point.x < column.Right() - 2)) continue;
                m_bTitleDragging = true;
                m_nDragColumn = m_nDropColumn = column.index;
                m_nInsertMarkerX = column.Right();
                SetCapture();
                break;
            }
        }
    } else if (point.y > m_nTitleHeight) {
        const int row = RowAtPoint(point);
        if (row >= 0 && row < std::ssize(m_Rows)) {
            SetCapture();
            // The pressed and the pointed row start out equal; EndRowDrag takes them still being
            // equal at the release as a click.
            m_nPressedRow = m_nPointerRow = m_nHighlightRow = row;
            m_bRowDragging = true;
        }
    }
    Invalidate(false);
    Window::OnLButtonDown(flags, point);
}

void CMyStockView::OnLButtonUp(uint32_t flags, Point point) {
    if (AutoCycling()) return;
    ReleaseCapture();
    SetCursor(CursorShape::Arrow);
    if (m_bResizing && !m_bRowDragging) EndResize(point);
    if (m_bTitleDragging) EndTitleDrag(point);
    if (m_bRowDragging) EndRowDrag(point);
    Window::OnLButtonUp(flags, point);
}

// Adds the distance from the old right edge to the width: a column of 80 with its edge at 180,
// released at 200, becomes 100 wide. The node gets the same width at once.
void CMyStockView::EndResize(Point point) {
    m_bResizing = false;
    const auto at = static_cast<size_t>(m_nResizedColumn);
    // NOTE: a drag past the column's left edge leaves it one pixel wide, not
    // gone or negative.
    m_nWidths[at] = std::max(1, m_nWidths[at] + point.x - m_nResizePressX);
    if (m_pNode) m_pNode->m_nTitleWidth[at] = m_nWidths[at];
    m_nTotalWidth = grid::TotalWidth(m_nWidths, m_nColumnCount);
    m_nResizeMarkerX = -1;
    if (TheQuoteListServices().markPageModified) TheQuoteListServices().markPageModified();
    Invalidate(true);
}

void CMyStockView::EndTitleDrag(Point point) {
    m_bTitleDragging = false;
    m_nInsertMarkerX = -1;
    const int from = m_nDragColumn;
    int to = std::min(m_nDropColumn, m_nColumnCount - 1);
    // The moves below index the lists without checks of their own, so each must reach the column
    // count, the node's titles included.
    const bool listsWhole = std::ssize(m_Titles) >= m_nColumnCount && std::ssize(m_TitleFormats) >= m_nColumnCount &&
                            (!m_pNode || std::ssize(m_pNode->m_TitleList) >= m_nColumnCount);
    if (point.x == 0 || m_nDropColumn == from || to == from || from < 0 || to < 0 || !listsWhole) {
        Invalidate(true);
        return;
    }
    // The dragged column lands right of the column under the pointer.
    const int target = to < from ? to + 1 : to;
    // `target` counts places after the entry is taken out. In A B C D, dragging A onto C gives
    // target 2 and B C A D; dragging D onto A gives target 1 and A D B C.
    const auto move = [&](auto& list) {
        auto entry = std::move(list[static_cast<size_t>(from)]);
        list.erase(list.begin() + from);
        list.insert(list.begin() + target, std::move(entry));
    };
    // Makes the same move in a fixed array by shifting the entries between the two places by one.
    // The copy runs backward when they shift right, so no entry is overwritten before it is read.
    const auto moveArray = [&](auto& array) {
        const auto value = array[static_cast<size_t>(from)];
        if (target < from)
            std::copy_backward(array.begin() + target, array.begin() + from, array.begin() + from + 1);
        else
            std::copy(array.begin() + from + 1, array.begin() + target + 1, array.begin() + from);
        array[static_cast<size_t>(target)] = value;
    };
    move(m_Titles);
    move(m_TitleFormats);
    moveArray(m_nWidths);
    moveArray(m_nColumnIds);
    if (m_pNode) {
        move(m_pNode->m_TitleList);
        moveArray(m_pNode->m_nTitleWidth);
        moveArray(m_pNode->m_nTitleId);
    }
    if (TheQuoteListServices().markPageModified) TheQuoteListServices().markPageModified();
    Invalidate(true);
}

void CMyStockView::EndRowDrag(Point) {
    m_bRowDragging = false;
    // A release on the pressed row is a click: it makes the highlighted row the selected one, here
    // and in the node, and moves nothing.
    if (m_nPointerRow == m_nPressedRow) {
        m_nSelectedRow = m_nHighlightRow;
        if (m_pNode) m_pNode->m_nSelRow = m_nSelectedRow;
        Invalidate(true);
        return;
    }
    if (!MovesRowsByDrag()) return;
    const int from = m_nPressedRow;
    const int to = m_nPointerRow;
    if (from < 0 || to < 0 || from >= std::ssize(m_Rows) || to >= std::ssize(m_Rows)) return;
    const auto move = [&](auto& list) {
        if (from >= std::ssize(list) || to >= std::ssize(list)) return;
        auto entry = std::move(list[static_cast<size_t>(from)]);
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, std::move(entry));
    };
    // The codes, the rows and the node's list take the same move, so one index still names one
    // instrument in all three.
    move(m_Codes);
    move(m_Rows);
    if (m_pNode) move(m_pNode->m_CodeList);
    m_Flashes.clear();
    m_nHighlightRow = to < from ? to : to - 1;
    m_nSelectedRow = m_nHighlightRow;
    if (m_pNode) m_pNode->m_nSelRow = m_nSelectedRow;
    Invalidate(true);
}

// Only the grids of the shown page flash; a batch repaints every grid whole.
bool CMyStockView::HearsQuote(int32_t) const { return IsNodeOnShownPage(Node()); }
BatchTaking CMyStockView::TakesBatch() const { return BatchTaking::Repaints; }

// Its codes are its page's while its node is of its own type.
CViewOfCode* CMyStockView::ShownCodes() { return m_pNode && m_pNode->ListOfPane() == QuoteListKind::Quotes ? &m_RegisteredCodes : nullptr; }
