#include "pages/TikListView.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "feed/ConverterServices.h"
#include "feed/FeedResults.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr const char* kTitleTexts[kTickTitleCount] = {"时间", "最新价", "成交量", "开仓", "持仓", "平仓", "开平仓", "成交金额"};

struct CommodityTitles {
    int commodityType;
    std::vector<int> titles;
};

const std::vector<CommodityTitles>& TitleSets() {
    static const std::vector<CommodityTitles> sets = {
        {0, {0, 1, 2, 7}}, {7, {0, 1, 2, 7}},          {1, {0, 1, 2, 3, 4, 5, 6}}, {6, {0, 1, 2, 3, 4, 5, 6}},
        {2, {0, 1}},       {3, {0, 1}},                {4, {0, 1}},                {5, {0, 1}},
    };
    return sets;
}

struct SchemeRows {
    int scheme;
    ColorRef odd;
    ColorRef even;
};

// NOTE: scheme 0's own list colours are not loaded yet; it shows as scheme 1.
constexpr SchemeRows kSchemeRows[] = {
    {0, Rgb(0, 0, 0), Rgb(24, 28, 24)},       {1, Rgb(0, 0, 0), Rgb(24, 28, 24)},
    {8, Rgb(0, 0, 0), Rgb(24, 28, 24)},       {3, Rgb(255, 255, 255), Rgb(237, 240, 240)},
    {4, Rgb(0, 0, 0), Rgb(0, 81, 137)},       {5, Rgb(0, 0, 0), Rgb(0, 81, 137)},
};
constexpr SchemeRows kOtherSchemeRows = {-1, Rgb(255, 255, 255), Rgb(225, 225, 225)};

// NOTE: the page frames keep no colour table yet: the list takes the dark
// page's text, rise and fall colours.
constexpr TickListColors kPageColors = {Rgb(192, 192, 192), Rgb(255, 82, 82), Rgb(82, 255, 82)};
constexpr ColorRef kNatureColor = Rgb(239, 239, 156);
constexpr int kColumnWidth = 80;
constexpr int kRowHeight = 18;
constexpr int kRingRead = 100;

std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

int32_t Volume(const TIK& tick) { return static_cast<int32_t>(static_cast<uint64_t>(tick.volume) & 0xFFFFFFFFu); }

std::string TimeKey(const TIK& tick) {
    return Format("%04d%02d%02d%02d%02d%02d", tick.year, tick.month, tick.day, tick.hour, tick.minute, tick.second);
}

}  // namespace

std::string TickTitleText(int title) { return title >= 0 && title < kTickTitleCount ? kTitleTexts[title] : ""; }

std::vector<int> DefaultTickTitles(int commodityType) {
    for (const CommodityTitles& set : TitleSets())
        if (set.commodityType == commodityType) return set.titles;
    return {};
}

std::string TickNature(const TIK& tick, bool hasSnapshot, char snapshotType) {
    if (!hasSnapshot) return "";
    for (const char none : {'G', 'U', 'b', 'c'})
        if (snapshotType == none) return "";
    const int64_t volume = Volume(tick);
    const int64_t change = tick.amount;
    const bool side = tick.volumeFlag != 0;
    if (change == 0) return "换手";
    if (change > 0) return volume == change ? "双边开仓" : side ? "空头开仓" : "多头开仓";
    return volume == -change ? "双边平仓" : side ? "多头平仓" : "空头平仓";
}

std::string TickCellText(int title, const TIK& tick, int decimals, bool amountFlag, const std::string& nature) {
    const int32_t volume = Volume(tick);
    const int64_t change = tick.amount;
    if (!amountFlag || title < kTickOpened || title > kTickNature) {
        switch (title) {
        case kTickTime: return Format("%02d%02d%02d", tick.hour, tick.minute, tick.second);
        case kTickPrice: {
            double scale = 1;
            for (int i = 0; i < decimals; ++i) scale *= 10;
            return Format(Format("%%5.%df", decimals).c_str(), tick.price / scale);
        }
        case kTickVolume: return Format(tick.volumeFlag != 0 ? "1%d" : "0%d", volume);
        case kTickOpened: return Format("%d", static_cast<int>((volume + change) / 2));
        case kTickHolding: return Format("%" PRId64, change);
        case kTickClosed: return Format("%d", static_cast<int>((volume - change) / 2));
        case kTickNature: return nature;
        case kTickAmount: {
            const std::string whole = Format("%" PRId64, change);
            return whole.size() >= 9 ? Format("%" PRId64 "万", change / 10000) : whole;
        }
        default: break;
        }
    }
    return "";
}

ColorRef TickRowColor(int scheme, int row) {
    SchemeRows rows = kOtherSchemeRows;
    for (const SchemeRows& each : kSchemeRows)
        if (each.scheme == scheme) rows = each;
    return row % 2 == 0 ? rows.even : rows.odd;
}

ColorRef TickCellColor(int title, const std::string& text, const std::string& below, const TickListColors& colors) {
    switch (title) {
    case kTickPrice: {
        if (below.empty()) return colors.text;
        const double price = std::atof(text.c_str());
        const double earlier = std::atof(below.c_str());
        return price > earlier ? colors.rise : price < earlier ? colors.fall : colors.text;
    }
    case kTickVolume: return !text.empty() && text[0] == '0' ? colors.rise : colors.fall;
    case kTickOpened:
    case kTickHolding:
    case kTickClosed: return !text.empty() && text[0] == '-' ? colors.fall : colors.rise;
    case kTickNature: return kNatureColor;
    default: return colors.text;
    }
}

CTikListView::CTikListView() : m_pData(std::make_unique<CDrawViewInfo>()) {}

CTikListView::~CTikListView() = default;

void CTikListView::SetTreeNode(CTree* node) {
    m_pNode = node;
    m_strCode.clear();
    if (!node) return;
    LoadTitles();
    // A trade-detail pane carries its own code; other panes their chart's.
    if (node->m_nPageViewType == 7 || !node->DrawViewInfo()) {
        m_strCode = std::string(node->m_szCode, strnlen(node->m_szCode, 6));
        m_nDecimals = node->m_nDecimal;
    } else {
        m_strCode = node->DrawViewInfo()->m_strCode.substr(0, 6);
        m_nDecimals = node->m_nDecimal;
    }
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info) return;
    const std::vector<int> titles = DefaultTickTitles(info->m_pDetail ? info->m_pDetail->commodityType : -1);
    node->m_nTickColumn.fill(-1);
    for (size_t i = 0; i < titles.size(); ++i) node->m_nTickColumn[i] = titles[i];
    LoadTitles();
    info->m_nTickRingOn = 1;
    m_nRingCursor = -1;
    if (info->m_pStock) ReloadTicks();
}

void CTikListView::LoadTitles() {
    m_Titles.clear();
    for (const int32_t title : m_pNode->m_nTickColumn) {
        if (title < 0) break;
        if (title < kTickTitleCount) m_Titles.push_back(title);
    }
}

void CTikListView::ReloadTicks() {
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info || !info->m_pStock) return;
    m_pData->m_strCode = m_strCode;
    m_pData->m_strMarket = info->m_pDetail ? std::string(info->m_pDetail->market, strnlen(info->m_pDetail->market, 5))
                                           : std::string();
    m_bAmount = ConverCheckCodeType(m_strCode.c_str());
    m_pData->GetTikData();
    // NOTE: the ring cursor stays before the oldest record: a full ring whose
    // write index came round to 0 would otherwise read as holding nothing.
    m_Rows.clear();
    m_bHasLast = false;
    if (!m_Titles.empty())
        for (const TIK& tick : m_pData->m_aTik) InsertTick(tick);
    Invalidate(false);
}

void CTikListView::InsertTick(const TIK& tick) {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    const bool hasSnapshot = ConverAccessSnapshot(m_strCode.c_str(), &snapshot, 1, &index);
    const std::string nature = TickNature(tick, hasSnapshot, static_cast<char>(snapshot.exchangeId));
    std::vector<std::string> cells;
    for (const int title : m_Titles) cells.push_back(TickCellText(title, tick, m_nDecimals, m_bAmount, nature));
    if (m_Rows.size() >= kMaxRows) m_Rows.pop_back();
    m_Rows.insert(m_Rows.begin(), std::move(cells));
    m_LastTick = tick;
    m_bHasLast = true;
}

void CTikListView::MergeRing() {
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info || m_Titles.empty()) return;
    std::vector<TIK> ticks(static_cast<size_t>(std::max(kRingRead, info->m_TickRing.GetCapacity())));
    const int read = info->m_TickRing.Get(ticks.data(), &m_nRingCursor);
    for (int i = 0; i < read && i < kRingRead; ++i)
        if (!m_bHasLast || TimeKey(m_LastTick) <= TimeKey(ticks[static_cast<size_t>(i)]))
            InsertTick(ticks[static_cast<size_t>(i)]);
    if (read > 0) Invalidate(false);
}

LResult CTikListView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_QUOTE_UPDATE) return Window::OnMessage(number, wParam, lParam);
    std::string code = wParam ? reinterpret_cast<const char*>(wParam) : "";
    while (!code.empty() && code.back() == ' ') code.pop_back();
    if (m_pNode && code == m_strCode && lParam == kUpdateNewPrice) MergeRing();
    return 1;
}

void CTikListView::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, TickRowColor(g_nSkinType, 1));
    dc.SetBkMode(TRANSPARENT);
    const Rect header{0, 0, client.right, kRowHeight};
    dc.SetTextColor(kPageColors.text);
    for (size_t i = 0; i < m_Titles.size(); ++i) {
        const Rect cell{static_cast<int>(i) * kColumnWidth, 0, static_cast<int>(i + 1) * kColumnWidth, kRowHeight};
        dc.DrawText(TickTitleText(m_Titles[i]), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        const int top = header.bottom + static_cast<int>(row) * kRowHeight;
        if (top >= client.bottom) break;
        DrawRow(dc, row, Rect{0, top, client.right, top + kRowHeight});
    }
}

void CTikListView::DrawRow(DeviceContext& dc, size_t row, const Rect& rect) {
    dc.FillSolidRect(rect, TickRowColor(g_nSkinType, static_cast<int>(row)));
    const std::vector<std::string>& cells = m_Rows[row];
    for (size_t i = 0; i < cells.size() && i < m_Titles.size(); ++i) {
        if (cells[i].empty()) continue;
        const int title = m_Titles[i];
        const std::string below = row + 1 < m_Rows.size() ? m_Rows[row + 1][i] : std::string();
        dc.SetTextColor(TickCellColor(title, cells[i], below, kPageColors));
        // The volume's first character marks the side and is not drawn.
        const std::string text = title == kTickVolume ? cells[i].substr(1) : cells[i];
        const uint32_t align = title == kTickTime ? DT_CENTER : DT_RIGHT;
        const Rect cell{static_cast<int>(i) * kColumnWidth - 3, rect.top, static_cast<int>(i + 1) * kColumnWidth - 3,
                        rect.bottom};
        dc.DrawText(text, cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

bool CTikListView::OnCommand(uint32_t id, uint32_t notifyCode) {
    // The page above switches its screens.
    if (ForwardScreenCommand(*this, id) || ForwardBackToList(*this, id)) return true;
    return Window::OnCommand(id, notifyCode);
}

void CTikListView::OnLButtonDown(uint32_t flags, Point point) {
    if (m_pNode && m_pNode->m_nPageViewType == 7) ActivateTradeDetailPane(*this);
    Window::OnLButtonDown(flags, point);
}

void CTikListView::OnRButtonDown(uint32_t flags, Point point) {
    if (m_pNode && m_pNode->m_nPageViewType == 7 && OfferTradeDetailMenu(*this, point)) return;
    Window::OnRButtonDown(flags, point);
}

void CTikListView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    const ChartServices& services = TheChartServices();
    if (services.isAutoCycling && services.isAutoCycling()) return;
    if (key == VK_ESCAPE || key == VK_RETURN) ShowHiddenMenuBar();
    // A trade-detail page handles its panes' keys.
    if (ForwardPageKey(*this, key)) return;
    Window::OnKeyDown(key, repeatCount, flags);
}
