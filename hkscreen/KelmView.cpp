/*
 * Runs the Hong Kong quote page: seven panes in a tree of six splitters, kept on one shown code.
 * MakeKelmView creates the windows, BindPane attaches the page node and settles the code, and the
 * callback from MakeKelmView then fills the panes, so the node must come first. Feed blocks go
 * through OnHKData to their panes, while quote updates return as a posted WM_CHANGE_CODE for
 * OnChangeCode. The handlers share m_szCode, m_szSecondCode and the subscriptions in m_codes.
 */
#include "hkscreen/KelmView.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/ShortcutAction.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "feed/ConverterUtilities.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/KelmMessages.h"
#include "market/AllCodeInfo.h"
#include "market/CodeBookRecords.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/Records.h"
#include "market/Stock.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;
using kelm_layout::ScreenTracks;

namespace {

// PaneId(0, 1) is 0xE901 and PaneId(1, 0) is 0xE910. The same ids recur under different splitters,
// so an id tells a pane apart only within its parent.
constexpr uint32_t kFirstPane = 0xE900;
// A line of the screen's scrolling.
constexpr int kScrollLine = 20;
// WM_CHANGE_CODE's mode for a new quote of the code on screen.
constexpr WParam kDocumentRefresh = 2;
// The document's update kind of a finished batch of snapshots, which names no code.
constexpr int kSnapshotBatch = 2;
constexpr uint32_t kNoPageString = 61607;
constexpr int kCodeCell = 1;
constexpr int kExchangeCell = 35;
// Searched with strchr, which also matches the closing NUL, so callers must rule out a type of 0
// first.
constexpr char kWarrantLetters[] = "BMCP";
// The warrant data block, which the goods tables do not post themselves.
constexpr int kWarrantBlock = 7;

// A splitter pane's control id: the first pane's plus 16 a row and 1 a column.
constexpr uint32_t PaneId(int row, int column) { return kFirstPane + static_cast<uint32_t>(row * 16 + column); }

// At most six characters of `code`, NUL-terminated, in a 7-byte field.
void PutCode(char (&field)[7], std::string_view code) {
    // Clearing all 7 bytes first leaves the last one 0 whatever the length of the code. It also
    // means `code` must not point into `field`, or it would be wiped before the copy.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, code.data(), std::min<size_t>(code.size(), 6));
}

std::string CellText(const STOCK_CELLS& cells, int id) {
    return std::string(FixedFieldText(cells.texts[id], kCellTextSize, kTrimBlanks));
}

std::string CodeOf(const tagALL_CODE_INFO& instrument) {
    return std::string(FixedFieldText(instrument.m_szCode, kTrimBlanks));
}

// The cell texts of the instrument, when it has them.
bool CellsOf(const tagALL_CODE_INFO* instrument, STOCK_CELLS& cells) {
    // On false, `cells` has not been written, so callers must leave without reading it.
    if (!instrument || !instrument->m_pStock) return false;
    cells = instrument->m_pStock->CopyCells();
    return true;
}

bool IsHongKong(const STOCK_CELLS& cells) { return CellText(cells, kExchangeCell) == kHongKongExchangeText; }

tagALL_CODE_INFO* FirstHongKongInstrument() {
    // The exchange's own sort order decides which instrument comes first; entries that are empty
    // or have a negative index are passed over. The result is null when none is left, which
    // CellsOf accepts.
    const tagEXCHANGE_SORT_INFO* exchange = FindExchangeById(kHongKongExchange);
    if (!exchange) return nullptr;
    for (const auto& entry : exchange->sortedCodes)
        if (entry && entry->globalIndex >= 0) return GetCodeInfoAt(entry->globalIndex);
    return nullptr;
}

CDrawViewInfo& ChartDataOf(CTree& node) {
    // Creates the chart data on first use, so callers can write through the reference without a
    // null test.
    if (!node.DrawViewInfo()) node.SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
    return *node.DrawViewInfo();
}

CTree& RootOf(CTree& node) { return static_cast<CTree&>(*node.MutableRoot()); }

// A text of at most `size` bytes that may fill its field, as a C string.
template <size_t size>
std::string FieldString(const char (&field)[size]) {
    return std::string(FixedFieldText(field));
}

// The code a block message carries: its payload when posted, else the text
// wParam points at, which the sender keeps.
const char* BlockCode(const Message* message, WParam wParam) {
    // The pointer is borrowed either way, from the message's payload or from the sender, so
    // whoever keeps the code must copy it before the message is done with.
    if (message && message->payload) return message->payload.As<const char>();
    return reinterpret_cast<const char*>(wParam);
}

// Returns 1 whether or not the page switch worked, so OnCommand reports the command as handled.
int EscapeFromMenu(CKelmView& view) {
    ShowHiddenMenuBar();
    view.SwitchToQuoteList(VK_ESCAPE);
    return 1;
}

}  // namespace

// One object shared by the page's views. Its hooks may be unset, which is why users test
// hasCurrentPage before calling it.
KelmScreenLinks& KelmScreenLinks::Get() {
    static KelmScreenLinks links;
    return links;
}

// Each handler casts the untyped block to the structure of its kind, so a row pairing a kind with
// the wrong handler would read the block with the wrong layout.
const CKelmView::BlockRoute CKelmView::kBlockRoutes[] = {
    {kBrokerQueueBlock, &CKelmView::OnBrokerQueue}, {kShareQuoteBlock, &CKelmView::OnShareQuote},
    {kLongTextBlock, &CKelmView::OnLongText},       {kNoticeBlock, &CKelmView::OnTick},
    {kFiveLevelsBlock, &CKelmView::OnFiveLevels},   {kWarrantBlock, &CKelmView::OnWarrant},
};

// Creates the splitter objects only; their windows follow in BuildPanes. The directions are listed
// in splitter order and must agree with the pane ids used there: a stacked splitter numbers its
// panes by row, a side-by-side one by column.
CKelmView::CKelmView() : m_scale(kelm_layout::ScaleOf(ScreenSize())) {
    using platform::ui::SplitDirection;
    constexpr SplitDirection kDirections[] = {SplitDirection::SideBySide, SplitDirection::SideBySide,
                                              SplitDirection::Stacked,    SplitDirection::Stacked,
                                              SplitDirection::SideBySide, SplitDirection::SideBySide};
    for (size_t i = 0; i < m_splitters.size(); ++i) m_splitters[i] = std::make_unique<CKelmSplitter>(kDirections[i]);
}

CKelmView::~CKelmView() {
    // Goes backwards so that inner splitters are destroyed before the ones that hold them. The
    // Exists test passes over windows that OnDestroy has already taken down.
    for (auto it = m_splitters.rbegin(); it != m_splitters.rend(); ++it)
        if ((*it)->Exists()) (*it)->Destroy();
}

// On failure of any pane the whole window is destroyed, so false leaves nothing half built behind.
// Sizes are worked out only after Window::Create, because they depend on the actual client area.
bool CKelmView::Create(Window* parent, const Rect& rect) {
    if (!Window::Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    const Size size = kelm_layout::CreationSize(ClientRect().Extent(), m_scale);
    if (!BuildPanes(m_scale)) {
        Destroy();
        return false;
    }
    if (size.width > 0 && size.height > 0) LayOut(size, kelm_layout::CreationTracks(size));
    // Made after the panes, the bars lie over them.
    m_BarSkin = LoadNumberedBitmap(kelm_layout::kScrollBarSkin);
    for (CMyScrollBar1* bar : {&m_wndHBar, &m_wndVBar}) {
        const bool vertical = bar == &m_wndVBar;
        bar->CreateBar(this, this, vertical, vertical ? kVerticalBarId : kHorizontalBarId);
        bar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    }
    PlaceScrollBars();
    return true;
}

// Builds the tree from the outside in, since a window needs its parent first. s0 holds the quote
// panel and s1; s1 holds s2 and s3; s2 puts the levels above the ticks; s3 puts s4 above s5; s4
// holds brokers and values, s5 the chart and the linked list. The chain of && stops at the first
// failure, and Create then destroys what was made.
bool CKelmView::BuildPanes(const kelm_layout::Scale& scale) {
    const auto scaled = [](int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); };
    const ScreenTracks tracks = kelm_layout::InitialTracks(scale);
    for (size_t i = 0; i < m_splitters.size(); ++i) m_splitters[i]->SetTracks(tracks[i]);
    // These rectangles are only starting sizes; LayOut replaces them from the tracks.
    const Rect small = Rect::FromSize(0, 0, scaled(100, scale.x), scaled(100, scale.y));
    const Rect tall = Rect::FromSize(0, 0, scaled(200, scale.x), scaled(200, scale.y));
    CKelmSplitter& s0 = *m_splitters[kS0];
    CKelmSplitter& s1 = *m_splitters[kS1];
    CKelmSplitter& s2 = *m_splitters[kS2];
    CKelmSplitter& s3 = *m_splitters[kS3];
    CKelmSplitter& s4 = *m_splitters[kS4];
    CKelmSplitter& s5 = *m_splitters[kS5];
    // An inner splitter takes the id of the pane of its parent it fills.
    if (!s0.Create(this, ClientRect(), WS_CHILD | WS_VISIBLE, kFirstPane)) return false;
    if (!m_quotePanel.Create(&s0, Rect::FromSize(0, 0, scaled(100, scale.x), scaled(200, scale.y)), WS_CHILD | WS_VISIBLE,
                             PaneId(0, 0))) {
        s0.Destroy();
        return false;
    }
    return s1.Create(&s0, small, WS_CHILD | WS_VISIBLE, PaneId(0, 1)) &&
           s2.Create(&s1, small, WS_CHILD | WS_VISIBLE, PaneId(0, 0)) &&
           m_levels.Create(&s2, tall, WS_CHILD | WS_VISIBLE, PaneId(0, 0)) &&
           m_ticks.Create(&s2, tall, WS_CHILD | WS_VISIBLE, PaneId(1, 0)) &&
           s3.Create(&s1, small, WS_CHILD | WS_VISIBLE, PaneId(0, 1)) &&
           s4.Create(&s3, small, WS_CHILD | WS_VISIBLE, PaneId(0, 0)) &&
           m_brokers.Create(&s4, small, WS_CHILD | WS_VISIBLE, PaneId(0, 0)) &&
           m_values.Create(&s4, small, WS_CHILD | WS_VISIBLE, PaneId(0, 1)) &&
           s5.Create(&s3, small, WS_CHILD | WS_VISIBLE, PaneId(1, 0)) &&
           m_chart.Create(&s5, Rect::FromSize(0, 0, scaled(130, scale.x), scaled(100, scale.y)), WS_CHILD | WS_VISIBLE,
                          PaneId(0, 0)) &&
           m_linked.Create(&s5, Rect::FromSize(0, 0, scaled(70, scale.x), scaled(100, scale.y)), WS_CHILD | WS_VISIBLE,
                           PaneId(0, 1));
}

void CKelmView::LayOut(Size size, const ScreenTracks& tracks) {
    // For a size of 1000 by 600 without scrolling, the tree starts at -2, -2 and measures 1003 by
    // 603, so it ends at 1001 and 601. A scroll offset shifts the start further left or up but
    // leaves the size alone.
    CKelmSplitter& s0 = *m_splitters[kS0];
    if (!s0.Exists()) return;
    // NOTE: the tree reaches 2 pixels past the client on the left and top
    // and 1 on the right and bottom, so no pane shows a border at the edge.
    s0.Move(Rect::FromSize(-2 - m_scroll.offset.x, -2 - m_scroll.offset.y, size.width + 3, size.height + 3));
    s0.Show(ShowCommand::Show);
    // Outer splitters first: each lays out the splitters inside it.
    for (size_t i = 0; i < m_splitters.size(); ++i) {
        if (!m_splitters[i]->Exists()) continue;
        m_splitters[i]->SetTracks(tracks[i]);
        m_splitters[i]->RecalcLayout();
    }
}

void CKelmView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    const kelm_layout::Resized resized = kelm_layout::ResizedLayout(ClientRect().Extent());
    // A resize to nothing leaves the scroll state alone, so the offsets survive it. Otherwise
    // PlaceScrollBars has to run before LayOut, because it clamps the offsets that LayOut places
    // the tree by.
    if (width > 0 && height > 0) {
        m_scroll.horizontal = resized.horizontalBar;
        m_scroll.vertical = resized.verticalBar;
        m_scroll.extent = resized.horizontalBar || resized.verticalBar ? resized.size : Size{};
        PlaceScrollBars();
    }
    if (ClientRect().Width() > 0 && ClientRect().Height() > 0) {
        LayOut(resized.size, resized.tracks);
        Invalidate();
        UpdateWindow();
    }
}

// The table holds references into m_scroll, so the loop's write to b.offset changes the view's
// scroll state itself. Where both bars show, each is shortened by the thickness of the other to
// leave the corner free.
void CKelmView::PlaceScrollBars() {
    const Rect client = ClientRect();
    const int thickness = std::max(m_wndVBar.CellSize(), 1);
    const struct {
        CMyScrollBar1& bar;
        bool shown;
        int extent, page;
        int& offset;
        Rect place;
    } bars[] = {
        {m_wndHBar, m_scroll.horizontal, m_scroll.extent.width, client.Width(), m_scroll.offset.x,
         Rect{0, client.bottom - thickness, client.right - (m_scroll.vertical ? thickness : 0), client.bottom}},
        {m_wndVBar, m_scroll.vertical, m_scroll.extent.height, client.Height(), m_scroll.offset.y,
         Rect{client.right - thickness, 0, client.right, client.bottom - (m_scroll.horizontal ? thickness : 0)}},
    };
    for (const auto& b : bars) {
        // With an extent of 1200 and a page of 1000 the offset stays within 0 to 200. A hidden bar
        // resets it to 0, which brings the tree back into view after the window has grown.
        b.offset = b.shown ? std::clamp(b.offset, 0, std::max(0, b.extent - b.page)) : 0;
        if (!b.bar.Exists()) continue;
        b.bar.Show(b.shown ? ShowCommand::Show : ShowCommand::Hide);
        if (!b.shown) continue;
        b.bar.Move(b.place);
        b.bar.SetScrollInfo(0, b.extent - 1, b.page, b.offset);
    }
}

void CKelmView::OnScroll(bool horizontal, int code, int track) {
    const Rect client = ClientRect();
    int& offset = horizontal ? m_scroll.offset.x : m_scroll.offset.y;
    const int page = horizontal ? client.Width() : client.Height();
    // The furthest offset shows the last full page. Without bars the extent is empty, so this is
    // 0.
    const int end = std::max(0, (horizontal ? m_scroll.extent.width : m_scroll.extent.height) - page);
    const int to = kelm_layout::ScrolledTo(code, track, offset, kScrollLine, page, end);
    // A negative result means there is no move to make, and an unchanged offset needs no redraw.
    if (to < 0 || to == offset) return;
    offset = to;
    (horizontal ? m_wndHBar : m_wndVBar).SetScrollPos(offset);
    CKelmSplitter& s0 = *m_splitters[kS0];
    if (!s0.Exists()) return;
    // Only the width and height of this rectangle are used. Moving s0 carries the nested panes
    // along, so scrolling needs no new layout.
    const Rect tree = s0.WindowRect();
    s0.Move(Rect::FromSize(-2 - m_scroll.offset.x, -2 - m_scroll.offset.y, tree.Width(), tree.Height()));
}

void CKelmView::OnDestroy() {
    Window::OnDestroy();
    for (auto it = m_splitters.rbegin(); it != m_splitters.rend(); ++it)
        if ((*it)->Exists()) (*it)->Destroy();
    // The goods tables know this window by its id; leaving it registered would keep an entry for a
    // window that is gone.
    TheHongKongGoods().UnregisterGoodsWindow(Handle().id);
}

void CKelmView::SubscribeShownCode() {
    // This drops the second code's subscription as well, so LinkSecondCode has to run afterwards
    // to add it again. Both AttachNode and OnChangeCode keep that order.
    m_codes.RemoveAll();
    m_codes.AddCode({m_szCode, {DATATYPE_SNAPSHOT, DATATYPE_MIN1, DATATYPE_TICK, DATATYPE_DAY}, this, Handle().id});
    // The chart pane's index: its quote names the caption's value and its
    // minutes the overlay; unsubscribed, both stay empty.
    m_codes.AddCode({m_chart.Chart().IndexCode(), {DATATYPE_SNAPSHOT, DATATYPE_MIN1}, this, Handle().id});
}

std::vector<ShownData> CKelmView::ShownDataSets() const {
    if (!m_pNode || !m_pNode->DrawViewInfo()) return {};
    const std::string& code = m_pNode->DrawViewInfo()->m_strCode;
    return {{Handle(), code, DATATYPE_TICK}, {Handle(), code, DATATYPE_DAY}};
}

bool CKelmView::BindPane(const PaneBinding& pane) {
    AttachNode(&pane.NodeAs<CTree>());
    return true;
}

// Settles which instrument the page shows. A code that is unknown or belongs to another exchange
// is replaced by the first Hong Kong instrument, and the choice is written back to both m_szCode
// and the node. A null node only detaches the view.
void CKelmView::AttachNode(CTree* node) {
    m_pNode = node;
    if (!node) return;
    CDrawViewInfo& info = ChartDataOf(*node);
    PutCode(m_szCode, info.m_strCode);
    const int index = FindCodeIndex(m_szCode);
    tagALL_CODE_INFO* instrument = index < 0 ? FirstHongKongInstrument() : GetCodeInfoAt(index);
    STOCK_CELLS cells;
    if (index >= 0) {
        // An instrument without cell texts leaves the screen as it was.
        if (!CellsOf(instrument, cells)) return;
        if (!IsHongKong(cells)) instrument = FirstHongKongInstrument();
    }
    // Tests again because the instrument may have been replaced above, and the replacement may be
    // null or lack cell texts.
    if (!CellsOf(instrument, cells) || !IsHongKong(cells)) return;
    PutCode(m_szCode, CodeOf(*instrument));
    info.m_strCode = m_szCode;
    info.m_strMarket = CellText(cells, kExchangeCell);
    node->m_nDecimal = cells.decimals;
    SubscribeShownCode();
    info.m_nCycle = DATATYPE_MIN1;
    CHongKongGoods& goods = TheHongKongGoods();
    // A negative result ends the binding here, before the goods kind is read and the panel filled.
    if (goods.RegisterGoodsWindow(m_szCode, Handle().id) < 0) return;
    m_nGoodsKind = goods.GetGoodsKind(m_szCode);
    FillFromGoods();
}

// Fills the quote panel and broker queues from what the goods tables already hold, so the page
// need not wait for the feed's next blocks. The extra texts and trading unit are set only when the
// share or warrant block was found; the broker lists are asked for regardless.
void CKelmView::FillFromGoods() {
    const CHongKongGoods& goods = TheHongKongGoods();
    bool filled = false;
    if (m_nGoodsKind == kGoodsShare) {
        HK_SHARE_BLOCK share{};
        // The comparison binds before the assignment, so `filled` is true exactly when the call
        // returned 1.
        if ((filled = goods.GetGoodsShareInfo(m_szCode, &share) == 1)) m_quotePanel.SetShareData(share);
    } else if (m_nGoodsKind >= kGoodsPut && m_nGoodsKind <= kGoodsWarrantB) {
        HK_WARRANT_BLOCK warrant{};
        if ((filled = goods.GetGoodsWarrantInfo(m_szCode, &warrant) == 1)) m_quotePanel.SetWarrantData(warrant);
        if (filled && warrant.type != 0 && std::strchr(kWarrantLetters, warrant.type))
            m_quotePanel.SetWarrantText(FieldString(warrant.text).c_str());
    }
    if (filled) {
        // The returned text belongs to this function, which must release it with ConverFree once
        // the panel has been given it.
        if (char* text = goods.GetGoodsExtraText2(m_szCode)) {
            m_quotePanel.SetExtraText2(text);
            ConverFree(text);
        }
        if (char* text = goods.GetGoodsExtraText(m_szCode)) {
            m_quotePanel.SetExtraText(text);
            ConverFree(text);
        }
        if (m_nGoodsKind == kGoodsShare) m_quotePanel.SetTradingUnit(goods.GetGoodsTradingUnit(m_szCode));
    }
    for (const char side : {'A', 'B'}) {
        int count = 0;
        char* list = goods.GetLinkedSecurityList(m_szCode, side, &count);
        if (count > 0 && list) m_brokers.SetBrokerList(m_szCode, side, count, list);
        ConverFree(list);
    }
}

// Takes the first entry of a comma-separated list as the second code: "12345,23456" gives "12345",
// and a longer entry is cut to 5 characters. Without a comma, or with one at the start,
// m_szSecondCode is left as it was, while the linked pane still gets the list.
void CKelmView::LinkSecondCode() {
    int count = 0;
    char* text = TheHongKongGoods().GetLinkedSecurities(m_szCode, &count);
    if (count > 0 && text && *text) {
        const char* comma = std::strchr(text, ',');
        if (comma && comma != text) {
            PutCode(m_szSecondCode, std::string_view(text, std::min<size_t>(static_cast<size_t>(comma - text), 5)));
            m_codes.AddCode({m_szSecondCode, {DATATYPE_SNAPSHOT}, this, Handle().id});
        }
        m_linked.SetCodeList(text, count);
    }
    ConverFree(text);
}

void CKelmView::OnInitialUpdate() {
    m_scroll = {};
    if (!m_pNode) return;
    CDrawViewInfo& info = ChartDataOf(*m_pNode);
    if (info.m_strCode.empty()) info.m_strCode = m_szCode;
    m_chart.InitNode(m_pNode);
    m_linked.SetTreeNode(m_pNode, this);
    // The chart and linked panes are given the node even when the code has no stock data; the
    // remaining panes are left for a later code change.
    if (!FindCodeInfo(m_szCode) || !FindCodeInfo(m_szCode)->m_pStock) return;
    LinkSecondCode();
    m_quotePanel.SetTreeNode(m_pNode);
    m_ticks.SetTreeNode(m_pNode);
    m_brokers.SetTreeNode(m_pNode);
    // Needs m_szSecondCode, which LinkSecondCode above has just filled.
    m_values.ShowCodes(m_szCode, m_szSecondCode);
    m_levels.SetTreeNode(m_pNode);
    Invalidate();
}

void CKelmView::RefreshPanes() {
    m_chart.Refresh();
    m_ticks.Invalidate();
}

// Returns 0 when the page is not ready: no node, no current page, or a tree being rebuilt. A page
// that is not the shown one counts as done and returns 1 without collecting. When zoomed, only
// this view's codes are gathered, otherwise those of the whole page from its root.
int CKelmView::CollectPageCodes() {
    const KelmScreenLinks& links = KelmScreenLinks::Get();
    if (!m_pNode || !links.hasCurrentPage || !links.hasCurrentPage()) return 0;
    CTree& root = RootOf(*m_pNode);
    if (root.m_bRebuilding != 0) return 0;
    const ChartServices& services = TheChartServices();
    if (!services.pageHost || !services.pageHost->IsOnShownPage(*m_pNode)) return 1;
    if (root.m_nZoom != 0) {
        if (services.collectViewCodes) services.collectViewCodes(*m_pNode);
    } else if (services.collectPageCodes) {
        services.collectPageCodes(root);
    }
    return 1;
}

// Returns wParam when the code was taken, 0 when the request was ignored and -1 when the goods
// tables refused the window. `changed` decides how much is redone: a new code renews the
// subscriptions and the page's code collection, while a refresh of the same code updates quotes
// only.
LResult CKelmView::OnChangeCode(WParam wParam, const char* code) {
    if (wParam == kChangeCodeBorrowed || !code) return 0;
    const std::string_view wanted = FixedFieldText(code, 6);
    const bool changed = wanted != std::string_view(m_szCode);
    // A refresh is posted, so it can arrive after the user has moved to another code; it must not
    // pull the screen back to the old one.
    if (wParam == kDocumentRefresh && changed) return 0;
    // NOTE: a code the screen ignores (unknown, another exchange) does not
    // become the shown code: the screen would go on showing the old one
    // while refusing its refreshes as another code's.
    STOCK_CELLS cells;
    if (!CellsOf(FindCodeInfo(wanted), cells) || !IsHongKong(cells)) return 0;
    if (changed) PutCode(m_szCode, wanted);
    if (m_pNode) {
        CDrawViewInfo& info = ChartDataOf(*m_pNode);
        info.m_strCode = CellText(cells, kCodeCell);
        info.m_strMarket = CellText(cells, kExchangeCell);
        m_pNode->m_nDecimal = cells.decimals;
    }
    CHongKongGoods& goods = TheHongKongGoods();
    m_nGoodsKind = goods.GetGoodsKind(m_szCode);
    if (goods.RegisterGoodsWindow(m_szCode, Handle().id) < 0) return -1;
    const KelmScreenLinks& links = KelmScreenLinks::Get();
    if (!links.hasCurrentPage || !links.hasCurrentPage()) {
        PromptMessage(LoadResourceString(kNoPageString));
        return 0;
    }
    if (changed) SubscribeShownCode();
    // NOTE: the document's refresh of the code on screen comes with every
    // quote; binding the panes again would empty the ticks, levels and broker
    // queues the feed's blocks filled, so it only brings their quotes up to date.
    if (!changed && wParam == kDocumentRefresh)
        RefreshQuotes();
    else
        RefreshAfterChange();
    // Comes last, when the node and the subscriptions already name the new code.
    if (changed) CollectPageCodes();
    return static_cast<LResult>(wParam);
}

void CKelmView::RefreshAfterChange() {
    m_chart.ChangeNode(m_pNode);
    m_chart.Invalidate();
    m_linked.SetTreeNode(m_pNode, this);
    // LinkSecondCode writes this field only when it finds a first entry. Without the clearing, a
    // code with no linked list would go on showing the previous code's second one; cleared, it
    // lets ShowCodesOrClear empty the value pane.
    std::memset(m_szSecondCode, 0, sizeof m_szSecondCode);
    LinkSecondCode();
    m_linked.Invalidate();
    m_quotePanel.SetTreeNode(m_pNode);
    m_quotePanel.Invalidate();
    m_ticks.SetTreeNode(m_pNode);
    m_ticks.Invalidate();
    m_brokers.ChangeNode(m_pNode);
    m_brokers.Invalidate();
    ShowCodesOrClear();
    m_values.Invalidate();
    m_levels.SetTreeNode(m_pNode);
    RedrawNow(m_levels);
}

// Passing m_szCode by pointer works because SendMessage returns only after the pane has handled
// it; a posted message would need a copy of its own.
void CKelmView::RefreshQuotes() {
    for (Window* pane : std::initializer_list<Window*>{&m_quotePanel, &m_levels})
        pane->SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(m_szCode), 0);
    m_chart.Refresh();
    for (Window* pane : std::initializer_list<Window*>{&m_quotePanel, &m_levels, &m_ticks, &m_brokers, &m_values,
                                                       &m_chart, &m_linked})
        pane->Invalidate(false);
}

void CKelmView::ShowCodesOrClear() {
    if (FindCodeIndex(m_szSecondCode) >= 0) m_values.ShowCodes(m_szCode, m_szSecondCode);
    else m_values.Clear();
}

void CKelmView::RedrawNow(Window& pane) {
    pane.Invalidate(true);
    pane.UpdateWindow();
}

// A kind without a route is ignored, and the answer is 1 in every case. The block is read during
// this call only and stays the sender's.
LResult CKelmView::OnHKData(int kind, const void* block) {
    if (!block) return 1;
    for (const BlockRoute& route : kBlockRoutes)
        if (route.kind == kind) (this->*route.take)(block);
    return 1;
}

void CKelmView::OnBrokerQueue(const void* block) {
    const auto& queue = *static_cast<const HK_BROKER_QUEUE_BLOCK*>(block);
    const std::string code = FieldString(queue.code);
    // A queue without text is passed as an empty string, so the pane is not handed a null pointer.
    m_brokers.SetBrokerList(code.c_str(), queue.side, queue.count, queue.text ? queue.text : "");
}

void CKelmView::OnShareQuote(const void* block) {
    m_quotePanel.SetShareData(static_cast<const HK_SHARE_QUOTE_BLOCK*>(block)->share);
    // The share data is set even without a shown code; only the quote update needs one.
    if (m_szCode[0] == 0) return;
    char code[7] = {};
    std::memcpy(code, m_szCode, 6);
    m_quotePanel.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(code), 0);
}

void CKelmView::OnLongText(const void* block) {
    m_quotePanel.SetExtraText2(FieldString(static_cast<const HK_LONG_TEXT_BLOCK*>(block)->longText).c_str());
}

// The length covers firstFour, the one byte after it and zeros as a single run, so these must stay
// adjacent in HK_NOTICE_BLOCK.
void CKelmView::OnTick(const void* block) {
    const auto& tick = *static_cast<const HK_NOTICE_BLOCK*>(block);
    // The time text runs from the first four characters on, ended by the zeros.
    const std::string time(FixedFieldText(tick.firstFour, sizeof tick.firstFour + 1 + sizeof tick.zeros));
    m_ticks.AddTick(time.c_str(), tick.sixth, tick.lastPart, tick.secondWord);
}

void CKelmView::OnFiveLevels(const void* block) {
    const auto& levels = *static_cast<const HK_FIVE_LEVELS*>(block);
    // Another side letter leaves the levels pane's figures untouched, though the pane is still
    // redrawn and the chart still gets the prices with that letter.
    if (levels.side == 'A' || levels.side == 'B') {
        m_levels.SetLevelQuantities(levels.prices, levels.side);
        m_levels.SetLevelCounts(levels.counts, levels.side);
        m_levels.UpdateWindow();
    }
    RedrawNow(m_levels);
    m_chart.SetLevels(levels.prices, levels.side);
    m_chart.UpdateWindow();
}

void CKelmView::OnWarrant(const void* block) {
    const auto& warrant = *static_cast<const HK_WARRANT_BLOCK*>(block);
    m_quotePanel.SetWarrantData(warrant);
    if (warrant.type != 0 && std::strchr(kWarrantLetters, warrant.type))
        m_quotePanel.SetWarrantText(FieldString(warrant.text).c_str());
}

// The picked code replaces the one LinkSecondCode chose and lasts until RefreshAfterChange clears
// it. A null or empty code leaves the value pane as it is.
LResult CKelmView::OnCodeSelected(const char* code) {
    if (!code) return 1;
    PutCode(m_szSecondCode, FixedFieldText(code, 7));
    if (m_szSecondCode[0] == 0) return 1;
    m_values.ShowCodes(m_szCode, m_szSecondCode);
    RedrawNow(m_values);
    RedrawNow(m_levels);
    return 1;
}

// One update can concern several panes, so the second code and the chart's index are tested before
// the shown code. For the shown code the work is posted as a refresh to OnChangeCode, not done
// here. A batch that names no code counts as an update of the shown one.
LResult CKelmView::OnQuoteUpdate(const char* code, int kind) {
    if (!code) return 0;
    if (code[0] == 0 && kind == kSnapshotBatch) code = m_szCode;
    const std::string_view updated = TrimRight(FixedFieldText(code, 6));
    if (updated.empty()) return 0;
    // The value pane shows the second code's quotes.
    if (m_szSecondCode[0] != 0 && updated == std::string_view(m_szSecondCode))
        m_values.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(m_szSecondCode), 0);
    // The chart pane's index names its caption's value.
    if (updated == std::string_view(m_chart.Chart().IndexCode())) m_chart.IndexQuoteArrived();
    // With no subscriptions another code gets past this test, but OnChangeCode then drops its
    // refresh because it differs from the shown code.
    if (updated != std::string_view(m_szCode) && m_codes.GetCount() != 0) return 0;
    // `updated` has at most 6 characters, so the zeroed seventh byte ends the string. The copy is
    // needed because the sender's text may be gone when the message is handled.
    auto block = std::make_unique<char[]>(7);
    std::memcpy(block.get(), updated.data(), updated.size());
    PostMessage(WM_CHANGE_CODE, kDocumentRefresh, 0, Payload(std::move(block)));
    return 1;
}

// Searches depth first: the node itself, then its whole first branch, then the second. With
// several active nodes the first in that order wins; null means there is none.
CTree* CKelmView::FindActiveNode(CTree* root) {
    if (!root) return nullptr;
    if (root->m_bActive == 1) return root;
    if (CTree* found = FindActiveNode(root->m_pFirstChild.get())) return found;
    return FindActiveNode(root->m_pSecondChild.get());
}

namespace {

// The node a page switch changes: the page's active one, else the screen's.
CTree* SwitchingNode(CTree* node) {
    if (!node) return nullptr;
    CTree* active = CKelmView::FindActiveNode(&RootOf(*node));
    return active ? active : node;
}


}  // namespace

int CKelmView::SwitchToHistoryView() {
    CTree* node = SwitchingNode(m_pNode);
    return node && SwitchScreen(*node, PageViewType::HistoryChart, PageViewType::HongKongScreen) ? 1 : 0;
}

int CKelmView::SwitchToQuoteView() {
    CTree* node = SwitchingNode(m_pNode);
    return node && SwitchScreen(*node, PageViewType::QuoteBoard, PageViewType::HongKongScreen) ? 1 : 0;
}

// Here 0 means switched and 1 means not handled, the reverse of the two methods above. OnKeyDown
// relies on this to pass other keys, and a failed Esc, on to Window.
int CKelmView::SwitchToQuoteList(uint32_t key) {
    if (key != VK_ESCAPE) return 1;
    CTree* node = SwitchingNode(m_pNode);
    return node && SwitchScreen(*node, PageViewType::QuoteList, PageViewType::HongKongScreen) ? 0 : 1;
}

void CKelmView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // While the pages cycle by themselves, keys are dropped here and do not reach Window either.
    if (AutoCycling()) return;
    if (key == VK_ESCAPE) ShowHiddenMenuBar();
    if (SwitchToQuoteList(key) == 1) Window::OnKeyDown(key, repeatCount, flags);
}

// HandledCommands and OnCommand both read this table, so a new row is announced and run without
// further changes. The quote list command is not in it, because it takes a key and must show the
// menu bar first, and so it is added by hand in both places.
std::span<const CKelmView::ScreenCommand> CKelmView::ScreenCommands() {
    static constexpr ScreenCommand kCommands[] = {{ID_HISTORY_SCREEN, &CKelmView::SwitchToHistoryView},
                                                  {ID_TRADE_DETAIL_SCREEN, &CKelmView::SwitchToQuoteView}};
    return kCommands;
}

platform::ui::CommandSpans CKelmView::HandledCommands() {
    platform::ui::CommandSpans spans;
    platform::ui::AddCommandRows(spans, ScreenCommands(), [](const ScreenCommand& row) { return row.id; });
    platform::ui::AddCommand(spans, ID_QUOTE_LIST_SCREEN);
    return spans;
}

bool CKelmView::OnCommand(uint32_t id, uint32_t notifyCode) {
    // The result of the switch is not used: a command in the table counts as handled even when the
    // page did not change.
    for (const ScreenCommand& command : ScreenCommands())
        if (command.id == id) {
            (this->*command.run)();
            return true;
        }
    if (id == ID_QUOTE_LIST_SCREEN) return EscapeFromMenu(*this) != 0;
    return Window::OnCommand(id, notifyCode);
}

LResult CKelmView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    switch (number) {
    case WM_CHANGE_CODE: return OnChangeCode(wParam, ChangeCodeText(CurrentMessage(), wParam, lParam));
    case WM_HK_DATA: return OnHKData(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    case WM_KELM_CODE_SELECTED: return OnCodeSelected(BlockCode(CurrentMessage(), wParam));
    case WM_KELM_HISTORY_PAGE: return SwitchToHistoryView();
    case WM_KELM_QUOTE_PAGE: return SwitchToQuoteView();
    case WM_QUOTE_UPDATE: return OnQuoteUpdate(reinterpret_cast<const char*>(wParam), static_cast<int>(lParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low 16 bits are the scroll code and the next 16 the thumb position: 0x00780005 gives
        // code 5 and position 120. The position therefore cannot exceed 65535.
        OnScroll(number == WM_HSCROLL, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

MadePaneView MakeKelmView(CTree& node, Window* parent, const Rect& rect) {
    // The unique_ptr deletes the view if Create fails. After success the window owns it, so it
    // must be released here, or it would be deleted twice.
    auto view = std::make_unique<CKelmView>();
    if (!view->Create(parent, rect)) return nullptr;
    // NOTE: the window goes with its page from here on; a failed one went
    // with this function.
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    CKelmView* screen = view.release();
    node.m_pView = screen;
    // The caller runs this once the node is bound; before that OnInitialUpdate would return early
    // and CollectPageCodes would gather nothing. The captured pointer is not an owner, so the
    // window must still exist then.
    return {screen, [screen] {
                screen->Show(ShowCommand::Show);
                screen->OnInitialUpdate();
                screen->CollectPageCodes();
            }};
}

// Its codes are its page's while its node is of its own type.
CViewOfCode* CKelmView::ShownCodes() { return m_pNode && m_pNode->m_nPageViewType == PageViewType::HongKongScreen ? &m_codes : nullptr; }
