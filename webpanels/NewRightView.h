#pragma once
// The community panel beside the chart of the real-time and time-sharing
// pages. Plain, it shows the instrument's quote box over its tick list; in
// the live-trading mode of a real-time page a tab bar adds the community's
// trade tab: the live report's price ladder, a trade summary, the trade-type
// and filter buttons, the period choice and the live-trade list, whose
// traders' trades are marked on the host's chart.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chart/PaneView.h"
#include "pages/ChartSidePanel.h"
#include "platform/ui/CommandSpans.h"
#include "webpanels/CommunityPanel.h"
#include "webpanels/RightViewTables.h"

class CBitmapButton;
class CCommunityService;
struct CommunityRequest;
class CZbptCycle;
class CZbptList;
class CTikListCtrl;
class CDrawViewInfo;
struct TIK;
namespace platform::ui {
struct Font;
}

class CNewRightView : public CChartSidePanel, public ICommunityPanel {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    static constexpr uint32_t kTickListId = 60888;
    static constexpr uint32_t kQuoteTabCommand = 12004;
    static constexpr uint32_t kTradeTabCommand = 12005;
    static constexpr uint32_t kCloseTypeCommand = 12007;
    static constexpr uint32_t kOpenTypeCommand = 12008;
    static constexpr uint32_t kPendingTypeCommand = 12009;
    static constexpr uint32_t kUserFilterCommand = 12001;
    static constexpr int kMaxTickRows = 12000;
    static constexpr int kLoadedTicks = 240;
    static constexpr int kTabBarHeight = 25;
    // The frame's page mode of the live-trading section.
    static constexpr int kLiveTradingMode = 15;
    // The ids OnCommand carries out.
    static platform::ui::CommandSpans HandledCommands();

    CNewRightView();
    ~CNewRightView() override;

    bool CreatePanel(platform::ui::Window* parent, const platform::ui::Rect& rect, CDrawGraphDoc* document) override;
    bool BindPane(const PaneBinding& pane) override;
    void OfferTradeMode() override;
    bool PlaceTradeMarksAgain(CDrawGraphView& chart) override;

    void OnQuoteTab();
    void OnTradeTab();
    // The trade types '3' close, '1' open and '2' pending, and the filter dialog.
    void OnTradeType(char type);
    void OnUserFilter();

    // What the live-trade list and the period choice ask of the panel.
    const TradeTrends& CurrentTradeTrends() const override;
    void MarkSingleTrade(const tagZbptPoint& mark) override;
    void AskTradersTrades(const std::string& loginCode) override;
    void OnCycleChanged() override;

    CCommunityService* Service() const { return m_pService.get(); }
    CZbptList* TradeList() const { return m_pTradeListDlg; }
    CZbptCycle* CycleChoice() const { return m_pCycleDlg; }
    char TradeType() const;

    // What the panel shows, for its hosts and tests.
    CTree* Node() const { return m_pNode; }
    const std::string& Code() const { return m_strCode; }
    const std::string& Name() const { return m_strName; }
    const std::string& ShortName() const { return m_strShortName; }
    int TickKind() const { return m_nTickKind; }
    bool TradeMode() const { return m_bTradeMode; }
    bool QuoteTabShown() const { return m_bQuoteTab; }
    const QuoteFields& Fields() const { return m_Fields; }
    const std::vector<std::string>& FieldTexts() const { return m_arFieldText; }
    CTikListCtrl* TickList() const { return m_pTickList; }
    const std::vector<std::string>& TickTitles() const { return m_lstTickTitle; }
    // The header's name: the instrument's name through NameShorterForm.txt.
    std::string HeaderName() const { return ShortenName(m_lstNameShorter, m_strName); }

    // The rows of one tick: inserted on top, the oldest dropped past the cap.
    void AddTickRow(const TIK& tick);

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnTimer(uint32_t id) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    // Quote tab (NewRightViewQuote.cpp).
    void ReadRightViewTypes();
    void LoadNameShorterForm();
    void SetQuoteFields(int kind);
    void SetTickTitles();
    void LoadTickList();
    void InsertTickColumns();
    void SetTickColumnWidths(int width);
    void PositionTickList(int width, int height);
    platform::ui::LResult OnQuoteUpdate(const std::string& code, platform::ui::LParam kind);
    void ReadNewTicks();
    platform::ui::LResult OnChangeCode(platform::ui::WParam kind, const char* code);

    // Painting (NewRightViewPaint.cpp).
    PanelColors Colors() const;
    platform::ui::Font PageFont(int height, const char* face = nullptr) const;
    void DrawHeader(platform::ui::DeviceContext& dc) const;
    void DrawQuoteTab(platform::ui::DeviceContext& dc) const;
    void DrawQuoteKind2(platform::ui::DeviceContext& dc) const;
    void DrawQuoteKind3(platform::ui::DeviceContext& dc) const;
    void DrawQuoteLevels(platform::ui::DeviceContext& dc) const;
    void DrawTitle(platform::ui::DeviceContext& dc, size_t field, const platform::ui::Rect& box, uint32_t align) const;
    void DrawValue(platform::ui::DeviceContext& dc, size_t field, const platform::ui::Rect& box) const;
    void DrawTickBand(platform::ui::DeviceContext& dc, int top, const std::vector<std::pair<int, int>>& columns,
                      const std::vector<uint32_t>& aligns) const;
    void DrawTradeTab(platform::ui::DeviceContext& dc) const;
    void ShowQuoteTabControls();
    void ShowTradeTabControls();

    // Buttons and tabs.
    void ShowButtonSelected(CBitmapButton* button, bool selected);
    void PlaceTabBar();

    // The community's requests and the host's chart (NewRightViewTrade.cpp).
    bool CreateTradeControls();
    CommunityRequest& Request();
    void StartLiveReport();
    void OnTradeTrendsTimer();
    platform::ui::LResult OnUserTrades(const char* loginCode);
    platform::ui::LResult OnTradesReady();
    CDrawGraphView* HostChart() const;
    void ShowTradeMarks(CDrawGraphView& chart);

    CTree* m_pNode = nullptr;            // Not owned: the page's.
    CDrawGraphDoc* m_pDocument = nullptr;  // Not owned.
    std::string m_strCode;
    std::string m_szCode;  // at most six characters
    std::string m_strName;
    std::string m_strShortName;
    int m_nDecimals = 2;
    bool m_bTradeMode = false;
    bool m_bQuoteTab = true;
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::string> m_lstNameShorter;
    RightViewTypes m_strRightViewType;

    int m_nTickKind = -1;
    QuoteFields m_Fields;
    std::vector<std::string> m_arFieldText;
    bool m_bQuoteShown = false;
    CTikListCtrl* m_pTickList = nullptr;  // Deleted with its window.
    std::vector<std::string> m_lstTickTitle;
    std::unique_ptr<CDrawViewInfo> m_pTickData;
    int m_nTickCursor = -1;
    bool m_bTicksLoaded = false;
    bool m_bTickColumns = false;

    std::unique_ptr<CCommunityService> m_pService;
    CZbptCycle* m_pCycleDlg = nullptr;      // Deleted with its window.
    CZbptList* m_pTradeListDlg = nullptr;  // Deleted with its window.

    struct Buttons {
        CBitmapButton* quoteTab = nullptr;  // Each deleted with its window.
        CBitmapButton* tradeTab = nullptr;
        CBitmapButton* closeType = nullptr;
        CBitmapButton* openType = nullptr;
        CBitmapButton* pendingType = nullptr;
        CBitmapButton* user = nullptr;
    } m_Buttons;
};
