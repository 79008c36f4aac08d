#pragma once
// A page of one instrument whose chart stands beside a right-hand panel:
// the real-time page, the time-sharing page and the tick page. The
// container draws nothing; it lays its two panes out, keeps the code's
// registration for the page's subscription, follows code changes, steps
// through the node's code list and turns its page into another screen.
#include <cstdint>

#include "pages/PageViewType.h"
#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "pages/ScreenSwitch.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Window.h"

class CTree;
class CDrawGraphView;
class CDrawGraphDoc;
class CChartSidePanel;
namespace platform::ui {
class Splitter;
}

// What tells the three containers apart.
struct ContainerKind {
    int viewType;      // the container's own page view type
    int otherType;     // a second type its chart pane may carry (a variant; 0 none)
    int screenKind;    // what a return to the quote list leaves in the node
    int panelWidth;    // the right-hand panel's width until the first resize
    bool tickPanel;    // the panel is the quote board over the tick list
    bool splitsByQuarter;  // the chart takes three quarters, else all but 284 pixels
    bool resetsIndicator;  // a switch away gives pane 0 the indicator 0 and the day cycle
};

class CChartContainer : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    static constexpr uint32_t kAutoFlipTimer = 1001;
    static constexpr int kPanelWidth = 284;

    struct Columns {
        bool set;  // false: the columns stay as they were
        int chart;
        int panel;
    };
    static Columns ColumnsOf(const ContainerKind& kind, int width);
    // What the two panes are given in a page `width` wide: the chart keeps
    // at least its minimum of 200 pixels (all of a narrower page) and the
    // panel what is left, so a narrow page shows the chart, not a sliver.
    static constexpr int kChartMinimum = 200;
    static Columns ShownColumns(const ContainerKind& kind, int width);

    explicit CChartContainer(const ContainerKind& kind);
    ~CChartContainer() override;

    const ContainerKind& Kind() const { return m_kind; }
    // Makes the window and its two panes; the panel's views join `document`.
    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect, CDrawGraphDoc* document);
    bool BindPane(const PaneBinding& pane) override;
    CTree* Node() const { return m_pNode; }
    CDrawGraphView* Chart() const { return m_pChart; }
    CDrawGraphView* ChartOfPane() override { return m_pChart; }
    // The community panel beside the chart takes its code's ticks.
    std::vector<ShownData> ShownDataSets() const override;
    platform::ui::Window* Panel() const { return m_pPanel; }
    // The community panel of the real-time and time-sharing pages; null on
    // the tick page and without the panel's maker.
    CChartSidePanel* SidePanel() const { return m_pSidePanel; }
    CViewOfCode& Codes() { return m_codes; }
    // WM_CHANGE_CODE with the code copied out; 1 when the chart took it.
    platform::ui::LResult OnChangeCode(platform::ui::WParam wParam, const char* code);
    int PrevCode();
    int NextCode();
    // Non-zero when the default key handling is still to run.
    int OnViewKey(uint32_t key);
    // The screens the chart's commands and Escape lead to; true when the
    // page was built anew (this view is then gone with its old frame).
    bool SwitchToQuoteView();
    bool SwitchToHistoryView();
    bool ReturnToQuoteList();
    // WM_OPEN_QUOTE_LIST: the page goes back to the list of `kind`; true
    // when it was built anew.
    bool OnOpenQuoteList(platform::ui::WParam kind);
    bool ReturnToList(int list);
    // The page's colours changed under `parts` (1 the chart, 2 the quote
    // board, 4 the tick list): with 1 the chart is composed again and its
    // drawn objects take the page's frame colour; the panel is redrawn.
    void UpdateColor(int parts);

    int m_bAutoFlip = 0;
    int m_nListPosition = 0;

protected:
    void OnSize(uint32_t type, int width, int height) override;
    void OnDestroy() override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnTimer(uint32_t id) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out.
    static platform::ui::CommandSpans HandledCommands();

protected:
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    bool IsOwnType(int type) const;
    int StepCode(int step);
    void Layout(int width);
    void BindChart(CTree* node);

    ContainerKind m_kind;
    CTree* m_pNode = nullptr;                       // Not owned: the page's.
    platform::ui::Splitter* m_pSplitter = nullptr;  // Deleted with its window.
    CDrawGraphView* m_pChart = nullptr;             // Deleted with its window.
    platform::ui::Window* m_pPanel = nullptr;       // Deleted with its window.
    CChartSidePanel* m_pSidePanel = nullptr;        // m_pPanel when it is the community panel.
    CDrawGraphDoc* m_pDocument = nullptr;           // Not owned.
    CViewOfCode m_codes;
};
