#include "lists/MetalStockView.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartSettings.h"
#include "common/FieldText.h"
#include "lists/MetalCodeFile.h"
#include "lists/QuoteListNode.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kLabelText = Rgb(255, 255, 255);

// The longest prefix of `text` within `limit` bytes that ends on a whole
// GBK character.
size_t WholeCharactersIn(std::string_view text, size_t limit) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t width = static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
        if (at + width > limit) break;
        at += width;
    }
    return at;
}

// NOTE: a label row's code keeps 7 bytes and its heading 63, each cut on a
// whole character, so both stay terminated in the row record.
template <size_t N>
void CopyCut(char (&to)[N], std::string_view text) {
    std::memcpy(to, text.data(), WholeCharactersIn(text, N - 1));
}

}  // namespace

CMetalStockView::CMetalStockView(QuoteListKind kind) : m_kind(kind) {}

void CMetalStockView::LoadCodeFile(const char* name, bool emptyLineEnds) {
    m_Codes.clear();
    const std::optional<std::string> bytes = platform::ReadWholeFile(name);
    if (bytes) m_Codes = ReadMetalCodeLines(*bytes, emptyLineEnds);
}

void CMetalStockView::LoadMetalCodes() { LoadCodeFile("MetalCode.txt", true); }

void CMetalStockView::LoadOilCodes() { LoadCodeFile("OilCode.txt", false); }

void CMetalStockView::LoadBoundRows() {
    if (m_kind == QuoteListKind::Oil)
        LoadOilCodes();
    else
        LoadMetalCodes();
    LoadCodeList();
}

void CMetalStockView::LoadCodeList() {
    m_Rows.clear();
    m_Flashes.clear();
    m_nTop = 0;
    MakeFonts();
    if (m_pNode) {
        m_LabelFont = m_pNode->m_lfFont;
        m_LabelFont.weight += 200;
        m_LabelFont.height = -14;
        m_LabelFont.face = "宋体";
    }
    // NOTE: an entry that makes no row leaves the grid's code list too, so
    // the rows and the codes stay aligned for the row commands.
    std::vector<std::string> kept;
    for (const std::string& entry : m_Codes) {
        const std::optional<MetalEntry> parsed = ParseMetalEntry(entry);
        if (!parsed) continue;
        auto row = std::make_unique<tagSTOCK_INFO>();
        if (parsed->label) {
            row->m_bRowKind = 0;
            CopyCut(row->m_szCode, parsed->code);
            CopyCut(row->m_szLabel, parsed->text);
        } else {
            row->m_pInfo = FindCodeInfo(parsed->code);
            if (!row->m_pInfo) continue;
            std::memcpy(row->m_szCode, parsed->code.data(), std::min<size_t>(parsed->code.size(), 7));
        }
        m_Rows.push_back(std::move(row));
        kept.push_back(entry);
    }
    m_Codes = std::move(kept);
    FinishRowLoad();
}

std::string CMetalStockView::EntryOfCode(const std::string& code) const { return "1," + code + ","; }

void CMetalStockView::OnDestroy() {
    if (m_pNode) {
        m_pNode->m_CodeList.clear();
        for (const auto& row : m_Rows) m_pNode->m_CodeList.emplace_back(row->m_szCode);
    }
    CMyStockView::OnDestroy();
}

GridColors CMetalStockView::PaintColors() const {
    GridColors colors = CMyStockView::PaintColors();
    if (g_nSkinType >= 2 && g_nSkinType <= 6) colors.titleCentred = false;
    return colors;
}

void CMetalStockView::PaintRowWithoutStock(PaintContext& context, const tagSTOCK_INFO& row, int k, int top,
                                           int bottom) {
    if (row.m_bRowKind != 0) {
        CMyStockView::PaintRowWithoutStock(context, row, k, top, bottom);
        return;
    }
    DeviceContext& dc = context.dc;
    // A heading spans the columns from the first, whatever the column scroll.
    int x = 0;
    for (int i = 0; i < m_nColumnCount; ++i) {
        const int w = m_nWidths[static_cast<size_t>(i)];
        if (w > 0) {
            dc.FillSolidRect({x, top, x + w, std::min(bottom, top + 2)}, context.colors.stripeA);
            if (bottom > top + 2) dc.FillSolidRect({x, top + 2, x + w, bottom}, kLabelBand);
        }
        x += w;
    }
    // NOTE: the label starts where column 0's text starts and runs on over
    // the band, which spans the row: a heading wider than the first column
    // is read whole, as the row shows no cells to pile it on.
    const int m = m_nColumnCount == 1 ? grid::kLastColumnMargin : grid::kColumnMargin;
    DrawStateSaver saved(dc);
    dc.SelectFont(m_LabelFont);
    dc.SetTextColor(kLabelText);
    dc.DrawText(std::string(FixedFieldText(row.m_szLabel, sizeof row.m_szLabel)), Rect{10 - m, top, x - m, bottom},
                DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
}

void CMetalStockView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    static constexpr uint32_t kInert[] = {VK_ESCAPE, VK_F10, VK_INSERT, VK_PRIOR, VK_NEXT, VK_LEFT,
                                          VK_UP,     VK_RIGHT, VK_DOWN, VK_HOME,  VK_END,  VK_DELETE};
    if (key == VK_RETURN) {
        if (ShortcutSet() == 3) OnScreenCommand(kTimeScreen);
        return;
    }
    if (std::find(std::begin(kInert), std::end(kInert), key) != std::end(kInert)) return;
    CMyStockView::OnKeyDown(key, repeatCount, flags);
}

bool CMetalStockView::OnUpdateCommand(CommandState& state) {
    if (state.id != kDeleteCode) return CMyStockView::OnUpdateCommand(state);
    const QuoteListServices& services = TheQuoteListServices();
    state.Enable(!(services.isDefaultTemplate && services.isDefaultTemplate()));
    return true;
}

// A metals or oil list's codes are its page's as a quote list's too.
CViewOfCode* CMetalStockView::ShownCodes() {
    return Node() && Node()->ListOfPane() != QuoteListKind::None ? &RegisteredCodes() : nullptr;
}
