/*
 * Supplies the TQ page's cells with their instrument codes from setup.ini, the size of the first
 * pane in a split, and the data a chart cell draws. Each part stands alone: sizes depend on the
 * cell type and direction of the split, and chart loading takes an instrument such as
 * FindTQInstrument returns.
 */
#include "pages/TQLayout.h"

#include <memory>

#include "pages/PageViewType.h"
#include "common/TextTrim.h"
#include "lists/CustomCodes.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/IndicatorId.h"
#include "market/Records.h"
#include "market/Stock.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"

namespace {

constexpr size_t kValueSize = 1024;
constexpr int kChartWidth = 583;
constexpr int kCodeListSize[2] = {125, 649};
constexpr int kWebSize[2] = {589, 649};
constexpr int kWebFirstWidth = 768;
constexpr int kWebFirstMinimum = 400;
// The bars of the page's title and frame that the charts' halves leave out.
constexpr int kFrameBands = 48;

}  // namespace

// A leading comma means no codes at all, even if some follow it. The empty test comes first
// because front() needs a character.
std::vector<std::string> TQCodesOf(std::string_view value) {
    if (!value.empty() && value.front() == ',') return {};
    return CustomCodesOf(value);
}

std::string TQSetupValue(std::string_view key) {
    return platform::ProfileGetString("setup.ini", "TQSTOCK", key, "", kValueSize);
}

// stockCodes is replaced, while customCodes is added to.
void LoadTQCodeLists(TQCodeLists& lists) {
    lists.stockCodes = TQCodesOf(TQSetupValue("StockCode"));
    std::vector<std::string> custom;
    LoadCustomCodes(custom);
    for (std::string& code : custom) lists.customCodes.push_back(std::move(code));
}

std::string GetFirstTQStockCode() {
    const std::vector<std::string> codes = TQCodesOf(TQSetupValue("StockCode"));
    return codes.empty() ? std::string() : codes.front();
}

tagALL_CODE_INFO* FindTQInstrument() {
    const std::string code = GetFirstTQStockCode();
    if (code.empty()) return nullptr;
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    // An instrument without its stock counts as not found, so a non-null result always has
    // m_pStock set.
    return info && info->m_pStock ? info : nullptr;
}

// Relies on the TQ types being numbered in one run, from the time-sharing chart to the web cell.
bool IsTQCellType(int pageViewType) { return pageViewType >= PageViewType::TQTimeSharingChart && pageViewType <= PageViewType::TQWeb; }

std::optional<int> TQFirstPaneSize(int pageViewType, bool rows, int height) {
    switch (pageViewType) {
    case PageViewType::TQTimeSharingChart:
    // Stacked charts share the height left after the bands: 748 gives (748 - 48) / 2 = 350. Side
    // by side, the width is fixed and height is ignored.
    case PageViewType::TQDayChart: return rows ? (height - kFrameBands) / 2 : kChartWidth;
    case PageViewType::TQCodeList: return kCodeListSize[rows ? 1 : 0];
    // A web cell first in two columns takes the wider part.
    case PageViewType::TQWeb: return rows ? kWebSize[1] : kWebFirstWidth;
    default: return std::nullopt;
    }
}

std::optional<int> TQFirstPaneMinimum(int pageViewType, bool rows) {
    if (rows || pageViewType != PageViewType::TQWeb) return std::nullopt;
    return kWebFirstMinimum;
}

bool LoadTQChartData(CTree& node, const tagALL_CODE_INFO& instrument) {
    const int type = node.m_nPageViewType;
    // Checked before anything is touched, so false leaves the node as it was.
    if ((type != PageViewType::TQTimeSharingChart && type != PageViewType::TQDayChart) || !instrument.m_pStock) return false;
    if (!node.DrawViewInfo()) node.SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
    CDrawViewInfo& info = *node.DrawViewInfo();
    info.ResetViewInfo();
    const CStock& stock = *instrument.m_pStock;
    // A missing field 1 gives an empty code.
    info.m_strCode = std::string(TrimRight(stock.GetFieldText(1).value_or("")));
    info.m_nViewShort = stock.GetDecimals();
    node.m_nDecimal = stock.GetDecimals();
    if (type == PageViewType::TQTimeSharingChart) {
        info.m_nCurIndex = INDICATOR_PRICE_AVERAGES;
        info.m_nCycle = DATATYPE_TIME_SHARING;
        info.GetTimeData();
        // Points into the view info's own bars, so it holds only as long as that object does.
        info.m_pCurBars = &info.m_aTimeBars;
        info.ResetMainPane();
    } else {
        info.m_nCurIndex = INDICATOR_MA;
        info.m_nCycle = DATATYPE_DAY;
        info.GetDayData();
        info.m_pCurBars = &info.m_aDayBars;
    }
    return true;
}
