// The time-sharing day of the chart's code: its session marks from the
// instrument's trading hours, its trading-time class and, for a single
// session, the daylight-saving window on the market's date.
#include <cstring>

#include "chart/ChartFormats.h"
#include "chart/DrawGraphView.h"
#include "chart/IntradaySessionGrid.h"
#include "common/TextTrim.h"
#include "market/ChartLinks.h"
#include "market/CodeText.h"
#include "market/GB_ControlData.h"
#include "market/TradingSession.h"

namespace {

// Whether the instrument's single session is moved an hour earlier today.
bool InDaylightSaving(const tagALL_CODE_INFO& record) {
    auto lock = TheStore().ReadLockCodeTables();
    const tagCODE_DETAIL_INFO* detail = record.m_pDetail.get();
    if (!detail || detail->zoneLetter == 'Z') return false;
    const platform::LocalTime market = ServerTimeNow();
    return IsInDaylightWindow(FieldText(detail->dstStart, sizeof detail->dstStart),
                              FieldText(detail->dstEnd, sizeof detail->dstEnd), market.month, market.day);
}

}  // namespace

void CDrawGraphView::ComputeIntradaySessions() {
    if (!m_pCode) return;
    const std::string code = std::string(TrimRight(m_pCode->substr(0, 6), kTrimLineBlanks));
    const tagALL_CODE_INFO* record = FindCodeInfo(code);
    if (!record) return;
    const bool daylightSaving = InDaylightSaving(*record);
    m_vecTimeLabels = IntradaySessionLabels(TradingHoursOf(code), FindTimeCodeType(code), daylightSaving);
}
