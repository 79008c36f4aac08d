// The texts of the pane titles: each indicator's name with its parameters,
// and its values at the crosshair bar or at the latest bar.
#include <algorithm>
#include <cmath>

#include "chart/ChartFormats.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorTexts.h"
#include "indicators/IndicatorCatalogue.h"


int CDrawGraphView::FormatIndicator(const IndicatorTraits& row, const void* block, TextList& out, int bar, int* count,
                                    bool latest) const {
    return FormatIndicatorValues(row, block, m_pane, m_nCursorBar, out, bar, count, latest);
}

double CDrawGraphView::GetIndexScale(int id) const {
    if (const IndicatorTraits* row = TraitsOf(id)) return IndicatorValueScale(*row, m_pane);
    switch (id) {
    case 0: case 5: case 9: case 19: case 20: case 24: case 28: case 38: case 41:
        return std::pow(10.0, m_pane.decimals);
    case 21: return std::pow(10.0, -m_pane.decimals);
    default: return 1.0;
    }
}

std::string CDrawGraphView::GetIndexTitle(const PANE& pane) const {
    const CDrawViewInfo* info = ViewInfo();
    if (!info) return {};
    const CDrawViewInfo& c = *info;
    if (const IndicatorTraits* row = TraitsOf(pane.m_nIndexId)) return IndicatorTitle(*row, row->block(c));
    switch (pane.m_nIndexId) {
    case 0: {
        std::string periods;
        for (const INDEX_LINE& line : c.m_IndexMA)
            if (!line.m_arValue.empty()) periods += FormatText("%d,", line.m_nDays);
        if (!periods.empty()) periods.pop_back();
        return FormatText("MA(%s)", periods.c_str());
    }
    case 2:
        if (m_bSumAmount) return TableText(31538, "成交额");
        return FormatText("CASH(%d,%d)", c.m_IndexCASH.m_Line[0].m_nDays, c.m_IndexCASH.m_Line[1].m_nDays);
    case 3: return FormatText("RSI(%d,%d,%d)", c.m_IndexRSI.m_nDays[0], c.m_IndexRSI.m_nDays[1], c.m_IndexRSI.m_nDays[2]);
    case 4: return FormatText("KDJ(%d,%d,%d)", c.m_IndexKDJ.m_nDays, c.m_IndexKDJ.m_nM1, c.m_IndexKDJ.m_nM2);
    case 5: return FormatText("MTM(%d)", c.m_IndexMTM.m_nDays);
    case 7: return FormatText("BIAS(%d,%d)", c.m_IndexBIAS.m_nDays[0], c.m_IndexBIAS.m_nDays[1]);
    case 10: return FormatText("WMS%%R(%d,%d)", c.m_IndexWMS.m_nDays[0], c.m_IndexWMS.m_nDays[1]);
    case 11: return FormatText("DMI(%d)", c.m_IndexDMI.m_nDays);
    case 12: return FormatText("VRSI(%d,%d)", c.m_IndexVRSI.m_nDays[0], c.m_IndexVRSI.m_nDays[1]);
    case 14: return FormatText("PSY(%d,%d)", c.m_IndexPSY.m_Line[0].m_nDays, c.m_IndexPSY.m_Line[1].m_nDays);
    case 15: return FormatText("ARBR(%d)", c.m_IndexARBR.m_Line[0].m_nDays);
    case 16: return FormatText("VR(%d)", c.m_IndexVR.m_Line[0].m_nDays);
    case 17: return FormatText("OBV(%d,%d)", c.m_IndexOBV.m_Line[0].m_nDays, c.m_IndexOBV.m_Line[1].m_nDays);
    case 19: return FormatText("SAR(%d)", c.m_IndexSAR.m_nDays);
    case 24: return FormatText("DK(%d,%d)", c.m_IndexDK.m_nDays1, c.m_IndexDK.m_nDays2);
    case 36: return FormatText("KD(%d,%d,%d)", c.m_IndexKD.m_nDays, c.m_IndexKD.m_nM1, c.m_IndexKD.m_nM2);
    case 41: return "均线";
    case 9: case 20: case 21: case 25: case 27: case 28: case 29: case 30: case 31: case 32: case 33:
        return std::string(IndicatorName(pane.m_nIndexId));
    default: return {};
    }
}

int CDrawGraphView::FormatIndexValues(int id, TextList& out, int bar, int* count, bool latest) const {
    const CDrawViewInfo* info = ViewInfo();
    if (!info) return 0;
    if (const IndicatorTraits* row = TraitsOf(id)) return FormatIndicator(*row, row->block(*info), out, bar, count, latest);
    switch (id) {
    case 0: case 41: return FormatMA(out, bar, count, latest);
    case 2: return FormatCASH(out, bar, count, latest);
    case 3: return FormatRSI(out, bar, count, latest);
    case 4: return FormatKDJ(out, bar, count, latest);
    case 5: return FormatMTM(out, bar, count, latest);
    case 7: return FormatBIAS(out, bar, count, latest);
    case 10: return FormatWMS(out, bar, count, latest);
    case 11: return FormatDMI(out, bar, count, latest);
    case 12: return FormatVRSI(out, bar, count, latest);
    case 14: return FormatPSY(out, bar, count, latest);
    case 15: return FormatARBR(out, bar, count, latest);
    case 16: return FormatVR(out, bar, count, latest);
    case 17: return FormatOBV(out, bar, count, latest);
    case 19: return FormatSAR(out, bar, count, latest);
    case 21: return FormatTAPI(out, bar, count, latest);
    case 24: return FormatDK(out, bar, count, latest);
    case 25: return FormatMASS(out, bar, count, latest);
    case 27: return FormatCHO(out, bar, count, latest);
    case 28: return FormatSM(out, bar, count, latest);
    case 29: return FormatSMI(out, bar, count, latest);
    case 30: return FormatZYP(out, bar, count, latest, 1);
    case 31: return FormatZYP(out, bar, count, latest, 0);
    case 32: return FormatOSC(out, bar, count, latest);
    case 33: return FormatHOTPOINT(out, bar, count, latest);
    case 36: return FormatKD(out, bar, count, latest);
    default: return 0;
    }
}

int CDrawGraphView::FormatMACD(TextList& out, int bar, int* count, bool latest) const {
    return FormatIndexValues(INDICATOR_MACD, out, bar, count, latest);
}

int CDrawGraphView::FormatMA(TextList& out, int bar, int* count, bool latest) const {
    int written = 0;
    for (const INDEX_LINE& line : ViewInfo()->m_IndexMA) {
        if (line.m_arValue.empty()) continue;
        const TextLine text{&line.m_arValue, line.m_nMaType == 1 ? 0 : line.m_nDays - 1, ""};
        const std::optional<float> value = ValueAt(text, bar, latest);
        // A bar without a value shows the label and a blank.
        const std::string number =
            value ? FormatScaledPrice(static_cast<int64_t>(std::llround(*value)), m_pane.decimals) : " ";
        Put(out, count, FormatText("MA%d: ", line.m_nDays) + number);
        ++written;
    }
    Put(out, count, "");
    return written;
}

int CDrawGraphView::FormatCASH(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINES<2>& block = ViewInfo()->m_IndexCASH;
    return PutFormattedLines(out, bar, count, latest,
                             {{&block.m_Line[0].m_arValue, block.m_Line[0].m_nDays - 1, "CASH%d:%-5.2f  "},
                              {&block.m_Line[1].m_arValue, block.m_Line[1].m_nDays - 1, "CASH%d:%-5.2f  "}});
}

int CDrawGraphView::FormatRSI(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_RSI& block = ViewInfo()->m_IndexRSI;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arRsi[0], block.m_nDays[0], "RSI1:"}, {&block.m_arRsi[1], block.m_nDays[1], "RSI2:"},
                     {&block.m_arRsi[2], block.m_nDays[2], "RSI3:"}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatKDJ(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_KDJ& block = ViewInfo()->m_IndexKDJ;
    const int start = block.m_nDays - 1;
    return PutLines(out, bar, count, latest, {{&block.m_arK, start, "K:"}, {&block.m_arD, start, "D:"}, {&block.m_arJ, start, "J:"}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatBIAS(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_BIAS& block = ViewInfo()->m_IndexBIAS;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arBias[0], block.m_nDays[0] - 1, "BIAS1:"}, {&block.m_arBias[1], block.m_nDays[1] - 1, "BIAS2:"}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatWMS(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_WMS& block = ViewInfo()->m_IndexWMS;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arWr[0], block.m_nDays[0] - 1, "WMS1:"}, {&block.m_arWr[1], block.m_nDays[1] - 1, "WMS2:"}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatDMI(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_DMI& block = ViewInfo()->m_IndexDMI;
    const int n = block.m_nDays;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arPdi, n, "+DM:"}, {&block.m_arMdi, n, "-DM:"}, {&block.m_arAdx, 2 * n, "ADX:"},
                     {&block.m_arAdxr, 3 * n, "ADXR:"}},
                    DecimalFormat(m_pane.decimals, "   "), 1.0);
}

int CDrawGraphView::FormatVRSI(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_VRSI& block = ViewInfo()->m_IndexVRSI;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arVrsi[0], block.m_nDays[0], "VRSI1:"}, {&block.m_arVrsi[1], block.m_nDays[1], "VRSI2:"}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatKD(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_KD& block = ViewInfo()->m_IndexKD;
    const int start = block.m_nDays - 1;
    return PutLines(out, bar, count, latest, {{&block.m_arK, start, "K:"}, {&block.m_arD, start, "D:"}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatMTM(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_MTM& block = ViewInfo()->m_IndexMTM;
    const int n = block.m_nDays;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arMtm, n, FormatText("MTM%d:", n)},
                     {&block.m_MaLine.m_arValue, n + block.m_MaLine.m_nDays - 1, FormatText("MTM-MA%d:", n)}},
                    DecimalFormat(m_pane.decimals), GetIndexScale(5));
}

int CDrawGraphView::FormatPSY(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINES<2>& block = ViewInfo()->m_IndexPSY;
    return PutFormattedLines(out, bar, count, latest,
                             {{&block.m_Line[0].m_arValue, block.m_Line[0].m_nDays - 1, "PSY%d:%-5.2f"},
                              {&block.m_Line[1].m_arValue, block.m_Line[1].m_nDays - 1, "PSY%d:%-5.2f"}});
}

int CDrawGraphView::FormatARBR(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINES<2>& block = ViewInfo()->m_IndexARBR;
    return PutFormattedLines(out, bar, count, latest,
                             {{&block.m_Line[0].m_arValue, block.m_Line[0].m_nDays - 1, "AR:%-5.2f"},
                              {&block.m_Line[1].m_arValue, block.m_Line[1].m_nDays, "BR:%-5.2f"}});
}

int CDrawGraphView::FormatVR(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINES<2>& block = ViewInfo()->m_IndexVR;
    return PutFormattedLines(out, bar, count, latest, {{&block.m_Line[0].m_arValue, block.m_Line[0].m_nDays - 1, "VR:%-5.2f"}});
}

int CDrawGraphView::FormatOBV(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINES<2>& block = ViewInfo()->m_IndexOBV;
    return PutFormattedLines(out, bar, count, latest,
                             {{&block.m_Line[0].m_arValue, block.m_Line[0].m_nDays, "OBV%d:%-5.2f"},
                              {&block.m_Line[1].m_arValue, block.m_Line[1].m_nDays, "OBV%d:%-5.2f"}});
}

int CDrawGraphView::FormatSAR(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINE& block = ViewInfo()->m_IndexSAR;
    TextLine line{&block.m_arValue, block.m_nDays, "SAR:", 2};
    return PutLines(out, bar, count, latest, {line}, DecimalFormat(m_pane.decimals), GetIndexScale(19));
}

// Only at the given bar: the latest flag is not acted on.
int CDrawGraphView::FormatTAPI(TextList& out, int bar, int* count, bool) const {
    const INDEX_LINE& block = ViewInfo()->m_IndexTAPI;
    return PutLines(out, bar, count, false, {{&block.m_arValue, 0, "TAPI:"}}, DecimalFormat(m_pane.decimals), GetIndexScale(21));
}

int CDrawGraphView::FormatDK(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_DK& block = ViewInfo()->m_IndexDK;
    std::vector<TextLine> lines;
    const std::pair<const IndicatorValues*, int> arrays[3] = {{&block.m_arDk, 0}, {&block.m_arMa1, block.m_nDays1}, {&block.m_arMa2, block.m_nDays2}};
    const char* labels[3] = {"DK:", "DK1:", "DK2:"};
    for (int k = 0; k < 3; ++k)
        if (m_nCursorBar >= arrays[k].second && m_nCursorBar >= 0) lines.push_back({arrays[k].first, arrays[k].second, labels[k]});
    return PutLines(out, bar, count, latest, lines, DecimalFormat(m_pane.decimals), GetIndexScale(24));
}

int CDrawGraphView::FormatMASS(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_MASS& block = ViewInfo()->m_IndexMASS;
    return PutLines(out, bar, count, latest, {{&block.m_arValue, block.m_nDays + 17, FormatText("%dMASS:", block.m_nDays), 2}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatCHO(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_CHO& block = ViewInfo()->m_IndexCHO;
    return PutLines(out, bar, count, latest,
                    {{&block.m_arValue, std::max(block.m_nDays1, block.m_nDays2) - 1,
                      FormatText("%d-%dCHO:", block.m_nDays1, block.m_nDays2)}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatSM(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINE& block = ViewInfo()->m_IndexSM;
    return PutLines(out, bar, count, latest, {{&block.m_arValue, block.m_nDays - 1, FormatText("%dSM:", block.m_nDays)}},
                    DecimalFormat(m_pane.decimals), GetIndexScale(28));
}

int CDrawGraphView::FormatSMI(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINE& block = ViewInfo()->m_IndexSMI;
    return PutLines(out, bar, count, latest, {{&block.m_arValue, 3 * block.m_nDays - 1, FormatText("%dSMI:", block.m_nDays)}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatZYP(TextList& out, int bar, int* count, bool, int price) const {
    const INDEX_LINE& block = price ? ViewInfo()->m_IndexZYPPrice : ViewInfo()->m_IndexZYPVolume;
    const std::string label = price ? TableText(61671, "ZY_P:") : TableText(61672, "ZY_V:");
    return PutLines(out, bar, count, false, {{&block.m_arValue, 0, label}}, DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatOSC(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINE& block = ViewInfo()->m_IndexOSC;
    // The array holds one element per bar, its last N - 1 zero.
    return PutLines(out, bar, count, latest,
                    {{&block.m_arValue, block.m_nDays - 1, FormatText("%dOSC:", block.m_nDays), block.m_nDays}},
                    DecimalFormat(m_pane.decimals), 1.0);
}

int CDrawGraphView::FormatHOTPOINT(TextList& out, int bar, int* count, bool latest) const {
    const INDEX_LINE& block = ViewInfo()->m_IndexHOTPOINT;
    return PutLines(out, bar, count, latest, {{&block.m_arValue, 0, "HOTPOINT:"}}, DecimalFormat(m_pane.decimals), 1.0);
}

