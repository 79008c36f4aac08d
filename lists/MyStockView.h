#pragma once
// The self-painted quote grid of a quote-list pane: one row per code of the
// pane's list, one column per quote field, each cell the instrument's ready
// text. The codes of the rows on screen are registered so that the feed
// delivers them; an update flashes the changed cells of its row for a second.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "chart/ChartPrinting.h"
#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "common/TitleFormat.h"
#include "common/controls/MyScrollBar1.h"
#include "lists/GridColors.h"
#include "lists/GridGeometry.h"
#include "market/Stock.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Window.h"

class CQuoteListNode;
struct tagALL_CODE_INFO;

// One row: the code as the list holds it (at most 7 characters, always
// terminated) and the store's instrument, null for a code the store does not
// know. NOTE: an unknown code keeps its row, so rows and codes stay aligned.
struct tagSTOCK_INFO {
    char m_szCode[8] = {};
    tagALL_CODE_INFO* m_pInfo = nullptr;  // Not owned: the store's.
    uint8_t m_bState = 0;                  // 1 for rows added by a code change
    uint8_t m_bRowKind = 1;                // 0 for a label row, which shows m_szLabel
    char m_szLabel[64] = {};
};


// The application's current instrument: the code the last time-sharing
// page opened from a grid was for, which the frame's messages open again.
struct CurrentInstrument {
    std::string code;
};
CurrentInstrument& TheCurrentInstrument();

// What the grid asks of the frame around it; set at start-up.
struct QuoteListServices {
    // The shown page's record marked modified, with the application; false
    // when the frame has no record of it.
    std::function<bool()> markPageModified;
    // True while the shown page is one of the default templates.
    std::function<bool()> isDefaultTemplate;
    // The file name of the shown page's template.
    std::function<std::string()> currentPageName;
    // The shown page's codes subscribed again.
    std::function<void()> collectActivePageCodes;
    // The user's shortcut set, 2 or 3.
    std::function<int()> shortcutSet;
    // The quick alert of a row's instrument: its dialog, then the alert list.
    std::function<void(const std::string& code)> quickAlert;
    // The grid's page moved to the screen of a screen command for `code`;
    // false when nothing changed.
    std::function<bool(CQuoteListNode& node, uint32_t command, const std::string& code)> switchScreen;
    // The node's screen kind, 1 to 5: the screen a double click opens.
    std::function<int(const CQuoteListNode& node)> screenKind;
    // Entry `index` of the colour table of the page frame holding `view`;
    // nullopt outside a page frame.
    std::function<std::optional<platform::ui::ColorRef>(const platform::ui::Window& view, int index)> pageColor;
    // The scheme's colours for the grid `view`: the list palette's and its
    // page frame's accents; nullopt outside a page frame.
    std::function<std::optional<GridScheme>(const platform::ui::Window& view)> schemeColors;
    // The page of `node` built anew with only that pane (zoom) or with all
    // its panes again; false when the page cannot be rebuilt.
    std::function<bool(CQuoteListNode& node, bool zoom)> zoomPane;
    // A press on the view makes its pane the page's active one.
    std::function<void(const platform::ui::Window& view)> activatePane;
};
QuoteListServices& TheQuoteListServices();

class CMyStockView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    bool HearsQuote(int32_t kind) const override;
    BatchTaking TakesBatch() const override;
    bool TakesListCodes() const override { return true; }
    SchemePart TakesScheme() const override { return SchemePart::Quotes; }
    bool PlacesNewSplitBar() const override { return true; }
    // A quote list rolls its rows on the ticks while its page turns.
    void TurnPages(bool on) override { SetRolling(on); }
    static constexpr uint32_t kFlashTimer = 1002;
    // The page frame's automatic page turn ticks on this timer.
    static constexpr uint32_t kPageTurnTimer = kPageTurnTimerId;
    static constexpr uint32_t kFlashPeriodMs = 20;
    static constexpr int16_t kFlashMs = 1000;
    static constexpr int kMaxColumns = 70;
    static constexpr uint32_t kHorizontalBarId = 116;
    static constexpr uint32_t kVerticalBarId = 117;
    static constexpr uint32_t kBarSkin = 616;
    static constexpr int kBarThickness = 10;
    // The code change that carries an exchange id, and the linked-page one
    // whose buffer is borrowed.
    static constexpr platform::ui::WParam kChangeByExchange = 416;
    static constexpr platform::ui::WParam kChangeLinkedBroadcast = static_cast<platform::ui::WParam>(-11);

    CMyStockView();
    ~CMyStockView() override;

    // Binds the grid to its pane's node, a quote list's: selected row,
    // codes, titles, widths and ids from the node, then the rows.
    bool BindPane(const PaneBinding& pane) override;
    CQuoteListNode* Node() const { return m_pNode; }

    // Rows.
    virtual void LoadCodeList();
    virtual void SaveCustomCodes();
    platform::ui::LResult OnChangeCode(platform::ui::WParam wParam, const char* buffer);
    void RemoveSelectedRow();
    void DeleteSelectedCode();
    void RefreshCodeList();
    void OnAddToCustom();
    // The code-list editor over the grid's codes; on OK they become the
    // grid's and the node's.
    void OnAddRemoveCodes();
    void EditCodeList();
    CStock* GetRowStock(const tagSTOCK_INFO* row) const;
    void SetScrollBarFlags(const CQuoteListNode& node);

    // Columns.
    void ResolveColumnIds();
    void ApplyTitleFormats();
    void ReplaceColumns(const std::vector<std::string>& titles);
    void OnInsertColumn();
    void OnDeleteColumn();
    // The column-title dialog over the grid's titles, and the title picker
    // for the clicked column.
    void OnTitleSettings();
    void OnChangeColumnTitle();
    int ColumnAtPoint(platform::ui::Point point) const;
    void SetClickedColumn(int column) { m_nClickedColumn = column; }

    // Flashing: the changed cells of a row drawn in their flash colours until
    // its countdown ends.
    void FlashRow(const platform::ui::Rect& rowRect, CStock* stock, int kind, int row);
    void StepFlash();
    // The columns of a row drawn flashed at the next paint.
    std::bitset<kMaxColumns> FlashedColumns(int row) const;

    // Scrolling: vertically by rows over a pixel top, horizontally by hiding
    // scrollable columns. A bar's position is a percentage.
    struct BarInfo {
        int minimum = 0;
        int maximum = 9;
        int page = 10;
        int position = 0;
    };
    void OnVScroll(int code, int thumb);
    void OnHScroll(int code, int thumb);
    void PageUp();
    void PageDown();
    void LineUp();
    void LineDown();
    void ScrollToTop();
    void ScrollToBottom();
    void ScrollColumnsLeft();
    void ScrollColumnsRight();
    void ReregisterVisibleRows();
    // The vertical position a returning screen hands back: the top and the
    // bar, and the rows then on screen subscribed.
    platform::ui::LResult OnRestoreScrollPos(platform::ui::LParam position);
    // WM_OPEN_TIME_CHART and WM_OPEN_TREND_CHART: the full-page time-sharing
    // or trend screen of the application's current instrument.
    platform::ui::LResult OnOpenTimeChart();
    platform::ui::LResult OnOpenTrendChart();
    void RecalcColumnScroll();
    int ContentHeight() const;
    // The client area less the strips of the shown bars.
    platform::ui::Rect GridArea() const;
    CMyScrollBar1& VerticalBarControl() { return m_VBarCtrl; }
    CMyScrollBar1& HorizontalBarControl() { return m_HBarCtrl; }
    const BarInfo& VerticalBar() const { return m_VBar; }
    const BarInfo& HorizontalBar() const { return m_HBar; }
    int ColumnScroll() const { return m_nColumnScroll; }
    int HorizontalOffset() const { return m_nHorizontalOffset; }

    // The pane alone on its page, or the page's panes again (F10 of set 2).
    void ToggleMaximize();
    void OnZoomPane();
    void OnRestorePane();
    // The page is not zoomed and has more than one pane.
    bool CanZoomPane() const;

    // Frame and font commands.
    void ToggleTitleRow();
    void ToggleHScrollBar();
    void ToggleVScrollBar();
    void CycleQuoteFont();
    void FitColumnWidths();
    bool ShowsTitleRow() const { return m_bShowTitle != 0; }
    bool ShowsHScrollBar() const { return m_bShowHScroll != 0; }
    bool ShowsVScrollBar() const { return m_bShowVScroll != 0; }

    // Commands 57607 and 57609: the grid on paper, or its preview. The print
    // command runs only under shortcut set 2 or 3.
    void OnPrintCommand();
    void OnFilePrint();
    void OnFilePrintPreview();
    platform::ui::PrintDocument MakePrintDocument();
    // A job's start: the colour rule, the grid's picture and its pages at
    // the printer's resolution; the number of pages.
    int OnBeginPrinting(platform::ui::Size printable, int dotsPerInch);
    // Page `number` (from 1): its tile of the picture, row by row.
    void OnPrint(platform::ui::Bitmap& page, int number);
    void OnEndPrinting();
    // The cell pass over every row from row 0 and every column, whatever
    // the scroll: the title band stays empty.
    platform::ui::Bitmap PrintPicture();
    const PrintLayout& LastPrintLayout() const { return m_PrintLayout; }
    bool IsPrintPreviewRunning() const override { return m_bPrintPreview; }

    // The title-row menu and the grid's commands.
    static constexpr uint32_t kChangeColumnTitle = 33715;
    static constexpr uint32_t kTitleSettings = 32837;
    static constexpr uint32_t kAddRemoveCodes = 32865;
    static constexpr uint32_t kReturnToCodes = 32940;
    static constexpr uint32_t kInsertColumn = 33716;
    static constexpr uint32_t kDeleteColumn = 33717;
    static constexpr uint32_t kAddToCustom = 33719;
    static constexpr uint32_t kDeleteCode = 33721;
    static constexpr uint32_t kQuickAlert = 33713;
    static constexpr uint32_t kToggleTitleRow = 33206;
    static constexpr uint32_t kCycleQuoteFont = 33189;
    static constexpr uint32_t kLargerFont = 33204;
    static constexpr uint32_t kSmallerFont = 33205;
    static constexpr uint32_t kShowHScrollBar = 33191;
    static constexpr uint32_t kShowVScrollBar = 33192;
    static constexpr uint32_t kZoomPane = 32866;
    static constexpr uint32_t kRestorePane = 32867;
    static constexpr uint32_t kKeyF10 = 33689;
    static constexpr uint32_t kTrendScreen = 32888;
    static constexpr uint32_t kTrendScreenAlways = 32927;
    static constexpr uint32_t kTikScreen = 33663;
    static constexpr uint32_t kTimeScreen = 33670;
    static constexpr uint32_t kHistoryScreen = 32941;
    static constexpr uint32_t kDetailScreen = 32963;
    static constexpr uint32_t kTodayScreen = 32964;
    static platform::ui::Menu TitleMenu();
    // The colours of the next paint: the skin's, with the rise, fall and
    // level colours of the page's colour table (entries 7, 8 and 9).
    virtual GridColors PaintColors() const;
    // The class name the pace log's texts start with.
    virtual const char* ClassName() const { return "CMyStockView"; }
    // The screen switches of the selected row, and the double click's.
    static bool IsScreenCommand(uint32_t id);
    static void AddScreenCommandSpans(platform::ui::CommandSpans& spans);
    struct GridCommand {
        uint32_t id;
        void (*run)(CMyStockView& grid);
    };
    static std::span<const GridCommand> GridCommands();
    void OnScreenCommand(uint32_t id);
    void OpenSelectedScreen(int row);
    // The quick alert of the highlighted row's instrument.
    void OnQuickAlert();
    // A right click in the rows (not the title row) goes to the page's menu.
    void SetRightClickHandler(std::function<void(platform::ui::Point point)> handler) {
        m_RightClick = std::move(handler);
    }

    // State the tests and the page frame read.
    const std::vector<std::string>& Codes() const { return m_Codes; }
    void SetCodes(std::vector<std::string> codes) { m_Codes = std::move(codes); }
    const std::vector<std::unique_ptr<tagSTOCK_INFO>>& Rows() const { return m_Rows; }
    const std::vector<std::string>& Titles() const { return m_Titles; }
    const std::array<int, kMaxColumns>& ColumnIds() const { return m_nColumnIds; }
    const std::array<int, kMaxColumns>& Widths() const { return m_nWidths; }
    int ColumnCount() const { return m_nColumnCount; }
    // The text a row's column shows, as the grid paints it.
    std::string ShownText(int row, int column) const;
    CViewOfCode& RegisteredCodes() { return m_RegisteredCodes; }
    int Top() const { return m_nTop; }
    void SetTop(int top) { m_nTop = top; }
    int RowHeight() const { return m_nRowHeight; }
    int TitleHeight() const { return m_nTitleHeight; }
    int HighlightRow() const { return m_nHighlightRow; }
    // The automatic page turn: while rolling, each tick of the page-turn
    // timer moves every shown row on by one data row, wrapping round, and
    // the shown rows' codes stay registered. Stopping shows the list as it was.
    void SetRolling(bool rolling);
    bool Rolling() const { return m_bRolling != 0; }
    int TurnCount() const { return m_nTurnCount; }
    // The data row shown on screen row `k`.
    int DataRowOf(int k) const;
    int SelectedRow() const { return m_nSelectedRow; }
    void SetSelectedRow(int row) { m_nSelectedRow = row; }
    int FirstVisibleRow() const;
    int RowsThatFit() const;

protected:
    struct PaintContext {
        platform::ui::DeviceContext& dc;
        GridColors colors;
        platform::ui::Rect client;
        int first = 0;
        int openEnd = 0;
        int end = 0;
        std::vector<grid::ColumnSpan> shown;
        bool blackAndWhite = false;  // the rise and fall texts and the bid share bar in ink
    };
    // The rows of a freshly bound node.
    virtual void LoadBoundRows() { LoadCodeList(); }
    // What the code list holds for a code added by a code change.
    virtual std::string EntryOfCode(const std::string& code) const { return code; }
    // A row without an instrument: the stripe, or what a subclass draws.
    virtual void PaintRowWithoutStock(PaintContext& context, const tagSTOCK_INFO& row, int k, int top, int bottom);
    // False where a row drag only points and a release away from the pressed
    // row moves nothing.
    virtual bool MovesRowsByDrag() const { return true; }
    // Sizes, bars and the registry after the rows changed.
    void FinishRowLoad();
    void MakeFonts();
    int ShortcutSet() const;
    bool OpenScreen(uint32_t id, int row);
    bool OpenScreenOf(uint32_t id, const std::string& code);
    std::string CurrentOrSelectedCode();

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    // A press takes the keys and makes this list the page's active pane.
    void ActivatePagePane();
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out, read from its tables.
    static platform::ui::CommandSpans HandledCommands();

protected:
    bool OnUpdateCommand(platform::ui::CommandState& state) override;

protected:  // The metals grid is the same grid: it shares the state.
    struct RowFlash {
        std::bitset<kMaxColumns> columns;
        int kind = 0;
    };
    void RegisterVisibleRows(int first, int end);
    void RegisterRollingRows(int first, int end);
    void SetBarRanges();
    int LastTop(int range) const;
    void PlaceBars();
    void SyncBars();
    void RebuildTitleFormats();
    void UpdateMetrics();
    void Reload();
    void OnQuoteUpdate(const std::string& code, int kind);
    std::vector<grid::ColumnSpan> Shown() const;
    int AddCodesAt(const std::vector<std::string>& codes, bool append);

    void PaintBackground(PaintContext& context);
    void PaintRows(PaintContext& context);
    static std::string ShownCellText(const STOCK_CELLS& cells, int id);
    void PaintCell(PaintContext& context, const STOCK_CELLS& cells, const grid::ColumnSpan& column, int top,
                   int bottom, int row, bool flash, int kind);
    void PaintMarkers(PaintContext& context);

    void EndResize(platform::ui::Point point);
    void EndTitleDrag(platform::ui::Point point);
    void EndRowDrag(platform::ui::Point point);
    int RowAtPoint(platform::ui::Point point) const;

    CQuoteListNode* m_pNode = nullptr;  // Not owned: the page's.
    CViewOfCode m_RegisteredCodes;
    std::vector<std::string> m_Codes;
    std::vector<std::string> m_Titles;
    std::vector<std::unique_ptr<CTitleFormat>> m_TitleFormats;
    std::vector<std::unique_ptr<tagSTOCK_INFO>> m_Rows;
    int m_nColumnCount = 0;
    std::array<int, kMaxColumns> m_nColumnIds{};
    std::array<int, kMaxColumns> m_nWidths{};
    platform::ui::Font m_QuoteFont;
    platform::ui::Font m_SmallFont;
    int m_nHighlightRow = -1;
    int m_bRolling = 0;
    int m_nTurnCount = 0;
    int m_nRollingFirst = -1;
    int m_nRollingLast = -1;
    std::function<void(platform::ui::Point point)> m_RightClick;
    // The highlight row shows in the change colours until the next paint.
    bool m_bHighlightPainted = false;
    int m_nSelectedRow = -1;
    uint8_t m_bShowHScroll = 1;
    uint8_t m_bShowVScroll = 1;
    uint8_t m_bShowTitle = 1;
    int m_bReloading = 0;
    int64_t m_tMark = 0;
    int64_t m_tLastDeletion = 0;
    int m_nTotalWidth = 0;
    int m_nTop = 0;
    int m_nRowHeight = 20;
    int m_nTitleHeight = 25;
    int m_nColumnScroll = 0;
    int m_nHorizontalOffset = 0;
    BarInfo m_VBar;
    BarInfo m_HBar;
    // NOTE: the bars live in a strip at the right and bottom of the view's
    // own window, which the grid's arithmetic leaves out.
    CMyScrollBar1 m_VBarCtrl;
    CMyScrollBar1 m_HBarCtrl;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    int m_nClickedColumn = -1;
    int m_nPaintedWidth = 0;
    int m_nPaintedHeight = 0;
    std::map<int, RowFlash> m_Flashes;
    int m_bPrintBlack = 0;
    bool m_bPrintPreview = false;
    PrintLayout m_PrintLayout;
    platform::ui::Bitmap m_bmpPrint;

    // Mouse states: a column edge, a title or a row pressed.
    bool m_bResizing = false;
    int m_nResizedColumn = -1;
    int m_nResizePressX = 0;
    int m_nResizeMarkerX = -1;
    bool m_bTitleDragging = false;
    int m_nDragColumn = -1;
    int m_nDropColumn = -1;
    int m_nInsertMarkerX = -1;
    bool m_bRowDragging = false;
    int m_nPressedRow = -1;
    int m_nPointerRow = -1;
};
