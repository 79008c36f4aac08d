#pragma once
// The Hong Kong screen's pane 6: the chart pane. A row of five buttons picks
// its page: today's minute chart under the market index, today's ticks, a
// table of indicators from the day bars, or this year's day bars as a list.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/controls/QXToggleButton.h"
#include "feed/HongKongRecords.h"
#include "hkscreen/HKMiniChart.h"
#include "hkscreen/KelmHistoryList.h"
#include "hkscreen/KelmIndicatorTable.h"
#include "hkscreen/KelmPane.h"
#include "market/Records.h"
#include "platform/ui/Font.h"

class CTree;
class CDrawViewInfo;

class CSubKelmView6 : public CKelmPane {
public:
    enum Mode { kTimeChart = 1, kTickChart = 2, kIndicatorTable = 3, kHistoryData = 4 };
    static constexpr uint32_t ID_TIME_CHART = 17955;
    static constexpr uint32_t ID_TICK_CHART = 17956;
    static constexpr uint32_t ID_INDICATOR_TABLE = 17957;
    static constexpr uint32_t ID_HISTORY_DATA = 17958;
    static constexpr uint32_t ID_STOCK_NEWS = 17959;
    static constexpr uint32_t kHistoryListId = 2000;
    static constexpr int kButtonCount = 5;
    static constexpr int kButtonHeight = 20;

    CSubKelmView6();
    ~CSubKelmView6() override;

    void InitNode(CTree* node);
    void ChangeNode(CTree* node);
    void SetLevels(const char (*quantities)[7], char side);
    void Refresh();

    // The buttons' places across a pane of the width, left to right.
    static std::array<platform::ui::Rect, kButtonCount> ButtonPlaces(int width);

    // Commands 17955 to 17959.
    void OnTimeChart();
    void OnTickChart();
    void OnIndicatorTable();
    void OnHistoryData();
    void OnStockNews();

    int Mode() const { return m_nMode; }
    CQXToggleButton* Button(int index) const { return m_pButtons[static_cast<size_t>(index)].get(); }
    CKelmHistoryList* HistoryList() const { return m_pHistoryList.get(); }
    const KelmIndicatorValues& IndicatorValues() const { return m_fIndicators; }
    const HKQuoteValues& QuoteValues() const { return m_Quote; }
    float EarningsPerShare() const { return m_fEarnings; }
    int HeadLayout() const { return m_nHeadLayout; }
    const CHKMiniChart& Chart() const { return m_Chart; }
    // A quote of the chart's index arrived: the time chart's caption shows
    // its value.
    void IndexQuoteArrived();

protected:
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    bool OnSetCursor(uint32_t hitTest, uint32_t mouseMessage) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    enum class Binding { Initial, CodeChange };
    void Bind(CTree* node, Binding binding);
    void OnInitialUpdate();
    void ReadHeadLayout();
    // WM_QUOTE_UPDATE of `code`: 1 when it was the pane's.
    platform::ui::LResult OnQuoteUpdate(const char* code);
    void ReadSnapshotValues();
    bool ShowsChart() const { return m_nMode == kTimeChart || m_nMode == kTickChart; }

    void LayoutButtons(int width);
    void UpdateButtons();
    void LeaveMode(int mode);
    void SwitchMode(int mode);
    // The table and list pages are built only when newly shown; false when
    // the page was shown already.
    bool EnterPage(int mode);

    void CalcIndicators();
    platform::ui::Font TitleFont() const;
    bool CreateHistoryList();
    void SetupHistoryColumns();
    void FillHistoryList();

    std::string m_strCode;
    int m_nHeadLayout = 0;
    CTree* m_pNode = nullptr;           // Not owned.
    CDrawViewInfo* m_pViewInfo = nullptr;  // Not owned: the node's.
    int16_t m_nDecimals = 2;
    // The chart modes' series, scales, painting and divider drag.
    CHKMiniChart m_Chart;
    tagQUOTE_SNAPSHOT m_Snapshot{};
    HKQuoteValues m_Quote;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;

    std::array<std::unique_ptr<CQXToggleButton>, kButtonCount> m_pButtons;
    int m_nMode = kTimeChart;
    std::unique_ptr<CKelmHistoryList> m_pHistoryList;
    bool m_bHistoryFailed = false;

    float m_fEarnings = 0;
    KelmIndicatorValues m_fIndicators{};
};
