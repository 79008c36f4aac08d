/*
 * Finds the index that goes with the chart's exchange, loads that index's daily bars into a
 * temporary view and hands both series to ZypValues, which fills the block. The output is emptied
 * before the type, exchange and index checks, so a return from one of them leaves no earlier
 * result on show.
 */
#include "indicators/IndexComparison.h"

#include <cctype>
#include <string>
#include <string_view>

#include "feed/ConverterServices.h"
#include "indicators/VolumeFormulas.h"

namespace {

struct IndexOfExchange {
    std::string_view exchange;
    const char* code;
    const char* market;
};

// NOTE: the Shenzhen index is listed blank-padded to six characters.
constexpr IndexOfExchange kIndices[] = {
    {"shse", "000001", "SHSE"},
    {"szse", "9901  ", "SZSE"},
};

// Only the first four characters count, in lower case, so "SHSE" and "shse" both find the first
// entry; a shorter name finds none.
const IndexOfExchange* IndexFor(const std::string& market) {
    std::string head = market.substr(0, 4);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const IndexOfExchange& entry : kIndices)
        if (head == entry.exchange) return &entry;
    return nullptr;
}

}  // namespace

void CalculateZYP(const CDrawViewInfo& chart, INDEX_LINE* block, bool price) {
    if (!chart.m_pCurBars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    if (!ConverCheckCodeType(chart.m_strCode.c_str())) return;
    const IndexOfExchange* index = IndexFor(chart.m_strMarket);
    if (!index) return;
    const int codeIndex = ConverGetCodeIndex(index->code);
    if (codeIndex < 0) return;
    CDrawViewInfo indexChart;
    indexChart.m_strCode = index->code;
    indexChart.m_strMarket = index->market;
    indexChart.m_nCodeIndex = codeIndex;
    if (!indexChart.GetDayData()) return;
    ZypValues(*chart.m_pCurBars, indexChart.m_aDayBars, price, out);
}
