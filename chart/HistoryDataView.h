#pragma once
// The history of a page cell's instrument as a table: the last 1,000 bars
// of the chart data's cycle (date, open, high, low, close, volume, amount)
// or its last 1,000 ticks, newest on top. The list owns no market data: it
// reads the series of the node's chart data, which outlives it, so the chart
// that replaces it finds its cycle, panes and series again. Esc or "返回到图形
// 状态" turns the cell back into a chart.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartNode.h"
#include "chart/ChartPalette.h"
#include "chart/PaneView.h"
#include "market/CycleAggregation.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

// A row's texts, column by column. The bar list's volume column and the
// tick list's last column begin with a flag digit the painter reads ("0"
// rising colour, "1" falling) and does not show.
using HistoryRow = std::vector<std::string>;
// The column headers of the bar list, or of the tick list with one quantity
// column (`sumAmount`) or four.
std::vector<std::string> HistoryColumns(bool ticks, bool sumAmount);
HistoryRow HistoryBarRow(const stock& bar, int cycle, int decimals);
HistoryRow HistoryTickRow(const TIK& tick, int decimals, bool sumAmount);

class CHistoryDataView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    static constexpr size_t kMaxRows = 1000;
    static constexpr uint32_t ID_RETURN_TO_CHART = 33092;
    // The list's own right-click menu, and the ids OnCommand carries out.
    static platform::ui::Menu ContextMenu();
    static platform::ui::CommandSpans HandledCommands();

    CHistoryDataView();

    // Binds the list to the node and fills it from the node's chart data;
    // false, the rows left as they were, when the code is not a known instrument.
    bool BindPane(const PaneBinding& pane) override { return LoadNode(&pane.node); }
    void SetPalette(const CChartPalette* palette) { m_pPalette = palette ? palette : &DefaultChartPalette(); }
    bool TakePalette(const CChartPalette& palette) override {
        SetPalette(&palette);
        return true;
    }
    CChartNode* Node() const { return m_pTreeNode; }

    // What the list shows, for its callers and tests.
    const std::vector<std::string>& Columns() const { return m_columns; }
    const std::vector<HistoryRow>& Rows() const { return m_rows; }
    int TopRow() const { return m_nTopRow; }
    int SelectedRow() const { return m_nSelected; }
    // A cell's text colour: against the next older row, up, down or plain.
    platform::ui::ColorRef CellColor(size_t row, size_t column) const;

    // The cell becomes a plain chart again.
    void ReturnToChart();

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    bool LoadNode(CChartNode* node);
    int RowHeight() const { return 18; }
    int VisibleRows() const;
    void ScrollTo(int top);
    void SelectRow(int row);
    platform::ui::LResult OnChangeCode(const char* code);

    CChartNode* m_pTreeNode = nullptr;  // Not owned.
    const CChartPalette* m_pPalette;    // Not owned.
    std::string m_strCode;
    int m_nDecimals = 2;
    bool m_bSumAmount = true;
    std::vector<std::string> m_columns;
    std::vector<HistoryRow> m_rows;
    int m_nTopRow = 0;
    int m_nSelected = -1;
};
