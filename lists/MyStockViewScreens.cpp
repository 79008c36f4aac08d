// The grid's screen switches: the selected row's instrument opened in the
// real-time, tick or time-sharing page, or in the grid's pane as the
// history chart, the trade-detail page or the intraday chart.
#include <string>

#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "lists/GridServiceCalls.h"
#include "lists/MyStockView.h"
#include "lists/QuoteListNode.h"
#include "market/QuoteFieldTitles.h"

using grid_calls::PaceLog;

namespace {

struct ScreenCommand {
    uint32_t id;
    const char* paceLog;  // after the class name; empty: none
    bool history;          // the history switch also takes a row above the screen
};
constexpr ScreenCommand kScreenCommands[] = {
    {CMyStockView::kTrendScreen, "切换报价走势画面", false},
    {CMyStockView::kTrendScreenAlways, "切换报价走势画面", false},
    {33722, "切换报价走势画面", false},
    {33723, "切换报价走势画面", false},
    {33724, "切换报价走势画面", false},
    {33725, "切换报价走势画面", false},
    {CMyStockView::kTikScreen, "切换TIK走势画面", false},
    {CMyStockView::kTimeScreen, "", false},
    {CMyStockView::kHistoryScreen, "切换历史走势画面", true},
    {CMyStockView::kDetailScreen, "明细成交画面", false},
    {CMyStockView::kTodayScreen, "", false},
};

const ScreenCommand* FindScreenCommand(uint32_t id) {
    for (const ScreenCommand& command : kScreenCommands)
        if (command.id == id) return &command;
    return nullptr;
}

// The screen a double click opens, by the node's screen kind (1 to 5).
constexpr uint32_t kScreenOfKind[] = {CMyStockView::kTrendScreen, CMyStockView::kDetailScreen,
                                      CMyStockView::kTodayScreen, CMyStockView::kTikScreen,
                                      CMyStockView::kTimeScreen};

std::string Cell(const STOCK_CELLS& cells, int field) {
    return std::string(TrimRight(FixedFieldText(cells.texts[field], kCellTextSize)));
}

}  // namespace

bool CMyStockView::IsScreenCommand(uint32_t id) { return FindScreenCommand(id) != nullptr; }

void CMyStockView::AddScreenCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, kScreenCommands, [](const ScreenCommand& row) { return row.id; });
}

void CMyStockView::OnScreenCommand(uint32_t id) {
    const ScreenCommand* command = FindScreenCommand(id);
    if (!command) return;
    if (*command->paceLog) PaceLog(ClassName(), command->paceLog);
    const int row = m_nSelectedRow;
    const int first = FirstVisibleRow();
    const int end = first + std::min(static_cast<int>(m_Rows.size()), first + RowsThatFit());
    const bool onScreen = row >= (command->history ? 0 : first) && row < end;
    if (!onScreen) {
        PromptMessage("请先单击鼠标左键选择货币");
        return;
    }
    if (row >= static_cast<int>(m_Rows.size())) return;
    OpenScreen(id, row);
}

CurrentInstrument& TheCurrentInstrument() {
    static CurrentInstrument instrument;
    return instrument;
}

bool CMyStockView::OpenScreen(uint32_t id, int row) {
    CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(row)].get());
    if (!stock) return false;
    const std::string code = Cell(stock->CopyCells(), FIELD_CODE);
    if (id == kTimeScreen) TheCurrentInstrument().code = code;
    return OpenScreenOf(id, code);
}

bool CMyStockView::OpenScreenOf(uint32_t id, const std::string& code) {
    const QuoteListServices& services = TheQuoteListServices();
    if (code.empty() || !m_pNode || !services.switchScreen) return false;
    m_pNode->m_nListPosition = m_nTop;
    // NOTE: the local time-sharing file is kept: the page shows it until the
    // history job replaces it, and still shows it when no server answers.
    return services.switchScreen(*m_pNode, id, code);
}

// NOTE: before any time-sharing page opened from a grid the application
// has no instrument; the grid's selected row stands in for it then.
std::string CMyStockView::CurrentOrSelectedCode() {
    if (!TheCurrentInstrument().code.empty()) return TheCurrentInstrument().code;
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) return {};
    CStock* stock = GetRowStock(m_Rows[static_cast<size_t>(m_nSelectedRow)].get());
    return stock ? Cell(stock->CopyCells(), FIELD_CODE) : std::string();
}

platform::ui::LResult CMyStockView::OnOpenTimeChart() {
    OpenScreenOf(kTimeScreen, CurrentOrSelectedCode());
    return 0;
}

platform::ui::LResult CMyStockView::OnOpenTrendChart() {
    PaceLog(ClassName(), "切换报价走势画面");
    OpenScreenOf(kTrendScreen, CurrentOrSelectedCode());
    return 0;
}

void CMyStockView::OpenSelectedScreen(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    const QuoteListServices& services = TheQuoteListServices();
    // NOTE: the second set always opens the time-sharing page (screen kind 5).
    const int kind = ShortcutSet() == 3 ? 5 : (services.screenKind && m_pNode ? services.screenKind(*m_pNode) : 0);
    const uint32_t id = kind >= 1 && kind <= 5 ? kScreenOfKind[kind - 1] : kHistoryScreen;
    OpenScreen(id, row);
}
