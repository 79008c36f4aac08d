/*
 * Shows one Hong Kong security as a form of captions, value fields and five lists, laid out from
 * the tables below and scrolled when the pane is smaller than the form. AttachNode takes the code
 * from the page's node, registers the window for its data and fills the form from what the goods
 * tables hold. Later data arrives through OnMessage: blocks go into m_Current, which
 * OnTeletextUpdate compares with m_Previous to refill the lists and blink changed ones, and quote
 * updates go to ShowValues. Create must come before AttachNode, which registers the window's
 * handle.
 */
#include "hkscreen/DlsFromView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ShortcutAction.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/ConverterUtilities.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/KelmPageColors.h"
#include "hkscreen/KelmLayout.h"
#include "hkscreen/KelmQuoteValues.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Stock.h"
#include "hkscreen/HKNumberTexts.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kZoomCommand = 32866;
constexpr uint32_t kRestoreCommand = 32867;
constexpr uint32_t kReturnCommand = 32940;
constexpr uint32_t kHistoryCommand = 32941;
constexpr uint32_t kHorizontalBarId = 0xE901;
constexpr uint32_t kVerticalBarId = 0xE902;
// A line of the form's scrolling.
constexpr int kScrollLine = 20;

// Places are in the units of the form's template, which is 295 wide and 198 high.
struct Caption {
    uint32_t id;
    const char* text;
    int x, y, width, height;
    bool centred;
};

// A row belongs to the label of the same index in m_Labels, so the order is free but the number of
// rows is tied to kCaptionCount.
constexpr Caption kCaptions[] = {
    {1114, "货币", 5, 5, 15, 10, false},          {1115, "现价", 5, 21, 32, 9, true},
    {1118, "今日最高", 5, 34, 47, 8, true},       {1119, "今日最低", 52, 34, 47, 8, true},
    {1120, "变幅", 5, 56, 47, 8, true},           {1121, "变幅（%）", 52, 56, 47, 8, true},
    {1122, "52周最高", 5, 78, 47, 8, true},       {1123, "52周最低", 52, 78, 47, 8, true},
    {1124, "当日收市", 5, 100, 47, 8, true},      {1125, "上日收市", 52, 100, 47, 8, true},
    {1126, "买差价", 5, 122, 47, 8, true},        {1127, "卖差价", 52, 122, 47, 8, true},
    {1128, "成交金额", 5, 145, 35, 10, false},    {1132, "成交股数", 5, 158, 35, 10, false},
    {1133, "市盈率", 5, 171, 35, 10, false},      {1129, "每手股数", 100, 145, 34, 10, false},
    {1130, "货币", 100, 158, 34, 10, false},      {1131, "息率", 100, 171, 34, 10, false},
    {1134, "简要通告", 5, 184, 35, 10, false},    {1135, "交易纪录", 100, 20, 86, 10, true},
    {1136, "买入", 100, 72, 43, 9, true},         {1137, "卖出", 143, 72, 43, 9, true},
    {1113, "买盘/卖盘", 188, 5, 104, 10, true},
};

// Has no height, since FormTemplate makes these fields 12 high; colourEntry is an index into
// m_TitleFormat.
struct ValueField {
    uint32_t id;
    int x, y, width;
    int colourEntry;
};

// ShowValues and ShowSpreads find the fields by these ids, ApplyColours by their position in the
// table.
constexpr ValueField kValueFields[] = {
    {1062, 22, 4, 35, 0},   {1064, 57, 4, 64, 0},   {1065, 121, 4, 65, 0},  {1016, 39, 20, 60, 3},
    {1019, 5, 43, 47, 2},   {1020, 52, 43, 47, 2},  {1021, 5, 65, 47, 2},   {1022, 52, 65, 47, 2},
    {1023, 5, 87, 47, 2},   {1024, 52, 87, 47, 2},  {1025, 5, 109, 47, 2},  {1026, 52, 109, 47, 2},
    {1027, 5, 131, 47, 2},  {1028, 52, 131, 47, 2}, {1017, 100, 83, 43, 3}, {1018, 143, 83, 43, 3},
    {1029, 41, 144, 58, 2}, {1030, 41, 157, 58, 2}, {1031, 41, 170, 58, 2}, {1032, 135, 144, 51, 2},
    {1033, 135, 157, 51, 2}, {1034, 135, 170, 51, 2}, {1035, 41, 183, 145, 2},
};

struct FormList {
    uint32_t id;
    int x, y, width, height;
    teletext::Section section;
    uint32_t tipString;  // the hover text's string, 0 for `tip`
    const char* tip;
};

// In the order of CDlsFromView::ListIndex.
constexpr FormList kFormLists[] = {
    {1193, 100, 31, 86, 40, teletext::Section::Trades, 61476, nullptr},
    {1194, 100, 96, 43, 48, teletext::Section::BuyQueue, 61475, nullptr},
    {1010, 143, 96, 43, 48, teletext::Section::SellQueue, 61474, nullptr},
    {1040, 188, 16, 104, 89, teletext::Section::BuyBrokers, 61473, nullptr},
    {1195, 188, 106, 104, 89, teletext::Section::SellBrokers, 0, "卖盘经纪人列表"},
};

// The value fields the instrument's quote cells fill.
// NOTE: the form's own exchange texts are empty; these are what a trader
// expects beside the captions.
struct QuoteValue {
    uint32_t id;
    int field;
};

// Fields missing here get their text elsewhere: 1027 and 1028 from ShowSpreads, the others from
// the share figures in ShowValues.
constexpr QuoteValue kQuoteValues[] = {
    {1064, FIELD_CODE},   {1065, FIELD_NAME},          {1016, FIELD_LATEST},         {1019, FIELD_HIGH},
    {1020, FIELD_LOW},    {1021, FIELD_CHANGE},        {1022, FIELD_CHANGE_PERCENT}, {1026, FIELD_PREVIOUS_CLOSE},
    {1017, FIELD_BID1},   {1018, FIELD_ASK1},          {1029, FIELD_TOTAL_AMOUNT},   {1030, FIELD_TOTAL_VOLUME},
    // NOTE: today's close is the day's latest price until the close.
    {1025, FIELD_LATEST},
};

// Gives 0 for a missing stock, an empty field or text that does not start with a number; the
// callers take 0 as no value.
float CellValue(const CStock* stock, int field) {
    return stock ? static_cast<float>(std::atof(stock->GetFieldText(field).value_or("0").c_str())) : 0.0f;
}

// The colour-table entries the form paints with.
enum ColourEntry { kDialog = 0, kLabels = 1, kBlink = 4, kLists = 5, kGroup = 6 };

ColorRef BackOf(const CTitleFormat& format) { return static_cast<ColorRef>(format.m_crColor); }
ColorRef TextOf(const CTitleFormat& format) { return static_cast<ColorRef>(format.m_crTitle); }

}  // namespace

// Builds the template from the three tables, so a control is added or moved there and not here.
DialogTemplate CDlsFromView::FormTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 295;
    t.height = 198;
    t.style = WS_CHILD | WS_VISIBLE;
    t.fontFace = "宋体";
    t.fontPoints = 10;
    for (const Caption& c : kCaptions)
        t.items.push_back({ControlKind::Static, c.id, c.text, c.x, c.y, c.width, c.height,
                           WS_CHILD | WS_VISIBLE | (c.centred ? SS_CENTER : 0)});
    for (const ValueField& f : kValueFields)
        t.items.push_back({ControlKind::Edit, f.id, "", f.x, f.y, f.width, 12,
                           WS_CHILD | WS_VISIBLE | ES_READONLY |
                               (f.id == 1017 || f.id == 1018 ? ES_CENTER : 0)});
    for (size_t i = 0; i < std::size(kFormLists); ++i) {
        const FormList& l = kFormLists[i];
        // Works by position: the two broker lists come last in kFormLists, from kBuyBrokers on,
        // and only they flow into several columns.
        const uint32_t columns = i >= kBuyBrokers ? LBS_MULTICOLUMN : 0;
        t.items.push_back({ControlKind::ListBox, l.id, "", l.x, l.y, l.width, l.height,
                           WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                               LBS_HASSTRINGS | columns});
    }
    return t;
}

// The constructor and ApplyColours pair table rows with control members by index, so a new row
// needs its count in the class raised as well; otherwise the build stops here.
static_assert(std::size(kValueFields) == CDlsFromView::kValueFieldCount);
static_assert(std::size(kCaptions) == CDlsFromView::kCaptionCount);

// Binds by id, while the index links each member to its table row; the later loops rely on that
// same index.
CDlsFromView::CDlsFromView() : ChildDialog(FormTemplate()) {
    for (size_t i = 0; i < m_Lists.size(); ++i) BindControl(kFormLists[i].id, m_Lists[i]);
    for (size_t i = 0; i < m_Edits.size(); ++i) BindControl(kValueFields[i].id, m_Edits[i]);
    for (size_t i = 0; i < m_Labels.size(); ++i) BindControl(kCaptions[i].id, m_Labels[i]);
}

CDlsFromView::~CDlsFromView() = default;

// The order of steps matters: the full size and the places of the controls are read before the
// form is moved into its pane, and before the scroll bars join its children.
bool CDlsFromView::Create(Window* parent, const Rect& rect) {
    if (!CreateChild(parent)) return false;
    // Read while the form still has its template size; after Move it would be the pane's size, and
    // no bar would ever seem needed.
    m_designSize = ClientRect().Extent();
    // Run before the bars are made, or they would be recorded too and scroll away with the
    // controls.
    for (Window* control : Children()) {
        const Point at = ScreenToClient(control->ClientToScreen(Point{0, 0}));
        const Rect inside = control->ClientRect();
        m_ControlPlaces.emplace_back(control, Rect::FromSize(at.x, at.y, inside.Width(), inside.Height()));
    }
    // Made after the controls, the bars lie over them.
    m_BarSkin = LoadNumberedBitmap(kelm_layout::kScrollBarSkin);
    for (CMyScrollBar1* bar : {&m_wndHBar, &m_wndVBar}) {
        const bool vertical = bar == &m_wndVBar;
        bar->CreateBar(this, this, vertical, vertical ? kVerticalBarId : kHorizontalBarId);
        bar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    }
    Move(rect);
    PlaceScrollBars();
    return true;
}

void CDlsFromView::OnSize(uint32_t type, int width, int height) {
    // Sizes of zero, as when the window is minimised, are passed over, so the scroll offset is not
    // reset by them.
    ChildDialog::OnSize(type, width, height);
    if (width > 0 && height > 0) PlaceScrollBars();
}

// Decides which bars are needed, limits the offset to what can still be scrolled, and moves the
// controls to match. It runs on every change of size and once at the end of Create.
void CDlsFromView::PlaceScrollBars() {
    // A size message can come before Create has made the bars.
    if (!m_wndVBar.Exists()) return;
    const Rect client = ClientRect();
    // At least 1, for when the bar has no cell size to give.
    const int thickness = std::max(m_wndVBar.CellSize(), 1);
    // A bar takes room from the other direction.
    bool horizontal = client.Width() < m_designSize.width;
    bool vertical = client.Height() < m_designSize.height;
    // With a form of 600 by 400, bars 16 thick and a pane of 590 by 410, the width calls for the
    // horizontal bar; that leaves 394 of the height, less than 400, so the vertical bar is needed
    // as well.
    if (horizontal && !vertical) vertical = client.Height() - thickness < m_designSize.height;
    if (vertical && !horizontal) horizontal = client.Width() - thickness < m_designSize.width;
    m_bHorizontalBar = horizontal;
    m_bVerticalBar = vertical;
    const int pageWidth = client.Width() - (vertical ? thickness : 0);
    const int pageHeight = client.Height() - (horizontal ? thickness : 0);
    // In that example the page is 574 wide, so the offset may be 26 at most; an offset of 100 from
    // a smaller pane comes back to 26, and to 0 once the bar goes.
    m_scrollOffset.x = horizontal ? std::clamp(m_scrollOffset.x, 0, std::max(0, m_designSize.width - pageWidth)) : 0;
    m_scrollOffset.y = vertical ? std::clamp(m_scrollOffset.y, 0, std::max(0, m_designSize.height - pageHeight)) : 0;
    m_wndHBar.Show(horizontal ? ShowCommand::Show : ShowCommand::Hide);
    m_wndVBar.Show(vertical ? ShowCommand::Show : ShowCommand::Hide);
    if (horizontal) {
        // Stops short of the corner when both bars show, so that they do not overlap.
        m_wndHBar.Move(Rect{0, client.bottom - thickness, client.right - (vertical ? thickness : 0), client.bottom});
        m_wndHBar.SetScrollInfo(0, m_designSize.width - 1, pageWidth, m_scrollOffset.x);
    }
    if (vertical) {
        m_wndVBar.Move(Rect{client.right - thickness, 0, client.right, client.bottom - (horizontal ? thickness : 0)});
        m_wndVBar.SetScrollInfo(0, m_designSize.height - 1, pageHeight, m_scrollOffset.y);
    }
    MoveControls();
}

void CDlsFromView::OnScroll(bool horizontal, int code, int track) {
    const Rect client = ClientRect();
    const int thickness = std::max(m_wndVBar.CellSize(), 1);
    // A reference, so setting it below changes m_scrollOffset itself.
    int& offset = horizontal ? m_scrollOffset.x : m_scrollOffset.y;
    // Worked out as in PlaceScrollBars from the bars it left showing, so both agree on the last
    // position.
    const int page = horizontal ? client.Width() - (m_bVerticalBar ? thickness : 0)
                                : client.Height() - (m_bHorizontalBar ? thickness : 0);
    const int end = std::max(0, (horizontal ? m_designSize.width : m_designSize.height) - page);
    const int to = kelm_layout::ScrolledTo(code, track, offset, kScrollLine, page, end);
    // A negative result means there is nowhere to go; an unchanged one would only cause a needless
    // repaint.
    if (to < 0 || to == offset) return;
    offset = to;
    (horizontal ? m_wndHBar : m_wndVBar).SetScrollPos(offset);
    MoveControls();
    Invalidate(true);
}

// Starts from the recorded places and not from where the controls stand now, so repeated scrolling
// can't add up: a control recorded at x 100 stands at 80 for an offset of 20, however it got
// there.
void CDlsFromView::MoveControls() {
    for (const auto& [control, place] : m_ControlPlaces) control->Move(place.Offset(-m_scrollOffset.x, -m_scrollOffset.y));
}

void CDlsFromView::OnInitDialog() {
    // NOTE: the form's own tip shows over the form itself; each broker list
    // keeps its own tip (the broker under the mouse), which a tip on the
    // lists would hide.
    SetTipText("teletext");
    for (size_t i = 0; i < m_Lists.size(); ++i) {
        m_Lists[i].HandleRowMouse();
        const FormList& l = kFormLists[i];
        // The row with a text of its own has no string number, so the text is tried first.
        m_Lists[i].SetListTip(l.tip ? std::string(l.tip) : LoadResourceString(l.tipString));
    }
}

// Copies the page's colour table anew on each call and hands it on to the controls; a change in
// the page's colours shows only after this has run again.
void CDlsFromView::ApplyColours() {
    m_TitleFormat = KelmPageColorsOf(*this).m_TeleTextFormat;
    m_crDialogBack = BackOf(m_TitleFormat[kDialog]);
    for (CMystatic& label : m_Labels) {
        label.SetTextColor(TextOf(m_TitleFormat[kLabels]));
        label.SetBackColor(BackOf(m_TitleFormat[kLabels]));
    }
    for (size_t i = 0; i < m_Edits.size(); ++i) {
        // Each value field picks its own entry, so fields of one table can differ in colour.
        const CTitleFormat& format = m_TitleFormat[static_cast<size_t>(kValueFields[i].colourEntry)];
        m_Edits[i].SetTextColor(TextOf(format));
        m_Edits[i].SetBackColor(BackOf(format));
    }
    for (CWListBox& list : m_Lists) {
        list.SetTextColor(TextOf(m_TitleFormat[kLists]));
        list.SetBackColor(BackOf(m_TitleFormat[kLists]));
        list.SetListColor(BackOf(m_TitleFormat[kLists]));
        list.SetBlinkColor(TextOf(m_TitleFormat[kBlink]));
        list.SetHighlightColor(TextOf(m_TitleFormat[kGroup]));
    }
    Invalidate(true);
}

bool CDlsFromView::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), m_crDialogBack);
    // Tells the caller that the background is done, so nothing paints over it.
    return true;
}

bool CDlsFromView::BindPane(const PaneBinding& pane) {
    AttachNode(&pane.NodeAs<CTree>());
    return true;
}

// May be called again for another node. Colours are applied and old data dropped even for a null
// node, which otherwise just detaches the form.
void CDlsFromView::AttachNode(CTree* node) {
    m_pNode = node;
    ApplyColours();
    // Both are emptied, so that nothing of the former code is shown and the new code's lists count
    // as changed.
    m_Previous = {};
    m_Current = {};
    if (!node) return;
    std::string code = node->DrawViewInfo() ? node->DrawViewInfo()->m_strCode : std::string();
    // The code in the node itself is used only when its draw info is absent or has none.
    if (code.empty()) code.assign(FixedFieldText(node->m_szCode, sizeof node->m_szCode));
    std::memset(m_szCode, 0, sizeof m_szCode);
    // Keeps six characters at most, the same length that WM_QUOTE_UPDATE compares.
    std::memcpy(m_szCode, code.data(), std::min<size_t>(code.size(), 6));
    if (m_szCode[0] == 0) return;
    // The form follows one code at a time, so the former one goes first.
    m_codes.RemoveAll();
    m_codes.AddCode({m_szCode, {DATATYPE_SNAPSHOT, DATATYPE_TICK}, this, Handle().id});
    // If the window can't be registered, the form keeps the code but is not filled.
    if (TheHongKongGoods().RegisterGoodsWindow(m_szCode, Handle().id) < 0) return;
    FillFromGoods();
    ShowValues();
    // Comes last because it shows what FillFromGoods has put into m_Current.
    OnTeletextUpdate();
}

// Fetches the broker queues the goods tables hold already, so the lists need not wait for the next
// block. 'B' is the buying side, 'A' the selling side.
void CDlsFromView::FillFromGoods() {
    for (const char side : {'B', 'A'}) {
        int count = 0;
        char* list = TheHongKongGoods().GetLinkedSecurityList(m_szCode, side, &count);
        if (count > 0 && list) teletext::PutBrokers(m_Current, side, count, list);
        // The list is this form's to free, also when the count is 0 and nothing was taken from it.
        ConverFree(list);
    }
}

// Fills the fields from two sources: the stock's quote cells, then the goods tables' texts and
// share figures. It can be called at any time after a code is set, and also copes with a code that
// has no stock yet.
void CDlsFromView::ShowValues() {
    const tagALL_CODE_INFO* info = m_szCode[0] ? FindCodeInfo(m_szCode) : nullptr;
    if (info && info->m_pStock)
        for (const QuoteValue& value : kQuoteValues)
            if (Window* field = Item(value.id)) field->SetText(info->m_pStock->GetFieldText(value.field).value_or(""));
    const CStock* stock = info ? info->m_pStock.get() : nullptr;
    // Called without a stock too; both prices are then 0 and so are the steps shown.
    ShowSpreads(CellValue(stock, FIELD_BID1), CellValue(stock, FIELD_ASK1));
    const CHongKongGoods& goods = TheHongKongGoods();
    std::string currency, notice;
    if (char* text = goods.GetGoodsExtraText(m_szCode)) {
        // Copied into the string before the buffer is freed on the next line.
        currency = TrimRight(text);
        ConverFree(text);
    }
    if (char* text = goods.GetGoodsExtraText2(m_szCode)) {
        notice = TrimRight(text);
        ConverFree(text);
    }
    HK_SHARE_BLOCK share{};
    // Without share figures the fields below keep the text they had, currency and notice included.
    if (goods.GetGoodsShareInfo(m_szCode, &share) != 1) return;
    const float latest = CellValue(stock, FIELD_LATEST);
    const float earnings = share.values[2];
    const float dividend = share.values[3];
    // The last two are ratios to the latest price: at 50 with earnings of 2.5 the first is 20, and
    // a dividend of 1 makes the second 2 percent. Where the divisor is not above 0 they show 0.
    const std::pair<uint32_t, std::string> shareTexts[] = {
        {1023, HKFixedText(share.values[0], 3, false)},
        {1024, HKFixedText(share.values[1], 3, false)},
        {1032, std::to_string(goods.GetGoodsTradingUnit(m_szCode))},
        {1062, currency},
        {1033, currency},
        {1035, notice},
        {1031, HKFixedText(earnings > 0 ? latest / earnings : 0.0f, 2)},
        {1034, HKFixedText(latest > 0 ? dividend / latest * 100 : 0.0f, 2)},
    };
    for (const auto& [id, text] : shareTexts)
        if (Window* field = Item(id)) field->SetText(text);
}

// Shows the price step that holds at the bid and at the ask, which can differ when the two lie in
// different rows of the table.
void CDlsFromView::ShowSpreads(float bid, float ask) {
    // Built on the first call and shared by all forms from then on.
    static const std::vector<HK_SPREAD_ROW> table = kelm::BuiltInSpreadTable();
    float bidStep = 0, askStep = 0;
    // A price of 0 means no quote; the step then stays 0 and no row is looked up.
    if (bid > 0) kelm::FindPriceStep(table, bid, bidStep);
    if (ask > 0) kelm::FindPriceStep(table, ask, askStep);
    if (Window* field = Item(1027)) field->SetText(HKFixedText(bidStep, 3, false));
    if (Window* field = Item(1028)) field->SetText(HKFixedText(askStep, 3, false));
}

void CDlsFromView::OnDestroy() {
    // Done before the base class handles the destruction, so no more data is sent to a handle that
    // is going away.
    TheHongKongGoods().UnregisterGoodsWindow(Handle().id);
    ChildDialog::OnDestroy();
}

// Refills the lists on each call, but starts the blinking only where the content has changed since
// it was last shown.
LResult CDlsFromView::OnTeletextUpdate() {
    for (size_t i = 0; i < m_Lists.size(); ++i) {
        CWListBox& list = m_Lists[i];
        const teletext::Section section = kFormLists[i].section;
        list.ResetContent();
        list.ClearLines();
        if (teletext::SectionDiffers(m_Current, m_Previous, section)) {
            // What is shown now becomes the state to compare with, so a second call with the same
            // data does not blink.
            teletext::CopySection(m_Previous, m_Current, section);
            list.StartTimer(kBlinkPeriodMs);
        }
        for (const std::string& line : teletext::SectionLines(m_Current, section)) list.AddLine(line);
        // Set after the lines are in, and only for the broker lists, the ones made with several
        // columns.
        if (i >= kBuyBrokers && m_bBrokerColumns) list.SetColumnWidth(kBrokerColumnWidth);
        list.Invalidate(true);
    }
    return 1;
}

// The kind says which structure the block points to, so a wrong pair would read foreign memory.
// The block is read during the call and not kept. The answer is 1 in every case, also for a null
// block or an unknown kind.
LResult CDlsFromView::OnHKData(int kind, const void* block) {
    if (!block) return 1;
    bool changed = false;
    if (kind == kBrokerQueueBlock) {
        const auto& queue = *static_cast<const HK_BROKER_QUEUE_BLOCK*>(block);
        // Reports whether the queue differs, so a block that repeats the present state does not
        // redraw the lists.
        changed = teletext::PutBrokers(m_Current, queue.side, queue.count, queue.text);
    } else if (kind == kFiveLevelsBlock) {
        changed = teletext::PutQueue(m_Current, *static_cast<const HK_FIVE_LEVELS*>(block));
    } else if (kind == kNoticeBlock) {
        // Entered as a trade and always redrawn, since this call's result is not asked for.
        teletext::PutTrade(m_Current, *static_cast<const HK_NOTICE_BLOCK*>(block));
        changed = true;
    } else if (kind == kShareQuoteBlock || kind == kLongTextBlock) {
        // The goods tables hold the new figures and notice already.
        ShowValues();
    }
    if (changed) OnTeletextUpdate();
    return 1;
}

// False when the form has no node or the switch does not happen; OnKeyDown then passes Escape on.
bool CDlsFromView::ReturnToQuoteList() {
    return m_pNode && SwitchScreen(*m_pNode, PageViewType::QuoteList, PageViewType::TeletextForm);
}

void CDlsFromView::Activate() {
    if (!m_pNode) return;
    CTree& root = PageRoot(*m_pNode);
    // Cleared on the whole page first, so that exactly one pane is active afterwards.
    ForEachNode(&root, [](CTree& each) { each.m_bActive = 0; });
    m_pNode->m_bActive = 1;
}

void CDlsFromView::OnLButtonDown(uint32_t flags, Point point) {
    // The pane becomes the active one before the click itself is handled.
    Activate();
    ChildDialog::OnLButtonDown(flags, point);
}

void CDlsFromView::OnRButtonDown(uint32_t, Point point) {
    if (!m_pNode) return;
    // Hands the menu the page's root as well as this pane's node; the base class does not see the
    // click.
    CChildFrame::OfferPaneMenu(*this, *m_pNode, PageRoot(*m_pNode), point);
}

void CDlsFromView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // While the pages change by themselves, keys have no effect here.
    if (AutoCycling()) return;
    if (key == VK_ESCAPE) {
        ShowHiddenMenuBar();
        // After a successful switch nothing more of this form is touched.
        if (ReturnToQuoteList()) return;
    }
    ChildDialog::OnKeyDown(key, repeatCount, flags);
}

// Sees keys before the control with the focus does, so they work from inside a list or a field
// too. True ends the message here; false lets it go its normal way.
bool CDlsFromView::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN && AutoCycling()) return false;
    // The character is used up even when no wizard has been set.
    if (message.number == WM_CHAR && StartsKeyboardWizard(static_cast<uint32_t>(message.wParam), "")) {
        if (TheChartServices().openKeyboardWizard) TheChartServices().openKeyboardWizard(static_cast<char>(message.wParam));
        return true;
    }
    if (message.number == WM_KEYDOWN) {
        switch (message.wParam) {
        // Swallowed, so the page keys do nothing in the form or its lists.
        case VK_PRIOR:
        case VK_NEXT: return true;
        // Posted and not run at once; it has no row in kFormCommands, so OnCommand leaves it to
        // ChildDialog.
        case VK_RETURN: PostMessage(WM_COMMAND, kHistoryCommand, 0); return true;
        case VK_ESCAPE: OnKeyDown(VK_ESCAPE, 1, 0); return true;
        default: break;
        }
    }
    return ChildDialog::PreTranslateMessage(message);
}

namespace {

struct FormCommand {
    uint32_t id;
    void (*run)(CDlsFromView& form, CTree* node);
};
// Serves both HandledCommands and OnCommand, so one row here is enough for a new command. The node
// can be null before AttachNode, which the rows that use it have to check.
constexpr FormCommand kFormCommands[] = {
    {kReturnCommand, [](CDlsFromView& form, CTree*) { form.ReturnToQuoteList(); }},
    {kZoomCommand, [](CDlsFromView&, CTree* node) { if (node) ZoomPane(*node); }},
    {kRestoreCommand, [](CDlsFromView&, CTree* node) { if (node) RestorePage(*node); }},
};

}  // namespace

platform::ui::CommandSpans CDlsFromView::HandledCommands() {
    platform::ui::CommandSpans spans;
    platform::ui::AddCommandRows(spans, kFormCommands, [](const FormCommand& row) { return row.id; });
    return spans;
}

bool CDlsFromView::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const FormCommand& command : kFormCommands)
        if (command.id == id) {
            command.run(*this, m_pNode);
            // Counts as handled even if the command found no node to work on.
            return true;
        }
    return ChildDialog::OnCommand(id, notifyCode);
}

LResult CDlsFromView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    switch (number) {
    case WM_HK_DATA: return OnHKData(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    case WM_TELETEXT_UPDATE: return OnTeletextUpdate();
    case WM_QUOTE_UPDATE: {
        const char* code = reinterpret_cast<const char*>(wParam);
        // The message's code is a field of six characters that need not end in a zero, so it is
        // cut and trimmed before the comparison. Updates for other codes are answered but change
        // nothing.
        if (code && TrimRight(FixedFieldText(code, 6)) == std::string_view(m_szCode)) ShowValues();
        return 1;
    }
    // Answered without effect: the code changes only through AttachNode.
    case WM_CHANGE_CODE: return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low half of wParam is the scroll code, the high half the thumb's position:
        // 0x00640005 gives code 5 and position 100.
        OnScroll(number == WM_HSCROLL, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: return ChildDialog::OnMessage(number, wParam, lParam);
    }
}

// Gives both broker lists their source of names; null takes it away.
void CDlsFromView::SetBrokers(const std::vector<std::string>* brokers) {
    for (ListIndex side : {kBuyBrokers, kSellBrokers}) {
        if (!brokers) {
            m_Lists[side].SetBrokerSource(nullptr);
            continue;
        }
        // Keeps the pointer and reads the names when asked, so the vector must outlive the form,
        // and changes to it are seen without another call.
        m_Lists[side].SetBrokerSource([brokers]() -> const std::vector<std::string>& { return *brokers; });
    }
}

// Returns null if the window can't be made; the view is then deleted and the node's m_pView is
// left as it was.
PaneView* MakeDlsFromView(CTree& node, const std::vector<std::string>* brokers, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CDlsFromView>();
    if (!view->Create(parent, rect)) return nullptr;
    view->SetBrokers(brokers);
    // From here on the view goes with its window, which is why the unique_ptr gives it up next;
    // m_pView only points to it.
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    CDlsFromView* form = view.release();
    node.m_pView = form;
    return form;
}

// Its codes are its page's while its node is of its own type.
CViewOfCode* CDlsFromView::ShownCodes() { return m_pNode && m_pNode->m_nPageViewType == PageViewType::TeletextForm ? &m_codes : nullptr; }
