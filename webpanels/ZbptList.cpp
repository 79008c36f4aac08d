/*
 * Turns the panel's trades into list rows and decides when they are replaced. The list starts
 * hidden with a waiting row, and painting fits it to the client area and shows it. Fill compares
 * the last trade's time with the newest one shown and, when it is later, rebuilds the rows from
 * back to front with the texts of ZbptTimeText and ZbptTradeText.
 */
#include "webpanels/ZbptList.h"

#include <utility>

#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

struct TypeText {
    const char* code;
    const char* text;
};
constexpr TypeText kTradeKinds[] = {{"1", "开仓"}, {"2", "挂单"}, {"3", "平仓"}, {"4", "撤单 "}};

tagZbListItem TextRow(const char* text) {
    tagZbListItem row;
    row.strTrade = text;
    return row;
}

}  // namespace

// In "2019-11-15 10:23:45.0" the first dash is at 4, which leaves "11-15 10:23:45.0"; the point at
// 14 then ends the text. Without a dash nothing is cut in front.
std::string ZbptTimeText(const std::string& inputTime) {
    const size_t dash = inputTime.find('-');
    std::string shown = dash == std::string::npos ? inputTime : inputTime.substr(dash + 1);
    // NOTE: a time without fractions is shown whole past the year rather
    // than cut to nothing.
    if (const size_t dot = shown.find('.'); dot != std::string::npos) shown.resize(dot);
    return shown;
}

// A strType other than "1", even an empty one, reads as a sale; an unlisted strTradeType keeps the
// default text.
std::string ZbptTradeText(const tagTradeTrendData& trade) {
    std::string text = trade.strType == "1" ? "买入" : "卖出";
    const char* kind = "未知类型";
    for (const TypeText& entry : kTradeKinds)
        if (trade.strTradeType == entry.code) kind = entry.text;
    text += kind;
    text += trade.strLots + "手" + " 价格:" + trade.strPrice + "\n\n" + "止盈价:" + trade.strLimitPrice +
            " 止损价:" + trade.strStopPrice;
    return text;
}

DialogTemplate CZbptList::ListTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 187;
    t.height = 99;
    t.style = WS_CHILD | WS_VISIBLE;
    t.fontFace = "宋体";
    t.fontPoints = 12;
    // LBS_NOINTEGRALHEIGHT keeps the list at the exact size given. Cut down to whole 80-pixel
    // rows, it could differ from the client area and be moved again at each paint.
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    t.items = {{ControlKind::ListBox, IDC_LIST, "", 0, 0, 187, 99, list}};
    return t;
}

CZbptList::CZbptList() : ChildDialog(ListTemplate()) { BindControl(IDC_LIST, m_wndList); }

CZbptList::~CZbptList() = default;

bool CZbptList::Create(Window* parent, ICommunityPanel* panel) {
    m_wndList.SetPanel(panel);
    return CreateChild(parent);
}

void CZbptList::OnInitDialog() {
    m_wndList.AddItem("abc", TextRow(kQueryingText));
    m_wndList.Show(ShowCommand::Hide);
}

void CZbptList::OnPaint(DeviceContext& dc) {
    Window::OnPaint(dc);
    const Rect client = ClientRect();
    const Rect screen = m_wndList.WindowRect();
    const Point at = ScreenToClient(screen.TopLeft());
    if (Rect::FromSize(at.x, at.y, screen.Width(), screen.Height()) != client) m_wndList.Move(client);
    if (!m_wndList.IsVisible()) m_wndList.Show(ShowCommand::Show);
}

void CZbptList::Fill(const TradeTrends& trends) {
    if (!trends.empty()) {
        const std::string& newest = trends.back().strInputTime;
        // Times are compared as text, which follows time order while they share the year-first,
        // zero-padded form. A trade with the same time as the newest shown does not count as news.
        if (newest <= m_strNewestTime) return;
        m_strNewestTime = newest;
    } else {
        // NOTE: once the list says there are none, the same trades coming
        // back are news again; kept, they would never be shown.
        m_strNewestTime.clear();
    }
    m_wndList.SetRedraw(false);
    m_wndList.ResetItems();
    if (trends.empty()) {
        m_wndList.AddItem("abc", TextRow(kNoTradeText));
        m_wndList.HideRowButtons();
    } else {
        for (auto trade = trends.rbegin(); trade != trends.rend(); ++trade) {
            tagZbListItem row;
            row.strTime = ZbptTimeText(trade->strInputTime);
            row.strDearName = trade->strDearName;
            row.strLoginCode = trade->strLoginCode;
            row.strTrade = ZbptTradeText(*trade);
            m_wndList.AddItem("abc", std::move(row));
        }
    }
    // The window is painted while the list's redraw is still off, and the list is then repainted
    // once with its final rows.
    Invalidate();
    UpdateWindow();
    m_wndList.SetRedraw(true);
    m_wndList.Invalidate();
}
