#pragma once
// The trade-detail page of one instrument (page view type `QuoteBoard`): the quote
// board over the tick list, both on the node's own code. It keeps the code's
// registration for the page's subscription and steps through the node's
// code list with PageUp and PageDown.
#include <string>

#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "pages/BoardOverTicks.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Window.h"

class CTree;
class CNewForm;
class CTikListView;
class CDrawGraphDoc;
namespace platform::ui {
class Splitter;
}

// The screen commands of a trade-detail page: "报价走势画面" 32888, "TIK走势画面"
// 33663, "分时走势" 33670, the intraday chart 32964, "历史走势画面" 32941 and
// "恢复" 32867, and "返    回" 32940 back to the quote list.
bool IsScreenCommand(uint32_t id);
void AddScreenCommandSpans(platform::ui::CommandSpans& spans);
// A board's or tick list's screen command handed to the trade-detail page
// above its splitter; false when the pane is on no such page.
bool ForwardScreenCommand(platform::ui::Window& pane, uint32_t id);
// "返    回" of a board or tick list: the trade-detail page returns to the
// quote list, a tick page's panel hands Escape to the page.
bool ForwardBackToList(platform::ui::Window& pane, uint32_t id);
// A left press on a board or tick list: the trade-detail page above it
// becomes the page's active pane. False when the pane is on no such page.
bool ActivateTradeDetailPane(platform::ui::Window& pane);
// A right press: the same, then the page frame's menu of that pane at
// `point` of the pane's client area.
bool OfferTradeDetailMenu(platform::ui::Window& pane, platform::ui::Point point);
// A board's or tick list's key handed to the trade-detail page above it;
// false when the pane is on no such page.
bool ForwardPageKey(platform::ui::Window& pane, uint32_t key);

class CXGView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    bool HearsQuote(int32_t kind) const override;
    bool PlacesNewSplitBar() const override { return true; }
    // Its code's ticks, for its tick list.
    std::vector<ShownData> ShownDataSets() const override;
    // The board's and the list's rows: two fifths and three fifths of the
    // splitter, which reaches 2 pixels past each edge.
    struct RowHeights {
        int board;
        int list;
    };
    static RowHeights RowsOf(int splitterHeight);

    CXGView();
    ~CXGView() override;

    // Makes the window and its two panes, which the document then routes to.
    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect, CDrawGraphDoc* document);
    bool BindPane(const PaneBinding& pane) override;
    // Waits for, or stops waiting for, the download of the node's ticks.
    void EnlistForTicks();
    void WithdrawFromTicks();
    CTree* Node() const { return m_pNode; }
    CNewForm* Board() const { return m_panes.board; }
    CTikListView* TickList() const { return m_panes.list; }
    // The node's code with the snapshot and tick data types, for the page's subscription.
    CViewOfCode& Codes() { return m_codes; }
    // WM_CHANGE_CODE with the code copied out: the node takes the instrument's code.
    platform::ui::LResult OnChangeCode(platform::ui::WParam wParam, const char* code);
    // Makes the node the page's active pane, unless the page is zoomed.
    void ActivatePaneAt();
    int PrevCode();
    int NextCode();
    // The screens the page's commands and Escape lead to; true when the page
    // was built anew (this view is then gone with its old frame).
    bool SwitchToRealTimeView();
    // "加入自选": the page's code joins the self-select list.
    void OnAddToCustom();
    bool SwitchToTikView();
    bool SwitchToTimeView();
    bool SwitchToTodayView();
    bool SwitchToHistoryView();
    bool RestorePage();
    bool ReturnToQuoteList();

protected:
    void OnSize(uint32_t type, int width, int height) override;
    void OnDestroy() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out, read from its tables.
    static platform::ui::CommandSpans HandledCommands();
    // True while the node is a trade-detail page's: only then its screen commands switch.
    bool IsOwnPage() const;

protected:
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    // The bind, run again when the shown code or the layout changes.
    void SetTreeNode(CTree* node);
    int StepCode(int step);
    void Layout(int width, int height);

    CTree* m_pNode = nullptr;  // Not owned: the page's.
    int m_nListPosition = 0;
    BoardOverTicks m_panes;
    CViewOfCode m_codes;
};
