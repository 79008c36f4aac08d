/*
 * Shows one instrument's quote as a two-column board and keeps it current. Binding picks a layout
 * of slot codes by commodity type, and BuildBoardCells turns the codes into cells that pair a
 * title with a quote field. An update that matches the bound code copies the quote's texts into
 * m_Values, starts a short flash period and invalidates the window. Painting measures the header
 * first and then places bands and cells from those measurements. Code changes, screen commands and
 * page keys are passed on to the windows above.
 */
#include "pages/NewForm.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "chart/ChartMessages.h"
#include "chart/ChartPalette.h"
#include "chart/ChartSettings.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Stock.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

constexpr const auto& kTitles = DepthBoardTitle;
static_assert(kTitles.size() == kBoardTitleCount);

struct DepthFields {
    int price;
    int volume;
};
// Indexed by depth code: the quote fields of the line's price and volume. Code 5 is the last
// trade, with its price in field 7 and its volume in field 22.
constexpr DepthFields kDepthFields[kBoardDepthSlots] = {{37, 41}, {36, 40}, {10, 16}, {9, 15},  {8, 14},  {7, 22},
                                                        {11, 17}, {12, 18}, {13, 19}, {38, 42}, {39, 43}};
// Indexed by statistic code, whose title sits eleven places further on in kTitles. Code 4 reads
// field 20, the change, and code 5 reads field 21, its percentage.
constexpr int kStatFields[kBoardStatSlots] = {3, 4, 5, 6, 20, 21, 23, 24, 25, 28, 29, 30, 31, 32, 33, 34, 35, 69, 68};

struct DefaultLayout {
    int commodityType;
    std::vector<int32_t> depth;
    std::vector<int32_t> stats;
};

// The lists hold slot codes, not quote fields, in display order from the top line down. The
// three-line depth keeps one line on either side of the last trade, code 5. The statics are built
// on the first call and shared afterwards.
const std::vector<DefaultLayout>& DefaultLayouts() {
    static const std::vector<int32_t> fullDepth = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    static const std::vector<int32_t> threeDepth = {6, 5, 4};
    static const std::vector<DefaultLayout> layouts = {
        {0, fullDepth, {0, 1, 2, 3, 4, 5, 6, 8}},  {1, threeDepth, {0, 1, 2, 3, 4, 5, 6, 8}},
        {2, {5}, {0, 1, 2, 3, 4, 5, 6}},           {3, threeDepth, {0, 1, 2, 3, 4, 5}},
        {4, threeDepth, {0, 1, 2, 3, 4, 5}},       {5, threeDepth, {0, 1, 2, 3, 4, 5}},
        {6, fullDepth, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {7, fullDepth, {0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18}},
    };
    return layouts;
}

constexpr int kPercentFields[] = {21, 32};
constexpr int kChangeField = 20;
constexpr int kChangePercentField = 21;
constexpr int kPreviousCloseField = 6;

// Covers the price side of kDepthFields and none of its volume fields. A new depth price field has
// to be added here too, or it is drawn in the plain text colour.
bool IsPriceField(int field) { return (field >= 7 && field <= 13) || (field >= 36 && field <= 39); }

// NOTE: the active mark is the dark page's; the page's colour table has
// no entry for it.
constexpr ColorRef kActiveMark = Rgb(255, 255, 0);

ColorRef ToneColor(const CChartPalette& palette, BoardTone tone) {
    switch (tone) {
    case BoardTone::Up: return palette.Color(SLOT_RISE);
    case BoardTone::Down: return palette.Color(SLOT_FALL);
    case BoardTone::Level: return palette.Color(SLOT_FLAT);
    case BoardTone::Text: break;
    }
    return palette.Color(SLOT_TITLE_TEXT);
}

struct BandColors {
    ColorRef first;
    ColorRef second;
};

BandColors BandsOfSkin(int skin) {
    if (skin == 0 || skin == 7) return {Rgb(225, 225, 225), Rgb(225, 225, 225)};
    if (skin == 1) return {Rgb(41, 40, 24), Rgb(41, 40, 24)};
    // NOTE: the other schemes' band colours are not loaded yet.
    return {Rgb(41, 40, 24), Rgb(24, 28, 24)};
}

Font QuoteFont(const CChartPalette& palette) {
    // A copy, so the height set below leaves the palette's title font as it is.
    Font font = palette.m_lfFonts[FONT_TITLE];
    font.height = -14;
    return font;
}

std::string CodeOfNode(const CTree& node) {
    if (node.m_nPageViewType == PageViewType::QuoteBoard || !node.DrawViewInfo()) return std::string(FixedFieldText(node.m_szCode, 6));
    return node.DrawViewInfo()->m_strCode.substr(0, 6);
}

// The result -1 matches no entry of DefaultLayouts, so an unknown instrument, or one without
// detail, ends up with a board of no cells.
int CommodityTypeOf(const std::string& code) {
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return -1;
    return info->m_pDetail ? info->m_pDetail->commodityType : -1;
}

}  // namespace

std::string BoardTitleText(int title) { return title >= 0 && title < kBoardTitleCount ? kTitles[title] : ""; }

BoardLayout DefaultBoardLayout(int commodityType) {
    BoardLayout layout;
    // A layout may be shorter than the arrays, so the unused tail has to hold -1, which
    // BuildBoardCells skips. Type 1 gives the depth codes 6, 5, 4 followed by eight times -1.
    layout.depth.fill(-1);
    layout.stats.fill(-1);
    for (const DefaultLayout& each : DefaultLayouts()) {
        if (each.commodityType != commodityType) continue;
        std::copy(each.depth.begin(), each.depth.end(), layout.depth.begin());
        std::copy(each.stats.begin(), each.stats.end(), layout.stats.begin());
    }
    return layout;
}

BoardCells BuildBoardCells(const std::array<int32_t, kBoardDepthSlots>& depth,
                           const std::array<int32_t, kBoardStatSlots>& stats) {
    BoardCells built;
    for (const int32_t code : depth) {
        if (code < 0 || code >= kBoardDepthSlots) continue;
        // Taken before the two pushes, so it names the price cell. In the full depth, code 5 comes
        // sixth and gives cell 10; in 6, 5, 4 it gives cell 2.
        if (code == 5) built.lastTradeCell = static_cast<int>(built.cells.size());
        built.cells.push_back({kTitles[code], kDepthFields[code].price});
        built.cells.push_back({kTitles[code], kDepthFields[code].volume});
    }
    // Two cells went in for each accepted depth code, so this count is even and the statistics
    // begin on a fresh line in DrawFieldList.
    built.depthCells = static_cast<int>(built.cells.size());
    for (const int32_t code : stats) {
        if (code < 0 || code >= kBoardStatSlots) continue;
        built.cells.push_back({kTitles[kBoardDepthSlots + code], kStatFields[code]});
    }
    return built;
}

BoardTone BoardValueTone(int field, const std::string& value, double previousClose) {
    // atof stops at the first character that cannot belong to the number, so the "%" that
    // OnQuoteUpdate appends does not matter: "1.25%" reads as 1.25. An empty value reads as 0.
    const double number = std::atof(value.c_str());
    if (IsPriceField(field) || (field >= 3 && field <= 6)) {
        if (number > previousClose) return BoardTone::Up;
        if (number < previousClose) return BoardTone::Down;
        // A price equal to the close keeps the text colour, while a change of zero below gets
        // Level.
        return BoardTone::Text;
    }
    if (field == kChangeField || field == kChangePercentField)
        return number > 0 ? BoardTone::Up : number < 0 ? BoardTone::Down : BoardTone::Level;
    return BoardTone::Text;
}

bool CNewForm::BindPane(const PaneBinding& pane) {
    CTree* node = &pane.NodeAs<CTree>();
    m_pNode = node;
    m_strCode.clear();
    m_strName.clear();
    m_bPainted = false;
    m_nViewType = node->m_nPageViewType;
    const std::string code = CodeOfNode(*node);
    const BoardLayout layout = DefaultBoardLayout(CommodityTypeOf(code));
    // The layout written here replaces whatever the node's two rows held before.
    node->m_nFormRow = layout.depth;
    node->m_nFormRow2 = layout.stats;
    m_Cells = BuildBoardCells(node->m_nFormRow, node->m_nFormRow2);
    // Runs parallel to m_Cells.cells: OnQuoteUpdate and DrawFieldList use one index for both, so
    // the two must be resized together.
    m_Values.assign(m_Cells.cells.size(), std::string());
    if (const tagALL_CODE_INFO* info = FindCodeInfo(code); info && info->m_pStock) {
        const STOCK_CELLS cells = info->m_pStock->CopyCells();
        m_strName = cells.texts[2];
        m_strCode = cells.texts[1];
    }
    // Needs m_strCode from above, as an empty code returns at once. It also needs
    // SetAttached(true) beforehand; without that the values stay empty until a later update.
    OnQuoteUpdate(m_strCode.substr(0, 6).c_str());
    return true;
}

const CChartPalette& CNewForm::Palette() const { return m_pPalette ? *m_pPalette : DefaultChartPalette(); }

bool CNewForm::IsOnShownPage() const {
    const ChartServices& services = TheChartServices();
    return m_pNode && (!services.pageHost || services.pageHost->IsOnShownPage(*m_pNode));
}

Rect CNewForm::ValueColumns() const {
    const Rect client = ClientRect();
    // One pitch further right takes in the second value column. With a title 42 wide and a value
    // 91 wide, the first value column spans 44 to 135 and the pitch is 10 + 135 - 2 = 143, so the
    // rectangle reaches 278, where the second value column ends.
    return Rect{m_rcValue.left, m_rcValue.top, m_rcValue.right + m_nPitch, client.bottom};
}

LResult CNewForm::OnQuoteUpdate(const char* code) {
    if (!code || m_strCode.empty()) return 0;
    std::string text = code;
    text.resize(TrimRight(text).size());
    // Updates of other instruments end here; trailing blanks are ignored on both sides.
    if (text != TrimRight(m_strCode)) return 0;
    // NOTE: told once, not on every update of the code.
    if (!m_bAttached) {
        if (!m_bToldUnattached) PromptMessage("donn't initial data");
        m_bToldUnattached = true;
        return 0;
    }
    const tagALL_CODE_INFO* info = FindCodeInfo(text);
    if (!info || !info->m_pStock) return 0;
    // One copy under the cells' lock: every value of a repaint is of one quote.
    const STOCK_CELLS cells = info->m_pStock->CopyCells();
    for (size_t i = 0; i < m_Cells.cells.size(); ++i) {
        const int field = m_Cells.cells[i].field;
        m_Values[i] = field >= 0 && field < kQuoteFieldCount ? cells.texts[field] : "";
        if (std::find(std::begin(kPercentFields), std::end(kPercentFields), field) != std::end(kPercentFields))
            m_Values[i] += "%";
    }
    // A running flash is neither extended nor given a new direction: further updates before the
    // timer fires just refresh the values.
    if (!m_bFlash) {
        SetTimer(kFlashTimer, kFlashTimerMs);
        m_bFlash = true;
        const double change = std::atof(cells.texts[kChangePercentField]);
        m_nDirection = change > 0 ? 1 : change < 0 ? -1 : 0;
    }
    // The value rectangles come from DrawHeader, so the first update after a binding or a code
    // change repaints the whole window, and UpdateWindow asks for that paint at once.
    if (m_bPainted) {
        InvalidateRect(ValueColumns(), true);
    } else {
        Invalidate(true);
        UpdateWindow();
    }
    m_bPainted = true;
    return 0;
}

void CNewForm::OnTimer(uint32_t id) {
    if (id != kFlashTimer) return Window::OnTimer(id);
    m_bFlash = false;
    Invalidate(true);
    UpdateWindow();
    // Killing the timer makes it fire once per flash; the flag cleared above lets the next update
    // start another.
    KillTimer(kFlashTimer);
}

// OnPaint fills the whole client area itself, so reporting the background as erased avoids a
// flicker between the two.
bool CNewForm::OnEraseBackground(DeviceContext&) { return true; }

void CNewForm::OnLButtonDown(uint32_t flags, Point point) {
    if (m_nViewType == PageViewType::QuoteBoard && ActivateTradeDetailPane(*this)) Invalidate(false);
    Window::OnLButtonDown(flags, point);
}

void CNewForm::OnRButtonDown(uint32_t flags, Point point) {
    if (m_nViewType == PageViewType::QuoteBoard && OfferTradeDetailMenu(*this, point)) return;
    Window::OnRButtonDown(flags, point);
}

LResult CNewForm::OnChangeCode(WParam wParam, LParam lParam) {
    if (wParam == kChangeCodeBorrowed) return wParam;
    m_bPainted = false;
    // The container of a trade-detail page sits above the splitter; that of
    // a tick page's panel two levels higher.
    Window* container = Parent() ? Parent()->Parent() : nullptr;
    if (container && m_nViewType != PageViewType::QuoteBoard) container = container->Parent() ? container->Parent()->Parent() : nullptr;
    if (!container) return wParam;
    const Message* message = CurrentMessage();
    if (message && message->payload) {
        // The posted message is handled after this one is finished, so it gets a buffer of its
        // own, which moves into the payload. strncpy adds no terminator once it has copied six
        // characters, hence the seventh byte.
        auto copy = std::make_unique<char[]>(7);
        std::strncpy(copy.get(), message->payload.As<const char>(), 6);
        copy[6] = '\0';
        container->PostMessage(WM_CHANGE_CODE, wParam, lParam, Payload(std::move(copy)));
    } else {
        container->PostMessage(WM_CHANGE_CODE, wParam, lParam);
    }
    return wParam;
}

LResult CNewForm::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    const Message* message = CurrentMessage();
    switch (number) {
    case WM_QUOTE_UPDATE: {
        const char* code = message && message->payload ? message->payload.As<const char>()
                                                        : reinterpret_cast<const char*>(wParam);
        return OnQuoteUpdate(code);
    }
    case WM_CHANGE_CODE: return OnChangeCode(wParam, lParam);
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

void CNewForm::OnPaint(DeviceContext& dc) {
    if (!m_pNode || !IsOnShownPage()) return;
    const CChartPalette& palette = Palette();
    dc.FillSolidRect(ClientRect(), palette.Color(SLOT_BACKGROUND));
    dc.SetTextColor(palette.Color(SLOT_TITLE_TEXT));
    dc.SetBkMode(TRANSPARENT);
    DrawStateSaver saved(dc);
    dc.SelectFont(QuoteFont(palette));
    // Has to run first, with the font already selected: it measures the line height and the column
    // rectangles that the bands and the field list use.
    DrawHeader(dc);
    DrawBands(dc);
    DrawFieldList(dc);
    if (m_pNode->m_bActive && m_pNode->Parent()) dc.FillSolidRect(Rect{0, 0, ClientRect().right, 2}, kActiveMark);
}

void CNewForm::DrawHeader(DeviceContext& dc) {
    const Rect client = ClientRect();
    Rect name{2, 0, client.right, client.bottom};
    // DT_CALCRECT draws nothing and shrinks the rectangle to the text. Its height becomes the line
    // height, and its right edge is where the short name starts.
    dc.DrawText(m_strName, name, DT_CENTER | DT_SINGLELINE | DT_CALCRECT);
    m_nLineHeight = name.Height();
    dc.DrawText(m_strName, name, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (const tagALL_CODE_INFO* info = FindCodeInfo(TrimRight(m_strCode)))
        dc.TextOut(name.right, 0, std::string(FixedFieldText(info->m_szShortName, 20)));
    const Size title = dc.GetTextExtent("最新新");
    const Size value = dc.GetTextExtent("8888888888.88");
    m_rcTitle = Rect{2, m_nLineHeight, title.width + 2, m_nLineHeight + title.height};
    m_rcValue = Rect{m_rcTitle.right, m_nLineHeight, m_rcTitle.right + value.width, m_nLineHeight + title.height};
    m_nPitch = kColumnGap + m_rcValue.right - m_rcTitle.left;
}

void CNewForm::DrawBands(DeviceContext& dc) {
    // With a height of zero the loop below would never advance.
    if (m_nLineHeight <= 0) return;
    const Rect client = ClientRect();
    const BandColors bands = BandsOfSkin(g_nSkinType);
    for (int band = 0, top = 0; top < client.bottom; ++band, top += m_nLineHeight)
        dc.FrameRect(Rect{0, top, client.right, top + m_nLineHeight},
                     Brush::Solid(band % 2 == 0 ? bands.second : bands.first));
}

void CNewForm::DrawFieldList(DeviceContext& dc) {
    const tagALL_CODE_INFO* info = FindCodeInfo(TrimRight(m_strCode));
    const double previousClose =
        info && info->m_pStock ? std::atof(info->m_pStock->CopyCells().texts[kPreviousCloseField]) : 0;
    Rect title = m_rcTitle;
    Rect value = m_rcValue;
    // Both steps move title and value together. nextColumn goes one pitch right on the same row;
    // nextLine follows a right-hand cell and goes one pitch back and one row down.
    const auto nextLine = [&] {
        const int height = title.Height();
        title = Rect{title.left - m_nPitch, title.top + height, title.right - m_nPitch, title.bottom + height};
        value = Rect{value.left - m_nPitch, value.top + height, value.right - m_nPitch, value.bottom + height};
    };
    const auto nextColumn = [&] {
        title = Rect{title.left + m_nPitch, title.top, title.right + m_nPitch, title.bottom};
        value = Rect{value.left + m_nPitch, value.top, value.right + m_nPitch, value.bottom};
    };
    const ColorRef text = ToneColor(Palette(), BoardTone::Text);
    for (size_t i = 0; i < m_Cells.cells.size(); ++i) {
        const BoardCell& cell = m_Cells.cells[i];
        const bool depth = static_cast<int>(i) < m_Cells.depthCells;
        // Depth lines are price then volume; statistics pair up one by one.
        const bool firstOfLine = depth ? i % 2 == 0 : (i - static_cast<size_t>(m_Cells.depthCells)) % 2 == 0;
        // A volume shares the title drawn with its price. Each statistic has its own, and an odd
        // last one stands alone on the left: with one depth line and seven statistics, that is
        // cell 8.
        if (!depth || firstOfLine) {
            dc.SetTextColor(text);
            dc.DrawText(cell.title, title, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
        const bool volume = depth && !firstOfLine;
        dc.SetTextColor(volume ? text : ToneColor(Palette(), BoardValueTone(cell.field, m_Values[i], previousClose)));
        dc.DrawText(m_Values[i], value, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
        if (firstOfLine) {
            nextColumn();
        } else {
            nextLine();
        }
    }
}

platform::ui::CommandSpans CNewForm::HandledCommands() {
    platform::ui::CommandSpans spans;
    AddScreenCommandSpans(spans);
    return spans;
}

bool CNewForm::OnCommand(uint32_t id, uint32_t notifyCode) {
    // The page above switches its screens.
    if (ForwardScreenCommand(*this, id) || ForwardBackToList(*this, id)) return true;
    return Window::OnCommand(id, notifyCode);
}

void CNewForm::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // A trade-detail page handles its panes' keys.
    if (ForwardPageKey(*this, key)) return;
    Window::OnKeyDown(key, repeatCount, flags);
}

bool CNewForm::HearsQuote(int32_t) const { return IsOnShownPage(); }
BatchTaking CNewForm::TakesBatch() const { return BatchTaking::Ignores; }
