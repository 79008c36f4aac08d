#pragma once
// The multi-pane K-line and tick chart of a page cell. The view keeps almost
// no chart state of its own: bound to a page node, it points into the node's
// chart data (code, cycle, series, panes, scroll and zoom state, indicator
// results), so the state stays with the page and is shared by every view
// bound to the same node. Every change of what the chart shows recomposes
// the chart off screen (DrawBuffer) and asks for a repaint; the paint only
// copies the composed image with the moving overlays. Live trades only mark
// the chart stale: the paint composes it once, however many arrived.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/BarLayout.h"
#include "chart/ChartComposer.h"
#include "chart/ChartWindowSource.h"
#include "chart/ChartPrinting.h"
#include "chart/ChartScene.h"
#include "chart/ChartNode.h"
#include "chart/PaneView.h"
#include "chart/QuoteStrip.h"
#include "chart/ShortcutAction.h"
#include "chart/TrainingMode.h"
#include "chart/ChartPalette.h"
#include "chart/IndicatorPainters.h"
#include "chart/ChartKind.h"
#include "chart/PaneGeometry.h"
#include "chart/TimeLabel.h"
#include "chart/TitlePainters.h"
#include "chart/ViewOfCode.h"
#include "chart/ViewServices.h"
#include "common/controls/BitmapButton.h"
#include "common/controls/MyScrollBar1.h"
#include "drawing/DrawToolMessages.h"
#include "drawing/GraphTool.h"
#include "indicators/IndicatorTraits.h"
#include "indicators/PageSlotColor.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Window.h"

class CDrawGraphView;
class CDlgTrainMode;
class ChartGraphHost;
struct ChartLayout;

class CDrawGraphView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    bool HearsQuote(int32_t kind) const override;
    BatchTaking TakesBatch() const override;
    bool PlacesNewSplitBar() const override { return true; }
    CDrawGraphView* ChartOfPane() override { return this; }
    FontTaking TakePageFonts() override {
        UpdateFont();
        DrawBuffer();
        return FontTaking::Repaint;
    }
    // The maximise button wears the picture of the skin now in force; the
    // composite page's chart panel follows.
    ColourTaking TakePageColours() override {
        UpdateMaxButton();
        DrawBuffer();
        return {.taken = true, .compositeParts = 6};
    }
    // A new bar style recomposes it; reloaded nodes bind it again.
    void TakeDocumentEvent(DocumentEvent event, int count) override;
    CDrawGraphView();
    ~CDrawGraphView() override;

    // Binding and loading.
    bool BindPane(const PaneBinding& pane) override;
    virtual void OnInitialUpdate();
    void LoadCode(const std::string& code);
    // WM_CHANGE_CODE with the code already copied out of the message.
    platform::ui::LResult OnChangeCode(platform::ui::WParam wParam, const char* code);
    void UpdateFont();
    void RecalcLayout(uint32_t type, int cx, int cy);
    void MovePaneBorder();
    int ResubscribeCodes();
    void LoadCycleIntraday();
    void PrepareIntradayData();

    // Cycle commands and loaders.
    // The quick alert of the chart's instrument.
    void OnQuickAlert();
    // The real-time, tick or time-sharing page this chart is the chart pane
    // of (the window above its splitter); null for a chart of its own.
    platform::ui::Window* CompositeContainer() const;
    void OnCycleTik();
    void OnCycleMin1();
    void OnCycleMin3();
    void OnCycleMin5();
    void OnCycleMin10();
    void OnCycleMin15();
    void OnCycleMin30();
    void OnCycleMin60();
    void OnCycleMin90();
    void OnCycleMin120();
    void OnCycleMin180();
    void OnCycleMin240();
    void OnCycleDay();
    void OnCycleWeek();
    void OnCycleMonth();
    void OnCycleQuarter();
    void OnCycleYear();
    // Asks for a number of minutes (CMySetTime) and applies the chosen row.
    void OnCycleAnyMinutes();
    // The any-minutes dialog's choice, row 0 to 18 of its list.
    void ApplyAnyMinutesRow(int row);
    // The state of a cycle command's menu item or button: false, untouched,
    // for any other command or an unbound view.
    bool UpdateCycleCommand(platform::ui::CommandState& state, bool autoCycling) const;
    // The cycle buttons of the compact chart (the TQ day chart): the
    // current cycle's button shows pressed; a cycle without a button keeps
    // the last one pressed.
    void UpdateCycleButtons();
    static constexpr int kCycleButtonCount = 11;
    const CBitmapButton& CycleButton(int index) const { return m_btnCycles[static_cast<size_t>(index)]; }
    // The button shown pressed, -1 before any.
    int PressedCycleButton() const { return m_nPressedCycleButton; }
    void LoadCycleTik();
    void LoadCycleMin1();
    void LoadCycleMin30();
    void LoadCycleDay();
    void LoadCycleWeek();
    void LoadCycleMonth();
    void LoadCycleQuarter();
    void LoadCycleYear();
    // 0 when done or unbound, 1 for a cycle it does not build.
    int LoadMinuteCycle(int cycle, int minutes);
    void NextCycle();
    void ReloadCycle();
    void RemoveFromDownLoadQueue();
    // The chart's history needs into its code list: the snapshot (mode 0)
    // and the series of its cycle (21 or 22 for the N-minute cycle).
    void RegisterHistoryNeeds(int mode);
    // Empties the chart's code list and that of its real-time page.
    void ClearViewCodes();
    // Before older history (mode 1) or a refresh (mode 2) is asked for: the
    // end offset keeps the bars in view; a standalone refresh shows the newest.
    void HoldEndOffsetForHistory(int mode);

    // The real-time merge.
    platform::ui::LResult OnQuoteUpdate(const char* code, platform::ui::LParam kind);
    void RebuildWeekBars();
    void RebuildMonthBars();
    void RebuildQuarterBars();
    void RebuildYearBars();

    // Painting.
    void DrawBuffer();
    // The composition the live updates asked for since the last one, if any.
    void ComposePending();
    bool CompositionPending() const { return m_composer.CompositionOwed(); }
    // The scene of the last composition, pane by pane.
    const ChartScene& Scene() const { return m_composer.Scene(); }
    // Whether the last composition redrew only the tail after a trade.
    bool LastCompositionWasTail() const { return m_composer.LastWasTail(); }
    void OnDraw(platform::ui::DeviceContext& dc);
    bool BuildScreenshotPath(std::string& path) const;
    void RegisterScreenshot();

    // Pane layout.
    int CalcBarLayout(platform::ui::Rect rc, int requested);
    int CalcBarsToFit(platform::ui::Rect rc);

    // The time axis under the panes, drawn with the price pane's frame;
    // returns the chart area in buffer pixels (empty when nothing is drawn).
    platform::ui::Rect DrawTimeAxis(platform::ui::DeviceContext& dc, const platform::ui::Rect& pricePlot,
                                    const PaneGeometry& pane);
    static int GetSessionMinutes(const std::string& session);
    // 0 for a code the store does not know.
    int GetDaySlotCount(const std::string& code) const;
    int FindSessionOpenBar(const std::string& code) const;
    // The first TimeCodeType.ini class 1 to 5 that lists the code; 0 when none.
    int FindTimeCodeType(const std::string& code) const;
    // The marks of a time-sharing day, in display order.
    std::vector<TIME_LABEL>& TimeLabels() { return m_vecTimeLabels; }
    // The chart area's right and bottom edges in client pixels as last drawn; -100 before.
    int AxisRight() const { return m_composer.AxisRight(); }
    int AxisBottom() const { return m_composer.AxisBottom(); }

    // The time-sharing day (cycle 20) and its titles.
    // Rebuilds the session marks for the chart's code; an unknown code keeps the marks it had.
    void ComputeIntradaySessions();
    // The words of the title lines (chart/TitlePainters draws them): on
    // the time-sharing pages (`intraday`) the lower panes' names and MACD on
    // its last bar. No panes' words when the titles are off or the code is
    // not in the store.
    TitleWords TitleWordsOf(bool intraday) const;

    // The indicator overlay is offered on a pane that shows an indicator
    // other than the price averages, except on the tick page.
    void OnUpdateIndexOverlay(platform::ui::CommandState& state) const;
    // Pane 0 takes exactly the price-pane indicators, the others the rest.
    bool IsIndexAllowedInPane(int id, int pane) const;
    // An indicator command (32951 .. 33211): true when the id is one.
    bool RunIndicatorCommand(uint32_t command);
    // An indicator's item: grey when the current pane shows it, and the tick
    // indicators offered only on the tick cycle, the others only off it.
    bool UpdateIndicatorCommand(platform::ui::CommandState& state) const;
    // After the parameter sheet: this chart at once, then every chart.
    void RedrawAfterParameters();
    // The indicator commands, the parameter sheet and the inserted pane;
    // true when the id is one of them.
    bool RunPaneCommand(uint32_t command);
    // Puts the indicator into the current pane and recomputes; false when
    // the pane did not change.
    bool OnSelectIndex(int id);
    // A pane of the indicator chosen in the choice dialog, after the
    // current one (one pane) or at the end.
    bool InsertPane();
    // A pane showing `id` added below pane `pane` (one pane) or at the end;
    // nothing with eight panes.
    void AddPaneWithIndex(int pane, int id);
    // The standard layouts: the price pane with KDJ (K-line charts), the
    // price averages with VOL and MACD (time-sharing charts); the sub panes
    // only while they are switched on. A list of exactly the price averages
    // and VOL is kept as it is.
    void ChangeRealView();
    void ChangeIntradayView();
    // The tick layout: the ticks over their volumes; a list of exactly
    // those two is kept as it is.
    void SetTickPanes();
    // The parameter sheet of the current pane's indicator; OK applies it.
    void OnIndexParam();
    // The Y-axis range dialog of the current pane.
    void SetPaneValueRange();

    // Titles and value texts: each formatter writes its items from `count`
    // on, raises `count` per text and returns the number of value items.
    using TextList = std::vector<std::string>;
    std::string GetIndexTitle(const PANE& pane) const;
    double GetIndexScale(int id) const;
    int FormatIndexValues(int id, TextList& out, int bar, int* count, bool latest) const;
    int FormatIndicator(const IndicatorTraits& row, const void* block, TextList& out, int bar, int* count,
                        bool latest) const;
    int FormatMACD(TextList& out, int bar, int* count, bool latest) const;


    // Training mode, trade markers, bar editing, the history list, printing
    // and the chart's own commands beyond cycles and indicators.
    // Command 33251: the chart steps into training with a full copy of its series.
    void OnTrainMode();
    // A step button of the training dialog with `records` records a press.
    void RunTrainStep(TrainStep step, int records);
    // The working series cut back to the moment from the full copy.
    void CutToTrainingTime(const TrainMoment& moment);
    // After a cycle command in training: the new series becomes the copy.
    void ResyncTraining();
    // Training ends: the flag goes and the cycle is loaded from its files again.
    void LeaveTraining();
    void StartTrainTimer(int intervalMs);
    void StopTrainTimer();
    // The last record's moment, written into the dialog; invalid when none.
    TrainMoment ShowTrainingTime();
    CDlgTrainMode* TrainDialog() const { return m_pTrainDlg.get(); }
    platform::ui::LResult OnClosePopup();
    // The chart's own commands and their items; false for any other id.
    bool RunChartCommand(uint32_t id);
    using CommandHandler = void (CDrawGraphView::*)();
    struct ViewCommand {
        uint32_t id;
        CommandHandler run;
    };
    static std::span<const ViewCommand> CycleCommands();
    static std::span<const ViewCommand> ViewCommands();
    static void AddChartCommandSpans(platform::ui::CommandSpans& spans);
    struct PaneDialogCommand {
        uint32_t id;
        void (*run)(CDrawGraphView& view);
    };
    static std::span<const PaneDialogCommand> PaneDialogCommands();
    static void AddPaneCommandSpans(platform::ui::CommandSpans& spans);
    bool UpdateChartCommand(platform::ui::CommandState& state) const;
    // Every chart paints its price bars in `style` from now on.
    void SetBarStyle(int style);
    void RedrawForBarStyle();
    // Command 32887: the record under the crosshair edited, inserted or deleted.
    void OnModifyData();
    // Whether the record under the crosshair may be edited: price bars or
    // ticks shown, a cycle with a file of its own, the crosshair on a record.
    bool CanModifyData() const;
    // Writes the cycle's series back to its file; false for a cycle without one.
    bool SaveSeriesFile(int cycle);
    // Command 33090: a plain chart cell becomes the list of its history bars.
    void OnHistoryList();
    // Commands 57607 and 57609: the chart on paper, or its preview. The
    // print command runs only under shortcut set 2 or 3.
    void OnPrintCommand();
    void OnFilePrint();
    void OnFilePrintPreview();
    // The print job of the chart as it shows: its picture in tiles of a page.
    platform::ui::PrintDocument MakePrintDocument();
    // A job's start: black-and-white or screen colours, the chart's picture
    // or its text page laid over the printable area; the number of pages.
    int OnBeginPrinting(platform::ui::Size printable);
    // Page `number` (from 1) of the job begun into the printer's picture.
    void OnPrint(platform::ui::Bitmap& page, int number);
    // The job's end: the chart in its screen colours again.
    void OnEndPrinting();
    // The chart's picture as printed: the client less the bottom margin,
    // the drawn objects in printer mode.
    platform::ui::Bitmap PrintPicture();
    // The picture of a black-and-white job: black on white on every skin.
    platform::ui::Bitmap BlackAndWhitePicture();
    // The text page's lines of page `number` in screen pixels, black on white.
    platform::ui::Bitmap PrintTextPage(int number) const;
    // The chart font's metrics into the chart data's text-page metrics.
    void StoreTextMetrics(CDrawViewInfo& info);
    platform::ui::ColorRef PrintBackground() const;
    // True while the print preview runs: no drawn object is placed then.
    bool IsPrintPreviewRunning() const override { return m_bPrintPreview; }
    const PrintLayout& LastPrintLayout() const { return m_PrintLayout; }
    // The trades of a community member as markers on the price pane, the
    // chart on the cycle that suits their span; the markers placed.
    int ShowTradePoints(const std::vector<struct tagZbptPoint>& trades);
    void AddTradeMarker(double bar, double price, const std::string& label);
    void RemoveTradeMarkers();
    // The chart's client area as a BMP file; false when nothing was written.
    bool SaveScreenshot(const std::string& path);
    // A plain chart's cell becomes another screen of its instrument; the
    // intraday chart leaves the chart's picture for the cache first.
    void OnIntradayChart();
    void OnQuoteTrend();
    void OnTikTrend();
    void OnTradeDetail();
    void OnTodayTrend();
    void OnQuoteList();
    // The trend menus' style: every chart repaints in it, then the cell goes
    // to its quote-trend page.
    void OnTrendStyle(int style);
    // "返    回": a container's chart asks its page for the quote list; a
    // chart of its own becomes the quote list it was opened from.
    void OnBack();
    bool ReturnFromChart();
    // "下载当前数据" and "下载所有数据": the chart's series asked for again
    // from the next history server, while the terminal is online.
    void OnDownloadHistory();
    void OnDownloadAll();
    void DownloadCurrentData();
    // The previous or next code of the cell's code list; the keys' steps
    // save the page for the back command first, the menus' do not.
    void PrevCode();
    void NextCode();
    void OnPrevCode();
    void OnNextCode();
    // The page zoomed to its active cell, or shown whole again.
    void OnZoomWindow();
    void OnRestoreWindow();
    void ToggleZoomWindow();
    bool CanZoomWindow() const;
    // The maximise button: the chart's cell becomes the active one and the
    // page is zoomed to it or restored.
    void OnMaxRestoreButton();
    // The frame's F10 command: in set 2 the cell is zoomed or restored.
    void OnKeyF10Command();
    const CBitmapButton& MaxButton() const { return m_btnMax; }
    // The image the maximise button shows, by skin and the page's zoom.
    std::string MaxButtonImagePath() const;
    void UpdateMaxButton();
    // Shortcut set 3's F5: the quote-trend and time-sharing pages swap; 0
    // when the key is not taken.
    int SwitchToIntraday();
    // Esc on a home page: the page steps back; false when the page is another.
    bool LeaveHomePage();
    // The chart's code into the self-select list of setup.ini.
    void OnAddToCustom();
    // Command 33066: the alert list.
    void OnSetAlert();
    // Command 33040: the overlay switch of the current pane.
    void OnIndexOverlay();
    // The display switches of the chart's menus.
    void OnShowGrid();
    void OnShowMA();
    // Pan mode: while the last bar shows, the right fifth of the bars' room
    // stays empty. The chart data keeps it with the page.
    void OnPanChart();
    bool PanMode() const { return m_nPanMode != 0; }
    void OnArrowIndex();
    void OnProIndex();
    void OnRealSubPanes();
    void OnIntradaySubPanes();
    // Command 33053: the bars on screen typed in the bars-on-screen dialog,
    // with its trail; F9 runs EditDisplayNum, the same without the trail.
    void OnDisplayNum();
    void EditDisplayNum();
    bool m_bTradePointsShown = false;
    bool m_bTradeHistoryWait = false;
    // Drawn objects: the chart's drawing tools, their commands and mouse
    // entries (chart/DrawGraphViewDrawing.cpp).
    CGraphTool& GraphTool() { return *m_pGraphTool; }
    GraphHost& GraphHostOf();
    void OnPreLButtonDown_DoLine(int x, int y);
    void TrackToolMouse(int x, int y);
    int HitTestSelectedGraph(platform::ui::Point point);
    void DragGraph(platform::ui::Point from, platform::ui::Point to, CGraph* graph);
    bool MoveGraphVertex(int vertex, platform::ui::Point point, CGraph* graph);
    void DeselectGraph();
    void CancelDrawing();
    void ResetDrawTool();
    // A tool, delete or palette command; true when it is one.
    bool RunDrawingCommand(uint32_t id);
    bool UpdateDrawingCommand(platform::ui::CommandState& state) const;
    void ApplyToolStyle(int which);
    platform::ui::LResult OnDrawToolReset();
    void ApplyFrameColorToGraphs();
    // The left button and typed characters: true when the drawing tools
    // took the event (a tool placing, an object hit or dragged).
    bool DrawingLButtonDown(platform::ui::Point point);
    bool DrawingLButtonUp(platform::ui::Point point);
    bool DrawingTakesTyping() const;
    // The text tool's caret: an inverted bar over the chart that blinks
    // while it is shown; `lit` is its phase.
    struct TextCaret {
        bool shown = false;
        bool lit = false;
        platform::ui::Rect rect;
    };
    const TextCaret& Caret() const { return m_caret; }
    // The mapping of pane `pane` in client pixels; false when there is none.
    bool GraphPaneMapping(int pane, GraphMapping& mapping) const;

    // What the chart shows, for its callers and tests.
    CChartNode* Node() const { return m_pTreeNode; }
    CDrawViewInfo* ViewInfo() const { return m_pTreeNode ? m_pTreeNode->m_pViewInfo : nullptr; }
    CViewOfCode& Codes() { return m_codes; }
    // Both buffers as last composed, brought up to date first.
    const platform::ui::Bitmap& CompositionBuffer() {
        ComposePending();
        m_composer.CompleteComposition();
        return m_composer.CompositionBitmap();
    }
    const platform::ui::Bitmap& PaneBuffer() {
        ComposePending();
        return m_composer.PaneBitmap();
    }
    const platform::ui::Rect& ChartRect() const { return m_rcChart; }
    int ScaleWidth() const { return m_nScaleWidth; }
    int AxisHeight() const { return m_nAxisHeight; }
    int TitleHeight() const { return m_nTitleHeight; }
    int MarginTop() const { return m_nMarginTop; }
    int MarginBottom() const { return m_nMarginBottom; }
    int PriceDirection() const { return m_nPriceDirection; }
    bool QuoteArrived() const { return m_bQuoteArrived; }
    // The quote strip's items as last painted.
    const std::vector<QuoteStripItem>& StripItems() const { return m_StripItems; }
    // The page frame's colours and fonts; the default scheme until it gives its own.
    void SetPalette(const CChartPalette* palette) { m_pPalette = palette ? palette : &DefaultChartPalette(); }
    bool TakePalette(const CChartPalette& palette) override {
        SetPalette(&palette);
        return true;
    }
    const CChartPalette& Palette() const { return *m_pPalette; }

    int m_nCursorBar = -1;
    int m_bPrintBlack = 0;
    bool m_bShowMA = true;
    bool m_bArrowIndex = false;
    bool m_bProIndex = false;
    bool m_bShowNewsPanel = false;
    std::unique_ptr<platform::ui::Window> m_pNewsPanel;  // A child window of this view.
    bool m_bShowScrollBar = true;
    bool m_bUserRange = false;
    // The pane whose range was typed, and its indicator then: while user
    // ranges are on, only that pane showing that indicator keeps its range.
    struct TypedRange {
        int pane = -1;
        int indexId = -1;
    } m_typedRange;
    int m_bShowGrid = 1;
    bool m_bSumAmount = false;
    int m_nReturnState = 0;
    std::function<void(platform::ui::Point point)> m_RightClick;

    // A right click's point goes to the page around the chart, which makes
    // the chart's pane the active one and offers the pane's menu.
    void SetRightClickHandler(std::function<void(platform::ui::Point point)> handler) {
        m_RightClick = std::move(handler);
    }

    // ---- Mouse, wheel, keys and the crosshair overlay.
    // The bar under a client point of the input pane, -1 for none.
    int PointToBarIndex(platform::ui::Point point);
    // The pane under the point becomes the current one; a press on a border starts its drag.
    void SelectPaneAt(platform::ui::Point point);
    // A move: the border drag follows it, or the pane under it becomes the input pane.
    void TrackPaneBorder(platform::ui::Point point);
    // The inverted cross through a client point; drawn twice it is gone.
    void DrawCrosshair(platform::ui::DeviceContext& dc, platform::ui::Point point);
    // The cross and its labels for the pointer after a repaint.
    void RestoreCrosshair(platform::ui::DeviceContext& dc);
    // The time label on the axis and the value label on the scale for the cross.
    void DrawCursorLabels(platform::ui::DeviceContext& dc, platform::ui::Point point);
    bool ZoomIn();
    void ZoomOut();
    void ScrollToFirst();
    void ScrollToLast();
    // The keyboard cursor one bar along; false with the crosshair off.
    bool CursorLeft();
    bool CursorRight();
    // With Ctrl held, the keyboard cursor's keys scroll the quote strip's
    // titles instead (Left on, Right back); true when Ctrl was held.
    bool StepStripTitles(int step);
    void CursorUpOrNextIndex();
    void ToggleCrosshair();
    void ToggleGrid();
    void ToggleTitles();
    void CycleTitleMode();
    void ToggleOverlay();
    // The pointer put on the high or low of the bar under it.
    void JumpToHigh() { JumpToPrice(true); }
    void JumpToLow() { JumpToPrice(false); }
    int SnapToBarPrice(int high);
    // Removes the current pane (Delete); false when nothing was removed.
    bool RemoveCurrentPane();
    // WM_SHORTCUT_KEY: the letters H, K and L the frames pass on.
    platform::ui::LResult OnShortcutKey(platform::ui::WParam wParam, platform::ui::LParam lParam);
    // The scroll bar's steps.
    void OnHScroll(int code, int position);
    // The scroll bar given the series' range, the page and the first visible bar.
    void SyncScrollBar();
    // Command 33191: the scroll bar shown or hidden, the chart resized for it.
    void ToggleScrollBar();
    const CMyScrollBar1& ScrollBar() const { return m_wndScrollBar; }
    // The real-time page shows the chart's news strip, if it has one, along
    // the bottom, and keeps the chart above it.
    void ShowNewsStrip();
    platform::ui::Window* NewsStrip() const { return m_pNewsPanel.get(); }
    // The key's action in the set chosen, run; false when it went to the default handling.
    bool RunChartKey(uint32_t key);
    // The data tip of the page frame: hidden and forgetting the chart.
    void HideChartTip();

    // The crosshair's state, for the page frame's windows and tests.
    int LastCursorBar() const { return m_nLastCursorBar; }
    platform::ui::Point CursorPoint() const { return m_ptCursor; }
    platform::ui::Point MousePoint() const { return m_ptMouse; }
    double CursorValue() const { return m_dCursorValue; }
    bool DraggingBorder() const { return m_bDragBorder; }
    bool CrosshairOn() const { return m_pCrosshair && *m_pCrosshair; }
    // What the frame's bar windows read of the chart.
    int CurrentCycle() const { return m_pCycle ? *m_pCycle : -1; }
    const std::vector<PANE>* Panes() const { return m_pPanes; }
    // The entries of the series shown: ticks on the tick cycle, else bars.
    int SeriesLength() const { return CurrentSeriesCount(); }
    const BarSeries* Bars() const { return m_pBars; }
    const TikSeries* Ticks() const { return m_pTicks; }
    int Decimals() const { return m_nDecimals; }
    // The pane the formatters and the input read, as the node holds it: the
    // current pane after a composition, or the one under the pointer.
    PaneGeometry InputPane() const;
    std::string CodeText() const { return m_pCode ? *m_pCode : std::string(); }
    // The cursor panel's values of a bar: 9 for a bar, 4 for a tick, 0 for none.
    int FormatCursorBar(TextList& out, int bar) const;
    // The panel's height at the composition's top left.
    static constexpr int kCursorPanelHeight = 304;
    // The label texts the crosshair shows for a point of the input pane.
    std::string CursorTimeText() const;
    std::string CursorValueText(platform::ui::Point point) const;

protected:
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    bool OnSetCursor(uint32_t hitTest, uint32_t mouseMessage) override;

private:
    bool TakeInputPaneAt(platform::ui::Point point);
    // The cross, its labels and a dragged border's line over the painted chart.
    void DrawInputOverlays(platform::ui::DeviceContext& dc);
    void JumpToPrice(bool high);
    void MoveKeyboardCursor(int bar);
    void SendChartTip(int bar);
    void SendBarValues(int bar);
    ChartBarWindows BarWindows() const;
    void ApplyCursorMove(platform::ui::Point point);
    void EndBorderDrag();
    bool KeysOff() const;
    bool TextPageShown() const;
    void DrawInvertedLine(platform::ui::DeviceContext& dc, platform::ui::Point from, platform::ui::Point to);
    bool CreateScrollBar();
    bool ScrollBarWanted() const;
    void PlaceScrollBar(int width, int height);
    CMyScrollBar1 m_wndScrollBar;
    std::optional<platform::ui::Bitmap> m_ScrollSkin;
    int m_nLastCursorBar = -1;
    platform::ui::Point m_ptCursor{};
    platform::ui::Point m_ptLastCursor{};
    platform::ui::Point m_ptMouse{};
    double m_dCursorValue = 0.0;
    bool m_bCursorAtLeftEnd = false;
    bool m_bCursorAtRightEnd = false;
    int m_nLastBarIndex = 0;
    int m_nPrevFirstBar = 0;
    bool m_bForwardRButton = false;
    // ---- End of the mouse and keys block.

protected:
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnRButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    // The page's active pane becomes this chart's, so page commands reach it.
    void ActivatePagePane();
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out, read from its tables.
    static platform::ui::CommandSpans HandledCommands();

protected:
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    // The code list of the real-time page (plain or variant) that holds the chart.
    CViewOfCode* RealTimePageCodes() const;
    bool IsBound() const { return m_pTreeNode && m_pTreeNode->m_pViewInfo; }
    // What the chart draws, asked of its pane each time: a chart bound to
    // no pane draws bars.
    PaneChart Pane() const { return m_pTreeNode ? m_pTreeNode->PaneOfChart() : PaneChart{ChartKind::Bars}; }
    ChartKind Kind() const { return Pane().kind; }
    bool IsIntradayPageType() const;
    bool IsIntradayTitlePage() const {
        return Kind() == ChartKind::TimeSharingDay;
    }
    // The bar layout's input for a pane; the session's first bar is looked
    // for only while `barsOnScreen` shows any.
    BarLayoutInput LayoutInputOf(platform::ui::Rect rc, int barsOnScreen) const;
    int SessionOpenBar(const std::string& code, int barsOnScreen) const;
    std::unique_ptr<BarSeries>& CycleBars(int slot);
    int CurrentSeriesCount() const;
    void MarkAllDirty();
    void RecomputeIndicators(bool force);
    void RecomputeKLineIndicators(bool force);
    void QueueDownload();
    void RedrawNow();
    void ShowSeries(BarSeries* series);
    void ShowLoadedSeries(BarSeries& series, int cycle, int previousCycle, bool takeScrollPosition);
    void PlaceFirstBarAtLoad(int count, bool takeScrollPosition);
    void ResetPanesLeavingTicks(int previousCycle);
    void FinishLoad(bool intradayListForTimeSharing);
    void LoadPeriodCycle(int cycle, int slot);
    void RunCycleCommand(const char* trailText, int cycle, const std::function<void()>& load);
    void CreateCycleButtons();
    void PlaceCycleButtons();
    void RebuildPeriodBars(int cycle, int slot);
    void MergeIntoCurrentSeries();
    void InvalidateTitleStrip();
    void DrawPaneMarks();
    void PlaceVisibleBars();
    bool LayOutBars(const platform::ui::Rect& rcAlloc);
    void ApplyFontMetrics(const platform::ui::Font& font, int kind);
    void RelayoutPanes(int width, int height);
    bool RecreateBuffers();
    void FillBackground();
    void DrawQuoteBox(platform::ui::DeviceContext& dc);
    bool CopyCachedScreenshot();
    bool AwaitsItsBars() const;
    bool HasCachedScreenshot() const;
    std::string TradingHoursOf(const std::string& code) const;
    // A pane's value texts of `bar` (the latest with `latest`), at most `most`.
    TitleValues TitleValuesOf(int id, int bar, bool latest, int most) const;
    // The composition's two steps: the layout computed from the chart's
    // data, metrics and size (chart/ChartLayout.h) and taken into the node,
    // then each pane painted from its scene by the composer, which asks the
    // window's source (chart/ChartWindowSource.h) for what is the chart's own.
    void FinishComposition(std::chrono::steady_clock::time_point started);
    // A live trade's composition: the scene computed anew and, where it
    // is the last one's, only the tail redrawn; false when all must be.
    bool ComposeTail();

    // The instrument's decimals, taken when the chart is bound.
    int16_t m_nDecimals = 2;
    // Which of the node's panes the input reads; the painters are handed
    // their pane's scene.
    int m_nInputPane = -1;

    // Training mode's own steps.
    bool IsTickCycle() const;
    void CopySeriesForTraining();
    void ShowNewestAfterTrainingEdit();
    void ReplayTrainingRecord();
    void UpdateBarStyleCommand(platform::ui::CommandState& state, int style) const;
    bool ApplyEditedRecord(const struct BarEditResult& edit, const std::string& holding, bool dateChanged);
    // After a delete: one bar fewer on screen.
    void ShowOneBarFewer();
    // True while the command being handled came from one of the chart's own cycle buttons.
    bool FromOwnCycleButton(uint32_t id) const;
    bool SwitchCellTo(ChartScreen screen, const char* trail);
    bool CanSwitchCellTo(ChartScreen screen) const;
    // The states of the screen commands, by what the chart draws.
    bool UpdateScreenCommand(platform::ui::CommandState& state) const;
    void StepCode(int step);
    // The page's data tip hidden and the crosshair turned off, before the cell leaves the chart.
    void HideTipAndCrosshair();
    void ZoomPage(bool zoom);
    bool CollapseToOnePane(int id, int keptFirst, int keptSecond);
    // Before pane `pane` of the shown pane list goes: its drawn objects go
    // with it and those of the panes below move up one.
    void RemovePaneGraphs(int pane);
    void UpdateSignalOverlayCommand(platform::ui::CommandState& state, bool on, const char* added,
                                    const char* removed) const;
    void CreateMaxButton();
    void PlaceMaxButton(int width, int height);
    void PlaceNewsStrip(int width, int height);
    CBitmapButton m_btnMax;
    std::unique_ptr<CDlgTrainMode> m_pTrainDlg;
    bool m_bPrintPreview = false;
    // Set while the printed picture is painted: drawn objects in printer mode.
    bool m_bPrinting = false;
    PrintLayout m_PrintLayout;
    platform::ui::Bitmap m_bmpPrint;
    uint32_t m_nTrainTimer = 0;

    CChartNode* m_pTreeNode = nullptr;  // Not owned: the page's node.
    const CChartPalette* m_pPalette;    // Not owned.
    CViewOfCode m_codes;

    // Pointers into the bound node's chart data.
    std::vector<PANE>* m_pPanes = nullptr;
    int32_t* m_pCurPane = nullptr;
    int32_t* m_pCycle = nullptr;
    int32_t* m_pCurIndexId = nullptr;
    std::string* m_pCode = nullptr;
    BarSeries* m_pBars = nullptr;
    TikSeries* m_pTicks = nullptr;
    int32_t* m_pFirstBar = nullptr;
    int32_t* m_pBarGap = nullptr;
    int32_t* m_pBarsOnScreen = nullptr;
    int32_t* m_pDisplayCount = nullptr;
    float* m_pBarWidth = nullptr;
    int32_t* m_pEndOffset = nullptr;
    int32_t* m_pCycleMinutes = nullptr;
    int32_t* m_pTitleMode = nullptr;
    uint8_t* m_pMainMADirty = nullptr;
    uint8_t* m_pGridFlag = nullptr;
    uint8_t* m_pCrosshair = nullptr;

    bool m_bCodeChanged = true;
    int m_nScrollFirstBar = -1;
    int m_nBoundCycle = 0;
    int m_nBoundIndexId = 0;
    int m_nPanMode = 0;
    int m_cxClient = 0;
    int m_cyClient = 0;
    std::array<std::string, 5> m_strTimeCodeType;

    bool m_bQuoteArrived = false;
    std::vector<QuoteStripItem> m_StripItems;
    int m_nPriceDirection = 0;

    platform::ui::Font m_lfChart;
    int m_nTitleHeight = 0;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    int m_nBarsLeft = 10;
    int m_nGridTopOffset = 0;
    int m_nBarsRight = 10;
    int m_nPaneGap = 10;
    int m_nScaleWidth = 0;
    int m_nAxisHeight = 0;
    int m_nBarAreaWidth = 0;
    std::vector<TIME_LABEL> m_vecTimeLabels;

    bool m_bDragBorder = false;
    int m_nDragPane = -1;
    int m_nDragY = -1;

    platform::ui::Rect m_rcChart;
    platform::ui::Rect m_rcGraphDefault{60, 60, 600, 500};
    // The buffers, the scene, the tail caches, what a paint last showed and
    // what the live updates owe the next composition; and what it asks of
    // the chart.
    friend class ChartWindowSource;
    ChartComposer m_composer;
    ChartWindowSource m_source{*this, m_composer};

    std::array<CBitmapButton, kCycleButtonCount> m_btnCycles;
    int m_nPressedCycleButton = -1;

    // Drawn objects.
    friend class ChartGraphHost;
    void BindGraphList();
    void PaintGraphs(platform::ui::DeviceContext& dc);
    std::unique_ptr<ChartGraphHost> m_pGraphHost;
    std::unique_ptr<CGraphTool> m_pGraphTool;
    platform::ui::ColorRef m_crGraphFrame = 0x00FF80;
    TextCaret m_caret;
    void ShowTextCaret(platform::ui::Point origin, const std::string& text, int line);
    void HideTextCaret();
    void BlinkTextCaret();
    void DrawTextCaret(platform::ui::DeviceContext& dc) const;
};
