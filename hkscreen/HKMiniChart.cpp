#include "hkscreen/HKMiniChart.h"

using namespace platform::ui;

// FIXME: the bodies below are placeholders until the chart modes are filled in.

HKQuoteValues QuoteValuesOf(const tagQUOTE_SNAPSHOT&, float) { return {}; }
std::string HKVolumeText(double) { return "0"; }
std::string TrimmedFixedText(double, int) { return "0"; }
float CalcBidRatio(const std::array<std::string, 5>&, const std::array<std::string, 5>&) { return 0.0f; }

CHKMiniChart::CHKMiniChart() { ResetLevels(); }
void CHKMiniChart::Bind(CDrawViewInfo* info, bool) { if (info) m_pInfo = info; }
void CHKMiniChart::SetPageColours(const CPageColors* colours) { m_pColours = colours; }
void CHKMiniChart::SetHeadLayout(int layout) { m_nHeadLayout = layout; }
void CHKMiniChart::SetQuoteValues(const HKQuoteValues& values) { m_Quote = values; }
void CHKMiniChart::SetLevels(const char (*)[7], char) {}
void CHKMiniChart::ResetLevels() {
    m_strBidVolume.fill("0");
    m_strAskVolume.fill("0");
}
void CHKMiniChart::SetClientSize(int width, int height) {
    m_nClientWidth = width;
    m_nClientHeight = height;
}
bool CHKMiniChart::CreateBuffer(int, int) { return false; }
void CHKMiniChart::ResetDivider() {}
bool CHKMiniChart::ShowTimeChart() { return false; }
bool CHKMiniChart::ShowTickChart() { return false; }
void CHKMiniChart::SetupTimeChart() {}
void CHKMiniChart::SetupTickChart() {}
void CHKMiniChart::QuoteUpdate(int) {}
void CHKMiniChart::RefreshIndexValue() {}
void CHKMiniChart::DrawChart() {}
void CHKMiniChart::Paint(DeviceContext&) {}
int CHKMiniChart::CalcVisibleRange(const Rect&) { return 0; }
int CHKMiniChart::CalcIndexVisibleRange(const Rect&) { return 0; }
void CHKMiniChart::CalcPaneRange(int, int, int, double& minimum, double& maximum) const { minimum = 0, maximum = 100; }
void CHKMiniChart::CalcIndexRange(int, int, double& minimum, double& maximum) const { minimum = 0, maximum = 100; }
HKAxisStep CHKMiniChart::CalcAxisStep(int, double&, double&) { return {}; }
bool CHKMiniChart::LoadIndexMinutes() { return false; }
void CHKMiniChart::CalcIndexLines(bool) {}
bool CHKMiniChart::TrackDivider(Window&, Point) { return false; }
bool CHKMiniChart::BeginDividerDrag(Window&, Point) { return false; }
void CHKMiniChart::EndDividerDrag(Window&, Point) {}
CursorShape CHKMiniChart::Cursor() const { return m_bDragging ? CursorShape::SizeNS : CursorShape::Arrow; }
