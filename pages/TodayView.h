#pragma once
// The intraday chart of one instrument (page view type `Intraday`): one pixel per
// minute over the sessions of its exchange, the previous trading date's last
// session first, then today's. A price line over the upper half, volume bars
// below, time labels along the bottom and price and volume labels at the
// right. The day comes from the minute file, today's minutes of the code's
// time-sharing series and the store's live minutes, and follows the code's
// updates while its page is shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "common/controls/SrcollBar_Today.h"
#include "feed/TradingSessionTable.h"
#include "market/Records.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Window.h"

class CTree;
class CChartPalette;
class CDrawViewInfo;

// One minute of the day; `hasBar` false while no bar fell into it.
struct TodaySlot {
    int hour = 0;
    int minute = 0;
    bool hasBar = false;
    stock bar{};
};

// Minutes of a session, both ends included; a session that runs over
// midnight counts on into the next day. -1 for an hour above 23 or a minute
// above 59.
int TodaySessionMinutes(int startHour, int startMinute, int endHour, int endMinute);

// The slots of a day: the last session once for the previous date, then
// every session in order; empty when a session's time is out of range.
// `todayStart` gets the index of today's first slot.
std::vector<TodaySlot> BuildTodaySlots(const TRADING_SESSION_ENTRY& sessions, int* todayStart);

// Places the bars (oldest first): the newest date and, when that is today,
// the trading date before it. Today's bars go into today's slots of their
// minute, earlier ones into the previous date's part; later dates and
// damaged dates are dropped.
void PlaceTodayBars(std::vector<TodaySlot>& slots, int todayStart, const std::vector<stock>& bars, int todayDate);

// Today's real-time minutes over the day: each bar of `todayDate` goes into
// the first of today's slots of its minute; other dates are left out.
void MergeTodayMinutes(std::vector<TodaySlot>& slots, int todayStart, const std::vector<stock>& bars, int todayDate);

// The price range the curve shows: widened to the base price and made
// symmetric about it when there is one.
struct TodayRange {
    double maximum;
    double minimum;
    double volumeMaximum;
    bool seen;
};
// A price a bar can be drawn at: neither 0 nor the feed's no-value mark.
bool IsTodayPrice(int32_t price);
TodayRange TodayPriceRange(const std::vector<TodaySlot>& slots, int first, int last, int basePrice);

// The price labels' range: a step of five from the range's spread, the
// lower end a step below the middle (never below 0), the upper end a step
// above the middle of the top and that lower end; 0 when not positive.
struct TodayLabels {
    int minimum;
    int maximum;
};
TodayLabels TodayLabelRange(const TodayRange& range);

class CTodayView : public platform::ui::Window, public PaneView, private TodayBarsHost {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    bool HearsQuote(int32_t kind) const override;
    BatchTaking TakesBatch() const override;
    bool PlacesNewSplitBar() const override { return true; }
    FontTaking TakePageFonts() override { return FontTaking::Repaint; }
    ColourTaking TakePageColours() override { return {.taken = true, .paintNow = true}; }
    // Its code's minutes: it loads its day anew for them.
    std::vector<ShownData> ShownDataSets() const override;
    static constexpr int kScrollBarHeight = 10;

    CTodayView();
    ~CTodayView() override;

    bool BindPane(const PaneBinding& pane) override;
    // Builds the slots and fills them from the minute file and the live minutes.
    void LoadDay();
    // Today's minutes as the code's time-sharing chart shows them: its
    // series file (which the history pool downloads for this view) and the
    // store's live minute.
    void MergeRealTimeMinutes();
    void RecalcLayout(int cx, int cy);

    // The page's colours and fonts; the default scheme's until a page gives its own.
    void SetPalette(const CChartPalette* palette) { m_pPalette = palette; }
    bool TakePalette(const CChartPalette& palette) override {
        SetPalette(&palette);
        return true;
    }
    const CChartPalette& Palette() const;
    // The screens its keys and commands lead to; true when the page was
    // built anew (this view is then gone with its old frame).
    bool SwitchToQuoteView();
    bool SwitchToHistoryView();
    bool ReturnToQuoteList();
    // The pane alone on its page, or the page's panes back; true when the
    // page was built anew.
    bool ToggleZoom();
    // The quote strip starts `step` titles further on (Ctrl+Left 1,
    // Ctrl+Right -1); false at either end.
    bool StepStripTitles(int step);
    // The node takes the instrument of `code` and the day is loaded anew;
    // false for an unknown code.
    bool ChangeCode(const char* code);
    // The code `step` (-1 or +1) along the node's code list, round its ends
    // and past codes the store does not know:
    // PageUp, PageDown, "上一商品", "下一商品" and the page turn.
    bool StepCode(int step);
    CTree* Node() const { return m_pNode; }
    // The code the view shows, with the series its page subscribes for it.
    CViewOfCode& Codes() { return m_codes; }
    bool Loaded() const { return m_bLoaded; }
    const std::vector<TodaySlot>& Slots() const { return m_Slots; }
    int TodayStart() const { return m_nTodayStart; }
    int First() const { return m_nFirst; }
    int Last() const { return m_nLast; }
    int BasePrice() const { return m_nBasePrice; }
    const platform::ui::Rect& ChartRect() const { return m_rcChart; }
    // Shown along the bottom while the day is wider than the chart.
    CSrcollBar_Today& ScrollBar() { return m_wndScroll; }
    // The newest slot that holds a bar; null when none does.
    const TodaySlot* LastFilledSlot() const;
    // The parameter sheet's tick page (a double click): OK puts its four
    // colours into the page frame's tick colours and repaints; false when
    // nothing changed.
    bool EditTickColors();

protected:
    int OnCreate() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    // Typing opens the keyboard wizard with the character.
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    void OnTimer(uint32_t id) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    // The pane becomes the active one and the page offers its menu.
    void OnRButtonUp(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out, read from its tables.
    static platform::ui::CommandSpans HandledCommands();

protected:
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    // The bind, run again when the shown code or the layout changes.
    void SetTreeNode(CTree* node);
    VisibleBars Visible() const override { return {m_nFirst, m_nLast}; }
    int BarCount() const override { return static_cast<int>(m_Slots.size()); }
    void ShowBars(const VisibleBars& bars) override;
    // The bar's range: the slots, a page the visible ones.
    void SetScrollRange();
    void PlaceBars();
    CTree& Root() const;
    bool CanZoom() const;
    void DrawStrip(platform::ui::DeviceContext& dc);
    void DrawAxes(platform::ui::DeviceContext& dc, const TodayRange& range);
    // A slot the time axis marks: a session's first or last minute, or an
    // hour or half hour.
    bool IsTimeMark(const TodaySlot& slot) const;
    void DrawScaleLabels(platform::ui::DeviceContext& dc, const TodayRange& range);
    void DrawCurve(platform::ui::DeviceContext& dc, const TodayRange& range);

    bool m_bLoaded = false;
    std::vector<TodaySlot> m_Slots;
    TRADING_SESSION_ENTRY m_Sessions{};
    int m_nTodayStart = 0;
    int m_nBasePrice = 0;
    int m_nFirst = 0;
    int m_nLast = 0;
    platform::ui::Rect m_rcChart;
    CTree* m_pNode = nullptr;  // Not owned: the page's.
    const CChartPalette* m_pPalette = nullptr;  // Not owned: the page frame's.
    std::unique_ptr<CDrawViewInfo> m_pData;
    int m_nStripHeight = 0;
    int m_nLabelWidth = 0;
    int m_nLabelHeight = 0;
    int m_nGrid = 1;
    CSrcollBar_Today m_wndScroll;
    CViewOfCode m_codes;
};
