/*
 * Charts one code's minutes, the previous day's last session followed by today's sessions, one
 * pixel column per minute slot. SetTreeNode binds a node, reads its previous close and the
 * sessions of its exchange, and LoadDay then builds the slots and places the store's bars on them.
 * A quote update for the code places the bars again and repaints. Painting works on the half-open
 * window from m_nFirst to m_nLast over m_Slots, while m_nTodayStart parts the earlier session from
 * today. Slots must exist before bars are placed and before the layout runs, since both depend on
 * their number.
 */
#include "pages/TodayView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pages/PageViewType.h"
#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "chart/ChartPalette.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/ConverterServices.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/Stock.h"
#include "chart/IndexPropSheet.h"
#include "pages/ChildFrame.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kMinutesPerDay = 24 * 60;
// Both field numbers index STOCK_CELLS::texts. The text of this one is the key into the
// converter's session table.
constexpr int kExchangeField = 35;
constexpr int kPreviousCloseField = 6;
constexpr ColorRef kDottedGrid = Rgb(128, 0, 0);

// Packs a date so that plain integer comparison orders it: year 2000, month 3, day 5 gives
// 20000305.
int DateOf(const stock& bar) { return bar.year * 10000 + bar.month * 100 + bar.day; }

// Checks each part on its own and not the length of the month, so a 31st of February passes.
bool IsDamagedDate(const stock& bar) {
    return bar.year < 1900 || bar.month < 1 || bar.month > 12 || bar.day < 1 || bar.day > 31;
}

// Returns 0 when there is no usable date, and then leaves hour and minute untouched, so callers
// set both beforehand. A clock not marked as known is still used if it carries a year.
int ServerDate(int* hour, int* minute) {
    FEED_DATE_TIME now{};
    if (GetFeedDateTime(&now) != kServerTimeKnown && now.year == 0) return 0;
    *hour = now.hour;
    *minute = now.minute;
    return now.year * 10000 + now.month * 100 + now.day;
}

// The text is cut at 63 characters, which is ample for the times, prices and volumes formatted
// here.
std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Turns a count of decimals into the factor between a price as text and the integer prices of the
// bars: 2 gives 100.
double Scale(int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return scale;
}

// With no page host registered, a node that is not null counts as shown.
bool IsShownNode(const CTree* node) {
    const ChartServices& services = TheChartServices();
    return node && (!services.pageHost || services.pageHost->IsOnShownPage(*node));
}

}  // namespace

int TodaySessionMinutes(int startHour, int startMinute, int endHour, int endMinute) {
    // The -1 marks a damaged session; BuildTodaySlots drops the whole day on it.
    if (startHour > 23 || endHour > 23 || startMinute > 59 || endMinute > 59) return -1;
    int minutes = (endHour * 60 + endMinute) - (startHour * 60 + startMinute);
    // NOTE: a night session over midnight runs on into the next day, so it
    // gets its true length, never a negative one.
    if (minutes < 0) minutes += kMinutesPerDay;
    // Both the opening and the closing minute get a slot: 9:30 to 11:30 is 121 minutes, and 21:00
    // to 2:30 is -1110 + 1440 + 1 = 331.
    return minutes + 1;
}

std::vector<TodaySlot> BuildTodaySlots(const TRADING_SESSION_ENTRY& sessions, int* todayStart) {
    *todayStart = 0;
    // The count is read as a signed byte, so 0xFF becomes -1 and clamps to 0, and the upper bound
    // of 4 keeps the loops off entries past the fourth session.
    const int count = std::clamp<int>(static_cast<int8_t>(sessions.sessionCount), 0, 4);
    if (count == 0) return {};
    std::vector<int> minutes;
    for (int i = 0; i < count; ++i) {
        const int each = TodaySessionMinutes(sessions.openHour[i], sessions.openMinute[i], sessions.closeHour[i],
                                             sessions.closeMinute[i]);
        // One damaged session empties the result, because a missing session would shift each slot
        // after it.
        if (each < 0) return {};
        minutes.push_back(each);
    }
    std::vector<TodaySlot> slots;
    const auto addSession = [&](int session) {
        const int start = sessions.openHour[session] * 60 + sessions.openMinute[session];
        for (int i = 0; i < minutes[static_cast<size_t>(session)]; ++i) {
            // The modulo carries a night session past midnight: minute 1440 becomes 0:00 again.
            const int at = (start + i) % kMinutesPerDay;
            slots.push_back(TodaySlot{at / 60, at % 60, false, {}});
        }
    };
    // The last session goes in once ahead of the full day and stands for the previous trading
    // date. With 9:30-11:30 and 13:00-15:00 that is 121 slots, so todayStart is 121 and the total
    // is 363.
    addSession(count - 1);
    *todayStart = static_cast<int>(slots.size());
    for (int i = 0; i < count; ++i) addSession(i);
    return slots;
}

// Expects bars oldest first and slots with their marks already cleared; it only sets bars and
// never removes one. Without a server date nothing is placed, as today could not be told from the
// day before.
void PlaceTodayBars(std::vector<TodaySlot>& slots, int todayStart, const std::vector<stock>& bars, int todayDate) {
    if (bars.empty() || todayDate == 0) return;
    // Newest first: the newest date, and once the trading date before it
    // when the newest is today.
    std::vector<stock> kept;
    int current = DateOf(bars.back());
    bool steppedBack = false;
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        // Placing starts only after this loop, so a damaged date met here leaves the slots as they
        // were.
        if (IsDamagedDate(*bar)) return;
        const int date = DateOf(*bar);
        if (date != current) {
            // When the newest bar is not from today, only its own date is kept and fills the
            // earlier part, while today's part waits for its first bar.
            if (steppedBack || DateOf(bars.back()) != todayDate) break;
            current = date;
            steppedBack = true;
        }
        kept.push_back(*bar);
    }
    // Runs the kept bars back to oldest first, so of two bars for the same minute the later one in
    // the series stays.
    for (auto bar = kept.rbegin(); bar != kept.rend(); ++bar) {
        const int date = DateOf(*bar);
        // Bars dated after the server's today belong to neither part.
        if (date > todayDate) continue;
        // The same clock time occurs in both parts, so the date chooses the range: today's bars
        // search from todayStart to the end, the earlier date's bars search below it.
        const size_t begin = date == todayDate ? static_cast<size_t>(todayStart) : 0;
        const size_t end = date == todayDate ? slots.size() : static_cast<size_t>(todayStart);
        for (size_t i = begin; i < end && i < slots.size(); ++i)
            if (slots[i].hour == bar->hour && slots[i].minute == bar->minute) {
                slots[i].bar = *bar;
                slots[i].hasBar = true;
            }
    }
}

// Runs after PlaceTodayBars and overwrites what it set for the same minute of today. The part
// before todayStart is never touched.
void MergeTodayMinutes(std::vector<TodaySlot>& slots, int todayStart, const std::vector<stock>& bars, int todayDate) {
    if (todayDate == 0) return;
    // NOTE: the whole date is compared, not only the day of the month: a
    // series left from a month before would otherwise fill today.
    for (const stock& bar : bars) {
        // A damaged bar is only skipped here, whereas in PlaceTodayBars it ends the whole placing.
        if (IsDamagedDate(bar) || DateOf(bar) != todayDate) continue;
        for (size_t i = static_cast<size_t>(std::max(0, todayStart)); i < slots.size(); ++i)
            if (slots[i].hour == bar.hour && slots[i].minute == bar.minute) {
                slots[i].bar = bar;
                slots[i].hasBar = true;
                break;
            }
    }
}

// Both 0 and the no-value mark stand for a missing price; each price taken from a bar has to pass
// this test before it is scaled or drawn.
bool IsTodayPrice(int32_t price) { return price != 0 && price != kNoValuePrice; }

bool HasTodayPrice(const TodaySlot& slot) { return slot.hasBar && IsTodayPrice(slot.bar.close); }

// Measures only the visible slots, so the scale changes as the window scrolls. The result is
// centred on basePrice when there is one.
TodayRange TodayPriceRange(const std::vector<TodaySlot>& slots, int first, int last, int basePrice) {
    // The starting values lie outside the expected data, and an untouched maximum later tells that
    // no slot had a price.
    double maximum = -1000000, minimum = 1000000, volume = -100000;
    for (int i = std::max(0, first); i < last && i < static_cast<int>(slots.size()); ++i) {
        const TodaySlot& slot = slots[static_cast<size_t>(i)];
        if (!slot.hasBar) continue;
        // Volume is taken before the price test, so a minute with volume but no price still counts
        // towards the volume scale.
        volume = std::max<double>(volume, static_cast<double>(slot.bar.volume));
        // NOTE: a minute without a price (0, or the feed's no-value mark)
        // would stretch the range down to it and flatten the day's curve;
        // a high or low without one falls back to the close.
        if (!HasTodayPrice(slot)) continue;
        const int32_t high = IsTodayPrice(slot.bar.high) ? slot.bar.high : slot.bar.close;
        const int32_t low = IsTodayPrice(slot.bar.low) ? slot.bar.low : slot.bar.close;
        maximum = std::max<double>(maximum, high);
        minimum = std::min<double>(minimum, low);
    }
    const bool seen = maximum != -1000000;
    // Spreads the range evenly to both sides so that the previous close sits in the middle: base
    // 1000 with prices from 990 to 1030 has a spread of 30 and gives 970 to 1030. A base of 0
    // means none is known, and the range stays as measured.
    if (seen && basePrice != 0) {
        maximum = std::max<double>(maximum, basePrice);
        minimum = std::min<double>(minimum, basePrice);
        const double spread = std::max(std::abs(maximum - basePrice), std::abs(minimum - basePrice));
        maximum = basePrice + spread;
        minimum = basePrice - spread;
    }
    return {maximum, minimum, volume, seen};
}

TodayLabels TodayLabelRange(const TodayRange& range) {
    // Half the label span is a multiple of 5 that always exceeds half the price span: a span of 60
    // gives 5 * (6 + 1) = 35 against 30.
    const double step = 5 * (std::trunc((range.maximum - range.minimum) / 10) + 1);
    const double middle = (range.maximum + range.minimum) / 2;
    const int minimum = static_cast<int>(std::trunc(std::max(0.0, middle - step)));
    const int maximum = static_cast<int>(std::trunc(step + (range.maximum + minimum) / 2));
    return {minimum, std::max(0, maximum)};
}

CTodayView::CTodayView() : m_pData(std::make_unique<CDrawViewInfo>()) {}

CTodayView::~CTodayView() = default;

// The code is cut at six characters because the field need not end in a zero byte when it is full.
std::vector<ShownData> CTodayView::ShownDataSets() const {
    if (!m_pNode) return {};
    return {{Handle(), std::string(m_pNode->m_szCode, strnlen(m_pNode->m_szCode, 6)), DATATYPE_TIME_SHARING}};
}

bool CTodayView::BindPane(const PaneBinding& pane) {
    SetTreeNode(&pane.NodeAs<CTree>());
    return true;
}

// Also serves as the full reload after a code change. A null node leaves an empty view, and a code
// the store does not know leaves the view registered for it but without slots.
void CTodayView::SetTreeNode(CTree* node) {
    m_pNode = node;
    // Stays false until the sessions are found, which makes OnMessage ignore quote updates in the
    // meantime.
    m_bLoaded = false;
    m_nFirst = m_nLast = m_nBasePrice = 0;
    m_Slots.clear();
    m_codes.RemoveAll();
    if (!node) return;
    // The grid setting lives on the node and F8 writes it back there, so it outlasts this view.
    m_nGrid = node->m_nTodayStyle;
    const std::string code(FixedFieldText(node->m_szCode, 6));
    m_codes.AddCode(VIEW_CODE{code, {DATATYPE_SNAPSHOT, DATATYPE_TIME_SHARING}, this, Handle().id});
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info || !info->m_pStock) return;
    const STOCK_CELLS cells = info->m_pStock->CopyCells();
    // Brings the previous close to the bars' integer unit: 12.50 with two decimals becomes 1250.
    // The node's m_nDecimal must therefore be set before this call.
    m_nBasePrice = static_cast<int>(std::atof(cells.texts[kPreviousCloseField]) * Scale(node->m_nDecimal));
    const std::string exchange = std::string(TrimRight(cells.texts[kExchangeField]));
    // An exchange without a session entry gets no slots, and the page then paints only its
    // background and strip.
    if (const std::optional<TRADING_SESSION_ENTRY> entry = ConverterSessionTable().Find(exchange)) {
        m_Sessions = *entry;
        m_bLoaded = true;
    }
    // LoadDay follows and reads the code from here, so it has to be set first.
    m_pData->m_strCode = code;
    m_pData->m_strMarket = exchange;
    if (m_bLoaded) LoadDay();
    const Rect client = ClientRect();
    // RecalcLayout anchors the window at m_nLast, so setting it to the slot count first makes the
    // chart open on its newest end.
    m_nLast = static_cast<int>(m_Slots.size());
    RecalcLayout(client.Width(), client.Height());
    Invalidate(true);
}

// The slots come first because placing matches bars to existing slots by hour and minute; a bar
// whose minute has no slot is dropped.
void CTodayView::LoadDay() {
    m_Slots = BuildTodaySlots(m_Sessions, &m_nTodayStart);
    // NOTE: today's minutes come from the code's live minute bar, which the
    // store forms only for a code it follows; with no minute chart of the
    // code open, none would ever reach the chart.
    TheStore().FollowLiveBars(m_pData->m_strCode, SERIES_MINUTE);
    TheStore().FollowLiveBars(m_pData->m_strCode, SERIES_TIME);
    m_pData->m_aMinBars.clear();
    // The store's reader keeps a file of a bad length on disk: the history
    // pool may be writing it.
    m_pData->GetMinuteData(&m_pData->m_aMinBars, DATATYPE_MIN1);
    m_pData->UpdateMinuteFromStore();
    m_pData->m_aTimeBars.clear();
    m_pData->GetTimeData();
    PlaceBars();
}

void CTodayView::MergeRealTimeMinutes() {
    m_pData->UpdateTimeFromStore();
    int hour = 0, minute = 0;
    // Only the returned date matters here; the hour and minute are filled because ServerDate
    // demands them. A date of 0 merges nothing.
    MergeTodayMinutes(m_Slots, m_nTodayStart, m_pData->m_aTimeBars, ServerDate(&hour, &minute));
}

// Clears the marks and fills again from both series, minute bars first, so the time series wins
// for a minute of today that both hold.
void CTodayView::PlaceBars() {
    // Only the mark is cleared and the old bar stays in the slot, so readers must test hasBar
    // before using bar.
    for (TodaySlot& slot : m_Slots) slot.hasBar = false;
    int hour = 0, minute = 0;
    PlaceTodayBars(m_Slots, m_nTodayStart, m_pData->m_aMinBars, ServerDate(&hour, &minute));
    MergeRealTimeMinutes();
}

const CChartPalette& CTodayView::Palette() const { return m_pPalette ? *m_pPalette : DefaultChartPalette(); }

// The bar found may lack a price, and null means no slot is filled. The pointer goes into m_Slots
// and dies when the slots are rebuilt.
const TodaySlot* CTodayView::LastFilledSlot() const {
    for (auto slot = m_Slots.rbegin(); slot != m_Slots.rend(); ++slot)
        if (slot->hasBar) return &*slot;
    return nullptr;
}

// Needs m_Slots and m_nLast to be current. It fixes the chart rectangle from the client size and
// then fits the visible window to it.
void CTodayView::RecalcLayout(int cx, int cy) {
    const Font strip = Palette().m_lfFonts[FONT_TITLE];
    // Room for two lines, titles above values. The font height may be negative, hence the absolute
    // value.
    m_nStripHeight = 2 * std::abs(strip.height);
    // NOTE: measured on the view's own buffer, which has the fonts' metrics.
    if (m_nLabelWidth == 0) {
        // Done once: a label width of 0 means not yet measured, and later layouts keep the stored
        // sizes.
        Bitmap probe(1, 1);
        DeviceContext dc(probe);
        dc.SelectFont(Palette().m_lfFonts[FONT_SCALE]);
        const Size label = dc.GetTextExtent("-88888.88");
        m_nLabelWidth = label.width;
        m_nLabelHeight = label.height;
    }
    const int slots = static_cast<int>(m_Slots.size());
    m_rcChart.left = 0;
    m_rcChart.top = m_nStripHeight;
    m_rcChart.bottom = cy - m_nLabelHeight - kScrollBarHeight;
    // One pixel per slot plus a margin of 10 on each side, with the label column to the right. For
    // 363 slots, labels 60 wide and a client 1000 wide, the edge is min(443, 1000) - 60 = 383; a
    // client 400 wide gives 340.
    m_rcChart.right = std::min(m_nLabelWidth + slots + 20, cx) - m_nLabelWidth;
    const int width = m_rcChart.right - m_rcChart.left - 20;
    // Keeps the right end and moves the left one: with 363 slots and a width of 320 the window is
    // 43 to 363.
    m_nFirst = std::max(0, m_nLast - width);
    // When the left end is reached, the right end is extended again to use the full width, but
    // never past the last slot.
    if (m_nFirst == 0) m_nLast = std::clamp(width, 0, slots);
    if (!m_wndScroll.Exists()) return;
    m_wndScroll.Move(Rect::FromSize(0, cy - kScrollBarHeight, cx, kScrollBarHeight));
    m_wndScroll.Show(m_nLast - m_nFirst < slots ? ShowCommand::Show : ShowCommand::Hide);
}

int CTodayView::OnCreate() {
    // Returning -1 from the create handler makes the window's creation fail, so the view does not
    // exist without its scroll bar object.
    if (!m_wndScroll.CreateBar(this, this)) return -1;
    return Window::OnCreate();
}

void CTodayView::SetScrollRange() {
    const int span = m_nLast - m_nFirst;
    const int slots = static_cast<int>(m_Slots.size());
    // The bar appears only if more than one slot is out of view: 363 slots need a span below 362.
    if (span > 0 && slots - 1 > span) {
        m_wndScroll.SetScrollInfo(0, slots - 1, span, m_nFirst);
        m_wndScroll.Show(ShowCommand::Show);
    } else {
        m_wndScroll.Show(ShowCommand::Hide);
    }
}

// Takes the window from the scroll bar as given. The first slot must not be negative, since the
// drawing loops check only the upper end against the slot count.
void CTodayView::ShowBars(const VisibleBars& bars) {
    m_nFirst = bars.first;
    m_nLast = bars.last;
    Invalidate(true);
    // Paints at once rather than with the next idle paint message, so the chart keeps up with a
    // dragged thumb.
    UpdateWindow();
}

void CTodayView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    RecalcLayout(width, height);
}

// After a successful switch the page is rebuilt and this view is gone, so a caller that gets true
// must not touch a member. The same holds for the two below.
bool CTodayView::SwitchToQuoteView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::QuoteBoard, 8); }
bool CTodayView::SwitchToHistoryView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::HistoryChart, 8); }
bool CTodayView::ReturnToQuoteList() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::QuoteList, 8); }

namespace {

// Pairs a command with the method that runs it; OnCommand walks the table, so a new screen command
// needs only a row.
struct TodayCommand {
    uint32_t id;
    bool (CTodayView::*run)();
};
// "明细成交画面", "历史走势画面", "返    回" and "商品报价画面".
constexpr TodayCommand kTodayCommands[] = {
    {ID_TRADE_DETAIL_SCREEN, &CTodayView::SwitchToQuoteView},
    {ID_HISTORY_SCREEN, &CTodayView::SwitchToHistoryView},
    {ID_BACK_TO_LIST, &CTodayView::ReturnToQuoteList},
    {32849, &CTodayView::ReturnToQuoteList},
};
constexpr uint32_t kGridCommand = 33050;  // "显示隐藏栅格", as F8
constexpr uint32_t kRestoreCommand = 32867;  // "恢复"
constexpr uint32_t kZoomKeyCommand = 33689;  // the F10 of set 2

// The commands the view answers with one of its keys.
struct TodayKeyCommand {
    uint32_t id;
    uint32_t key;
};
// These commands are sent on as key presses, so they obey the same rules as the keys, including
// the block during auto cycling.
constexpr TodayKeyCommand kKeyCommands[] = {
    {kGridCommand, VK_F8}, {ID_PREV_CODE_ITEM, VK_PRIOR}, {ID_NEXT_CODE, VK_NEXT}};
constexpr uint32_t kZoomCommands[] = {ID_ZOOM_WINDOW, kRestoreCommand, kZoomKeyCommand};

}  // namespace

// Built from the same tables that OnCommand searches, so the commands announced and those answered
// stay in step.
platform::ui::CommandSpans CTodayView::HandledCommands() {
    platform::ui::CommandSpans spans;
    const auto idOf = [](const auto& row) { return row.id; };
    platform::ui::AddCommandRows(spans, kTodayCommands, idOf);
    platform::ui::AddCommandRows(spans, kKeyCommands, idOf);
    for (uint32_t id : kZoomCommands) platform::ui::AddCommand(spans, id);
    return spans;
}

bool CTodayView::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const TodayCommand& command : kTodayCommands)
        if (command.id == id) {
            (this->*command.run)();
            // The result of the method is dropped and no member is read after it, as the view may
            // already be gone.
            return true;
        }
    for (const TodayKeyCommand& command : kKeyCommands)
        if (command.id == id) {
            SendMessage(WM_KEYDOWN, command.key, 0);
            return true;
        }
    const bool zoom = std::find(std::begin(kZoomCommands), std::end(kZoomCommands), id) != std::end(kZoomCommands);
    // The F10 command counts only under shortcut set 2; under another set it goes to the base
    // class.
    if (zoom && (id != kZoomKeyCommand || ShortcutSet() == 2)) {
        // ToggleZoom works in both directions, so each one-way command is swallowed when its state
        // is already reached: zoom here when zooming is not possible, restore below when nothing
        // is zoomed.
        if (id == ID_ZOOM_WINDOW && !CanZoom()) return true;
        if (id == kRestoreCommand && !Root().m_nZoom) return true;
        ToggleZoom();
        return true;
    }
    return Window::OnCommand(id, notifyCode);
}

bool CTodayView::OnUpdateCommand(CommandState& state) {
    if (state.id == kGridCommand) {
        state.SetCheck(m_nGrid != 0);
        return true;
    }
    if (state.id == ID_ZOOM_WINDOW) {
        state.Enable(CanZoom());
        return true;
    }
    return Window::OnUpdateCommand(state);
}

void CTodayView::OnRButtonUp(uint32_t flags, Point point) {
    if (m_pNode) CChildFrame::OfferPaneMenu(*this, *m_pNode, Root(), point);
    Window::OnRButtonUp(flags, point);
}

// Needs m_pNode to be set, as it is dereferenced without a test. The zoom state is kept on this
// topmost node, not on the pane's own.
CTree& CTodayView::Root() const {
    CTree* root = m_pNode;
    while (root->Parent()) root = root->Parent();
    return *root;
}

bool CTodayView::CanZoom() const {
    if (!m_pNode) return false;
    const CTree& root = Root();
    // Zooming makes sense only when the root is split into two children and no pane is zoomed yet.
    return root.m_nZoom == 0 && root.m_pFirstChild && root.m_pSecondChild;
}

bool CTodayView::ToggleZoom() {
    if (!m_pNode) return false;
    if (Root().m_nZoom != 0) {
        if (TheChartServices().writePaceLog) TheChartServices().writePaceLog("CTodayView恢复窗口");
        return RestorePage(*m_pNode);
    }
    // A root that is a leaf holds a single pane, which leaves nothing to zoom over.
    return !Root().IsLeaf() && ZoomPane(*m_pNode);
}

bool CTodayView::StepStripTitles(int step) {
    if (!m_pNode || !m_pNode->StepFirstTitle(step)) return false;
    Invalidate(false);
    return true;
}

// Writes the new code and its decimals into the node and then rebuilds the view from it. On an
// unknown code it returns false and changes nothing.
bool CTodayView::ChangeCode(const char* code) {
    if (!code || !m_pNode) return false;
    const tagALL_CODE_INFO* info = FindCodeInfo(std::string(TrimRight(FixedFieldText(code, 6))));
    if (!info || !info->m_pStock) return false;
    const STOCK_CELLS cells = info->m_pStock->CopyCells();
    // Compared before the node's code is overwritten; afterwards the two would always be equal.
    const bool changed = std::string(FixedFieldText(m_pNode->m_szCode, 6)) != FixedFieldText(cells.texts[1], 6);
    // Zeroes the whole field first so that a shorter code leaves no tail of the old one.
    std::memset(m_pNode->m_szCode, 0, sizeof m_pNode->m_szCode);
    std::memcpy(m_pNode->m_szCode, cells.texts[1], strnlen(cells.texts[1], 6));
    // Must come before SetTreeNode, which scales the previous close with it.
    m_pNode->m_nDecimal = cells.decimals;
    // Runs for an unchanged code as well, which reloads its day; only the collecting of the page's
    // codes is skipped then.
    SetTreeNode(m_pNode);
    // The new code's quotes and minutes are subscribed with the page's.
    const ChartServices& services = TheChartServices();
    if (changed && services.collectPageCodes) services.collectPageCodes(*m_pNode->Root());
    return true;
}

bool CTodayView::StepCode(int step) {
    if (!m_pNode) return false;
    // NOTE: the step starts from the node's code; the slot number the node
    // also keeps names no entry of a code list.
    // An entry the store does not know is passed over, so that a page turn
    // never stands still on it.
    std::string code(FixedFieldText(m_pNode->m_szCode, 6));
    // At most one try per list entry, so a list of unknown codes ends with false instead of
    // circling, and an empty list fails at once.
    for (size_t tried = 0; tried < m_pNode->m_CodeList.size(); ++tried) {
        code = SteppedListCode(m_pNode->m_CodeList, code, step);
        if (ChangeCode(code.c_str())) return true;
    }
    return false;
}

bool CTodayView::PreTranslateMessage(const Message& message) {
    if (message.number != WM_CHAR) return Window::PreTranslateMessage(message);
    const ChartServices& services = TheChartServices();
    // A typed character that starts the wizard is consumed here; with no wizard registered it
    // takes the normal path.
    if (StartsKeyboardWizard(static_cast<uint32_t>(message.wParam), {}) && services.openKeyboardWizard) {
        services.openKeyboardWizard(static_cast<char>(message.wParam));
        return true;
    }
    return Window::PreTranslateMessage(message);
}

void CTodayView::OnTimer(uint32_t id) {
    // The page turn steps the chart as PageDown does, under the keys' own rules.
    if (id == kPageTurnTimerId) return OnKeyDown(VK_NEXT, 1, 0);
    Window::OnTimer(id);
}

void CTodayView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // During auto cycling each key is swallowed, and none reaches the base class.
    if (AutoCycling()) return;
    if (key == VK_PRIOR || key == VK_NEXT) {
        StepCode(key == VK_PRIOR ? -1 : 1);
        return;
    }
    // The page is rebuilt around the node: this view is gone afterwards.
    if (key == VK_RETURN && SwitchToQuoteView()) return;
    // Done before the switch, because after a successful one the view no longer exists.
    if (key == VK_ESCAPE) ShowHiddenMenuBar();
    if (key == VK_ESCAPE && ReturnToQuoteList()) return;
    const bool ctrl = IsKeyHeld(VK_CONTROL);
    // Tested ahead of the plain arrows, so Ctrl with an arrow moves the strip's titles and never
    // the chart.
    if ((key == VK_LEFT || key == VK_RIGHT) && ctrl) {
        StepStripTitles(key == VK_LEFT ? 1 : -1);
    } else if (key == VK_F10 && ShortcutSet() == 2) {
        ToggleZoom();
        return;
    } else if (key == VK_LEFT && m_nFirst > 0) {
        // Both ends move together, so the visible span stays the same; at the first or last slot
        // the key has no effect on the window.
        --m_nFirst;
        --m_nLast;
        Invalidate(false);
    } else if (key == VK_RIGHT && m_nLast < static_cast<int>(m_Slots.size())) {
        ++m_nFirst;
        ++m_nLast;
        Invalidate(false);
    } else if (key == VK_F8) {
        m_nGrid = m_nGrid ? 0 : 1;
        if (m_pNode) m_pNode->m_nTodayStyle = m_nGrid;
        Invalidate(false);
        UpdateWindow();
    }
    // Keys that did not return above, including the handled arrows and F8, still reach the base
    // class.
    Window::OnKeyDown(key, repeatCount, flags);
}

LResult CTodayView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    const Message* message = CurrentMessage();
    if (number == WM_CHANGE_CODE) return ChangeCode(ChangeCodeText(message, wParam, lParam)) ? 1 : 0;
    if (number != WM_QUOTE_UPDATE) return Window::OnMessage(number, wParam, lParam);
    // The code comes from the message's payload if there is one, otherwise wParam itself is taken
    // as the pointer to the text.
    const char* code = message && message->payload ? message->payload.As<const char>()
                                                    : reinterpret_cast<const char*>(wParam);
    if (!m_pNode || !m_bLoaded || !code) return 0;
    // NOTE: the chart follows its code's live minutes while its page shows.
    if (TrimRight(code) != FixedFieldText(m_pNode->m_szCode, 6)) return 1;
    // A hidden page reports the quote as taken but does no work on it.
    if (!IsShownNode(m_pNode)) return 1;
    m_pData->UpdateMinuteFromStore();
    // Places the whole day again rather than the one new minute, so corrected bars also show.
    PlaceBars();
    Invalidate(false);
    return 1;
}

void CTodayView::OnPaint(DeviceContext& dc) {
    const CChartPalette& palette = Palette();
    // Comes before the node test, so a view without a shown node is still cleared to the
    // background.
    dc.FillSolidRect(ClientRect(), palette.Color(SLOT_BACKGROUND));
    if (!m_pNode || !IsShownNode(m_pNode)) return;
    dc.SetBkMode(TRANSPARENT);
    DrawStrip(dc);
    if (m_Slots.empty()) return;
    const TodayRange range = TodayPriceRange(m_Slots, m_nFirst, m_nLast, m_nBasePrice);
    DrawAxes(dc, range);
    DrawCurve(dc, range);
    // The arrow keys change the window and only invalidate, so the scroll bar is brought into line
    // here, with the paint.
    SetScrollRange();
}

void CTodayView::DrawStrip(DeviceContext& dc) {
    const CChartPalette& palette = Palette();
    DrawStateSaver saved(dc);
    dc.SelectFont(palette.m_lfFonts[FONT_TITLE]);
    const Rect client = ClientRect();
    const tagALL_CODE_INFO* info = FindCodeInfo(std::string(FixedFieldText(m_pNode->m_szCode, 6)));
    if (info && info->m_pStock) {
        const std::vector<std::string>& titles = m_pNode->StripTitles();
        const int line = dc.GetTextExtent("1").height;
        int x = 0;
        // Leading titles scrolled away by StepStripTitles are skipped; a negative count is read as
        // none.
        const size_t skipped = static_cast<size_t>(std::max(0, m_pNode->m_nFirstTitle));
        for (size_t i = skipped; i < titles.size(); ++i) {
            const std::string& title = titles[i];
            if (x >= client.right) break;
            const std::string value = info->m_pStock->GetFieldTextByTitle(title);
            // The column is as wide as the longer of title and value plus 10 pixels, so that
            // neighbours do not touch.
            const int width = std::max(dc.GetTextExtent(title).width, dc.GetTextExtent(value).width) + 10;
            dc.SetTextColor(palette.Color(SLOT_TITLE_TEXT));
            dc.DrawText(title, Rect{x, 0, x + width, line}, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.DrawText(value, Rect{x, line, x + width, 2 * line}, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            x += width;
        }
    }
}

void CTodayView::DrawAxes(DeviceContext& dc, const TodayRange& range) {
    const CChartPalette& palette = Palette();
    DrawStateSaver saved(dc);
    dc.SelectFont(palette.m_lfFonts[FONT_SCALE]);
    dc.FrameRect(m_rcChart, Brush::Solid(palette.Color(2)));
    dc.SetTextColor(palette.Color(SLOT_SCALE_TEXT));
    int labelEnd = -1;
    for (int j = m_nFirst; j < m_nLast && j < static_cast<int>(m_Slots.size()); ++j) {
        const TodaySlot& slot = m_Slots[static_cast<size_t>(j)];
        if (!IsTimeMark(slot)) continue;
        // The 10 is the left margin that DrawCurve also uses; both must agree or the time marks
        // drift off their bars.
        const int x = m_rcChart.left + (j - m_nFirst) + 10;
        if (m_nGrid)
            for (int y = m_rcChart.top; y < m_rcChart.bottom; y += 3) dc.SetPixel(x, y, kDottedGrid);
        // A label that would start on the previous one is left out, though its grid line is drawn.
        // The start value of -1 lets the first label through.
        if (x > labelEnd) {
            const std::string label = Format("%d:%02d", slot.hour, slot.minute);
            dc.TextOut(x, m_rcChart.bottom, label);
            labelEnd = x + dc.GetTextExtent(label).width;
        }
    }
    if (range.seen) DrawScaleLabels(dc, range);
}

// Besides full and half hours, each session's opening and closing minute is marked, so a close at
// 10:15 gets its own line.
bool CTodayView::IsTimeMark(const TodaySlot& slot) const {
    if (slot.minute == 0 || slot.minute == 30) return true;
    const int count = std::clamp<int>(static_cast<int8_t>(m_Sessions.sessionCount), 0, 4);
    for (int i = 0; i < count; ++i) {
        const bool opens = slot.hour == m_Sessions.openHour[i] && slot.minute == m_Sessions.openMinute[i];
        const bool closes = slot.hour == m_Sessions.closeHour[i] && slot.minute == m_Sessions.closeMinute[i];
        if (opens || closes) return true;
    }
    return false;
}

void CTodayView::DrawScaleLabels(DeviceContext& dc, const TodayRange& range) {
    const TodayLabels labels = TodayLabelRange(range);
    if (labels.maximum <= labels.minimum) return;
    const Rect plot{m_rcChart.left + 10, m_rcChart.top, m_rcChart.right - 10, m_rcChart.bottom - 4};
    // Splits the plot: price labels go above this line and volume labels below it.
    const int middle = plot.top + plot.Height() / 2;
    const int height = dc.GetTextExtent("1").height;
    const auto gridLine = [&](int y, int top, int bottom) {
        // Lines on the edge of a half are left out, since the frame or the middle line is there.
        if (!m_nGrid || y <= top || y >= bottom) return;
        for (int x = plot.left; x < plot.right; x += 3) dc.SetPixel(x, y, kDottedGrid);
    };
    // Prices over the upper half, each label below the one before.
    const double scale = Scale(m_pNode->m_nDecimal);
    // Builds the format from the decimals: 2 gives "%.2f".
    const std::string priceFormat = Format("%%.%df", m_pNode->m_nDecimal);
    int below = m_rcChart.top - 1;
    for (int k = 0; k < 5; ++k) {
        const int y = m_rcChart.top + (middle - m_rcChart.top) * k / 5;
        if (y + height > middle) break;
        if (y <= below) continue;
        // Steps down by fifths and then returns to the text unit: labels from 950 to 1050 with a
        // scale of 100 give 10.50, 10.30, 10.10 and so on.
        const double value = (labels.maximum - static_cast<double>(labels.maximum - labels.minimum) / 5 * k) / scale;
        dc.TextOut(m_rcChart.right, y, Format(priceFormat.c_str(), value));
        gridLine(y, m_rcChart.top, middle);
        below = y + height - 1;
    }
    // Volumes from the middle down.
    const double volume = range.volumeMaximum * 1.02;
    below = middle - 1;
    for (int k = 0; k < 5; ++k) {
        const int y = middle + (plot.bottom - middle) * k / 5;
        if (y + height > plot.bottom) break;
        if (y <= below) continue;
        dc.TextOut(m_rcChart.right, y, Format("%d", static_cast<int>(volume - volume / 5 * k)));
        gridLine(y, middle, plot.bottom);
        below = y + height - 1;
    }
}

// Draws prices in the upper half and volume bars in the lower half, one column per slot. It needs
// a seen, non-empty range and a plot with area, since the scales divide by the height.
void CTodayView::DrawCurve(DeviceContext& dc, const TodayRange& range) {
    const CChartPalette& palette = Palette();
    const Rect plot{m_rcChart.left + 10, m_rcChart.top, m_rcChart.right - 10, m_rcChart.bottom - 4};
    if (!range.seen || range.maximum <= range.minimum || plot.Height() <= 0 || plot.Width() <= 0) return;
    const double maximum = range.maximum * 1.01, minimum = range.minimum * 0.99;
    // Price units per pixel, doubled because prices get only half the height. For 970 to 1030 the
    // widened range is 960.3 to 1040.3, so a height of 400 gives 0.4, and a close of 1000 lies
    // 40.3 / 0.4, cut to 100 pixels, below the top.
    const double priceScale = (maximum - minimum) / plot.Height() * 2;
    const double volumeMaximum = range.volumeMaximum * 1.02;
    // Without volume the huge divisor gives bars of height zero and avoids a division by zero.
    const double volumeScale = volumeMaximum > 0 ? volumeMaximum / plot.Height() * 2 : 2147483647.0;
    const int middle = (m_rcChart.top + m_rcChart.bottom) / 2;
    dc.SelectPen(Pen{PS_SOLID, 1, palette.Color(2)});
    dc.MoveTo(m_rcChart.left, middle);
    dc.LineTo(m_rcChart.right, middle);
    int hour = 0, minute = 0;
    const int today = ServerDate(&hour, &minute);
    bool started = false;
    int lastY = 0;
    int32_t previousClose = 0;
    for (int i = m_nFirst; i < m_nLast && i < static_cast<int>(m_Slots.size()); ++i) {
        const TodaySlot& slot = m_Slots[static_cast<size_t>(i)];
        const int x = plot.left + (i - m_nFirst);
        if (HasTodayPrice(slot)) {
            const int32_t close = slot.bar.close;
            const int y = plot.top + static_cast<int>((maximum - close) / priceScale);
            dc.SelectPen(Pen{PS_SOLID, 1, palette.Color(SLOT_TICK_LINE)});
            if (started) {
                dc.LineTo(x, y);
            } else {
                dc.MoveTo(x, y);
                started = true;
            }
            const int barTop = plot.bottom - static_cast<int>(static_cast<double>(slot.bar.volume) / volumeScale);
            // Compares with the last priced minute, not the previous slot. Slot 0 counts as a
            // rise, and as previousClose starts at 0, so does the first positive price in a
            // scrolled window.
            const ColorRef color = i == 0 || close > previousClose ? palette.Color(SLOT_TICK_RISE)
                                   : close < previousClose        ? palette.Color(SLOT_TICK_FALL)
                                                                  : palette.Color(SLOT_TICK_FLAT);
            dc.FillSolidRect(Rect{x, barTop, x + 1, plot.bottom}, color);
            // Sets the pen position back on the price point, from which the next segment starts.
            dc.MoveTo(x, y);
            lastY = y;
            previousClose = close;
        } else if (started && (i < m_nTodayStart || (today != 0 && slot.hour * 60 + slot.minute < hour * 60 + minute))) {
            // A past minute without a trade keeps the line flat.
            dc.SelectPen(Pen{PS_SOLID, 1, palette.Color(SLOT_TICK_LINE)});
            // Gaps in the earlier session are filled this way, but today's only up to the server's
            // clock, so the line stops at the present. Without a server date today's gaps are
            // bridged by the next priced minute.
            dc.LineTo(x, lastY);
        }
    }
}

bool CTodayView::EditTickColors() {
    // NOTE: the tick colours are the page frame's: a view outside a page has none to edit.
    CChildFrame* page = CChildFrame::Holding(*this);
    if (!page) return false;
    CIndex_PropSheet sheet(this, g_nSkinType);
    if (!sheet.AddTikPage(page->ChartPalette().m_crColors)) return false;
    if (sheet.DoModal() != IDOK) return false;
    // The chosen colours go to the page frame, and only after OK; leaving the sheet otherwise
    // changes nothing.
    page->TakeSlotColors(sheet.ChosenColors());
    Invalidate(false);
    UpdateWindow();
    return true;
}

void CTodayView::OnLButtonDblClk(uint32_t, Point) { EditTickColors(); }

// Ignores its argument and asks only whether the page is shown; OnMessage compares the code later.
bool CTodayView::HearsQuote(int32_t) const { return IsNodeOnShownPage(Node()); }
BatchTaking CTodayView::TakesBatch() const { return BatchTaking::Ignores; }

// Its codes are its page's while its node is of its own type.
CViewOfCode* CTodayView::ShownCodes() { return m_pNode && m_pNode->m_nPageViewType == PageViewType::Intraday ? &m_codes : nullptr; }
