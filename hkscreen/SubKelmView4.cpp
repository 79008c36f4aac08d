/*
 * Turns the text list of each side of a broker queue into up to forty entries and paints the two
 * sides as one eight-column grid. SetBrokerList parses and stores a side, then asks for a repaint;
 * OnPaint works from the stored vectors alone. The mouse goes the other way: OnMouseMove has
 * EntryAt map the pointer back to a slot, and ShowTip shows that broker. DrawSide and EntryAt must
 * keep the same slot order, or the tip would name another broker than the cell under the pointer.
 */
#include "hkscreen/SubKelmView4.h"

#include <cctype>
#include <cstring>

#include "chart/ViewServices.h"
#include "feed/ConverterServices.h"
#include "common/TextTrim.h"
#include "hkscreen/KelmLook.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/Stock.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

constexpr int kNameField = 2;
constexpr int kSideEntries = kMaxQueueEntries;
constexpr int kEntriesPerColumn = 10;
// NOTE: a carriage return ends a line as well, so a list written with CR LF
// keeps its ids.
constexpr const char* kSeparators = ",\n\r";
constexpr Size kTipSize{90, 34};

// Palette indexes for one side, plus the grid column its slot 0 starts in. Side A starts at column
// 4, so its forty slots fill columns 4 to 7.
struct SideLook {
    int empty;
    int brokerBack;
    int brokerText;
    int markerBack;
    int markerText;
    int firstColumn;
};
constexpr SideLook kSideB{kelm_palette::kSideBEmpty,      kelm_palette::kSideBBrokerBack, kelm_palette::kSideBBrokerText,
                          kelm_palette::kSideBMarkerBack, kelm_palette::kSideBMarkerText, 0};
constexpr SideLook kSideA{kelm_palette::kSideAEmpty,      kelm_palette::kSideABrokerBack, kelm_palette::kSideABrokerText,
                          kelm_palette::kSideAMarkerBack, kelm_palette::kSideAMarkerText, 4};

// At most four bytes, never half a double-byte character.
std::string ShortName(const std::string& text) {
    // A byte from 0x81 up is taken as the first half of a two-byte character. One ASCII letter
    // followed by two such characters is cut to 3 bytes, since the second would end at 5.
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + (static_cast<unsigned char>(text[end]) >= 0x81 ? 2 : 1);
        if (next > 4 || next > text.size()) break;
        end = next;
    }
    return text.substr(0, end);
}

bool IsFourDigits(const char* id) {
    // The limit of 5 tells a four-character id from a longer one without reading further; a
    // BrokerEntry's id array is exactly 5 bytes.
    if (strnlen(id, 5) != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

bool HasSign(const std::string& text) { return text.find_first_of("+-") != std::string::npos; }

}  // namespace

bool IsSpreadMarker(char side, const std::string& text) {
    return text.find(side == 'B' ? '-' : '+') != std::string::npos;
}

// The count only rejects an oversized announcement and decides on padding; the entries themselves
// come from the tokens found in the text.
std::optional<std::vector<BrokerEntry>> ParseBrokerList(char side, int count, const char* list) {
    if (count > kSideEntries || !list || !*list || (side != 'B' && side != 'A')) return std::nullopt;
    std::vector<BrokerEntry> entries;
    const std::string text = list;
    int position = 0;
    for (size_t start = text.find_first_not_of(kSeparators); start != std::string::npos;
         start = text.find_first_not_of(kSeparators, start), ++position) {
        // The last token may have no separator after it; min then turns npos into the end of the
        // text.
        const size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
        const std::string token = text.substr(start, end - start);
        // Moved on before any continue below, so a skipped token cannot be scanned again and the
        // loop always ends.
        start = end;
        // NOTE: a side keeps its 40 slots; tokens past them would be drawn over the other side.
        if (entries.size() >= static_cast<size_t>(kSideEntries)) continue;
        BrokerEntry entry;
        entry.position = position;
        if (!HasSign(token)) {
            // Copying at most 4 bytes leaves the zeroed fifth as terminator. "1234ABC" gives id
            // "1234" and text "ABC"; a token of 4 bytes or fewer has no name.
            std::memcpy(entry.brokerId, token.data(), std::min<size_t>(token.size(), 4));
            entry.text = token.size() > 4 ? token.substr(4) : std::string();
        } else if (IsSpreadMarker(side, token)) {
            entry.text = token;
        } else {
            // A token bearing only the other side's sign is dropped, yet its position is counted.
            // For side B, "1234AB,+1,5678CD" gives slots 0 and 1 with positions 0 and 2.
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // Padding to forty lets EntryAt accept a short queue, as it refuses a side of another size.
    if (count < kSideEntries)
        while (entries.size() < static_cast<size_t>(kSideEntries)) {
            BrokerEntry filler;
            filler.position = static_cast<int>(entries.size());
            entries.push_back(filler);
        }
    return entries;
}

std::string BrokerTipText(const BrokerEntry& entry) {
    if (HasSign(entry.text) || !IsFourDigits(entry.brokerId)) return {};
    return std::string(entry.brokerId) + "\r\n" + entry.text;
}

// Uses the node and its view info unchecked, so callers test both first. False means the code has
// no known stock record.
bool CSubKelmView4::Bind(CTree* node) {
    m_pNode = node;
    m_strCode = node->DrawViewInfo()->m_strCode.substr(0, 6);
    const int index = ConverGetCodeIndex(m_strCode.c_str());
    const tagALL_CODE_INFO* info = index < 0 ? nullptr : GetCodeInfoAt(index);
    if (!info || !info->m_pStock) return false;
    m_strName = info->m_pStock->GetFieldText(kNameField).value_or(std::string());
    return true;
}

// Leaves both queues as they are, unlike ChangeNode, which empties them once the new node's
// instrument is found.
void CSubKelmView4::SetTreeNode(CTree* node) {
    if (!node || !node->DrawViewInfo()) return;
    m_fWidth = 0;
    m_fHeight = 0;
    Bind(node);
}

void CSubKelmView4::ChangeNode(CTree* node) {
    if (!node || !node->DrawViewInfo()) return;
    if (!Bind(node)) return;
    m_SideB.clear();
    m_SideA.clear();
}

// A rejected list leaves the side's present queue in place and asks for no repaint.
void CSubKelmView4::SetBrokerList(const char*, char side, int count, const char* list) {
    std::optional<std::vector<BrokerEntry>> entries = ParseBrokerList(side, count, list);
    if (!entries) return;
    (side == 'B' ? m_SideB : m_SideA) = std::move(*entries);
    Invalidate();
}

// Writes into the look shared by the page, not a font of this pane: 295 pixels still gives 13, 296
// gives 14.
void CSubKelmView4::AdjustFonts(int width) {
    if (width <= 0) return;
    KelmLookOf(*this).m_KelmFont[kelm_font::kBrokerGrid].height = width <= 295 ? 13 : 14;
}

int CSubKelmView4::OnCreate() {
    const int result = CKelmPane::OnCreate();
    if (result == -1) return result;
    const Rect client = ClientRect();
    // No tip is made for a pane created without an area, which is why ShowTip and TipText check
    // that it exists.
    if (client.Width() != 0 || client.Height() != 0) {
        m_wndTip.Create(this, Rect::FromSize(0, 0, kTipSize.width, kTipSize.height), WS_POPUP);
        AdjustFonts(client.Width());
    }
    return result;
}

void CSubKelmView4::OnSize(uint32_t type, int width, int height) {
    CKelmPane::OnSize(type, width, height);
    AdjustFonts(width);
}

std::string CSubKelmView4::TipText() const {
    return m_wndTip.Exists() && m_wndTip.IsVisible() ? m_wndTip.Text() : std::string();
}

// The inverse of DrawSide's layout. In a 400 by 220 client a cell is 50 by 20, so (270, 65) is on
// the right, column 5 - 4 = 1, index 3 - 1 + 10 = 12. The pointer returned is into the side's
// vector and holds only until that side is replaced.
const BrokerEntry* CSubKelmView4::EntryAt(Point point) const {
    const Rect client = ClientRect();
    if (point.x <= 0 || point.y <= 0 || client.Width() <= 0 || client.Height() <= 0) return nullptr;
    const double cell = client.Width() / static_cast<double>(kColumns);
    const double row = client.Height() / static_cast<double>(kRows);
    if (point.y < row) return nullptr;
    const bool left = point.x < client.Width() / 2;
    const std::vector<BrokerEntry>& side = left ? m_SideB : m_SideA;
    if (side.size() != static_cast<size_t>(kSideEntries)) return nullptr;
    const int column = static_cast<int>(point.x / cell) - (left ? 0 : 4);
    const int index = static_cast<int>(point.y / row) - 1 + kEntriesPerColumn * column;
    // With an odd width the middle pixel can fall in the right half but still in column 3; the
    // column is then -1 and the negative index is refused here.
    if (index < 0 || index >= kSideEntries) return nullptr;
    return &side[static_cast<size_t>(index)];
}

void CSubKelmView4::ShowTip(const std::string& text, Point point) {
    if (!m_wndTip.Exists()) return;
    if (text.empty()) {
        m_wndTip.Show(ShowCommand::Hide);
        return;
    }
    m_wndTip.SetFont(KelmLookOf(*this).m_KelmFont[kelm_font::kBrokerGrid]);
    m_wndTip.SetText(text);
    // The tip is a popup placed in screen coordinates, offset so that it does not open under the
    // pointer.
    const Point at = ClientToScreen({point.x + 12, point.y + 16});
    m_wndTip.Move(Rect::FromSize(at.x, at.y, kTipSize.width, kTipSize.height));
    m_wndTip.Show(ShowCommand::Show);
    m_wndTip.Invalidate();
}

void CSubKelmView4::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
    const BrokerEntry* entry = EntryAt(point);
    ShowTip(entry ? BrokerTipText(*entry) : std::string(), point);
    // The tip goes with the pointer when it leaves the pane.
    if (!TipText().empty()) TrackMouseLeave();
}

void CSubKelmView4::OnMouseLeave() {
    CKelmPane::OnMouseLeave();
    ShowTip({}, {});
}

void CSubKelmView4::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    const int height = client.Height();
    if (width <= 0 || height <= 0) return;
    dc.SetBkMode(TRANSPARENT);
    AdjustFonts(width);
    m_fWidth = static_cast<float>(width);
    m_fHeight = static_cast<float>(height);
    const double cell = width / static_cast<double>(kColumns);
    const double row = height / static_cast<double>(kRows);
    // Besides the verticals, this selects the grid pen that the middle and header lines below are
    // drawn with.
    DrawColumnLines(dc, height, cell, row);
    dc.MoveTo(width / 2, 0);
    dc.LineTo(width / 2, height);
    dc.MoveTo(0, static_cast<int>(row));
    dc.LineTo(width, static_cast<int>(row));
    DrawHeader(dc, width, row);
    // DrawHeader leaves its own font selected. The grid font has to be in place before DrawSide,
    // which measures the text height with it.
    dc.SelectFont(KelmLookOf(*this).m_KelmFont[kelm_font::kBrokerGrid]);
    DrawSide(dc, 'B', cell, row);
    DrawSide(dc, 'A', cell, row);
    // Drawn again because the cell fills of DrawSide cover the first set of lines.
    DrawColumnLines(dc, height, cell, row);
}

void CSubKelmView4::DrawColumnLines(DeviceContext& dc, int height, double cell, double row) const {
    dc.SelectPen(Pen{PS_SOLID, 1, KelmColour(kelm_palette::kGrid)});
    for (int k = 1; k <= kColumns; ++k) {
        dc.MoveTo(static_cast<int>(k * cell), static_cast<int>(row));
        dc.LineTo(static_cast<int>(k * cell), height);
    }
}

void CSubKelmView4::DrawHeader(DeviceContext& dc, int width, double row) const {
    // NOTE: the left half heads the buyers' queue (side 'B') drawn under it,
    // and the right half the sellers'.
    struct Half {
        int left;
        int right;
        int back;
        int text;
        const char* title;
    };
    const Half halves[] = {{0, width / 2, kelm_palette::kSideBEmpty, kelm_palette::kLeftHeaderText, "买入经纪"},
                           {width / 2, width, kelm_palette::kSideAEmpty, kelm_palette::kRightHeaderText, "卖出经纪"}};
    dc.SelectFont(KelmLookOf(*this).m_KelmFont[kelm_font::kBrokerHeader]);
    for (const Half& half : halves) {
        dc.FillSolidRect({half.left, 0, half.right, static_cast<int>(row)}, KelmColour(half.back));
        dc.SetTextColor(KelmColour(half.text));
        dc.DrawText(half.title, Rect{half.left, 0, half.right, static_cast<int>(row) - 1},
                    DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    }
}

void CSubKelmView4::DrawSide(DeviceContext& dc, char side, double cell, double row) const {
    const SideLook& look = side == 'B' ? kSideB : kSideA;
    const std::vector<BrokerEntry>& entries = side == 'B' ? m_SideB : m_SideA;
    const int textHeight = dc.GetTextExtent("1").height;
    // A side with no entries still paints all forty slots, in its empty colour. Fillers are real
    // entries, so they are painted as broker cells without text.
    const size_t shown = entries.empty() ? kSideEntries : std::min<size_t>(entries.size(), kSideEntries);
    for (size_t j = 0; j < shown; ++j) {
        const int column = static_cast<int>(j) / kEntriesPerColumn + look.firstColumn;
        const int line = static_cast<int>(j) % kEntriesPerColumn + 1;
        // Neighbouring cells truncate the same products, so no gap opens between them when the
        // cell size is fractional: at 37.5 wide, column 2 ends and column 3 starts at 112.
        const Rect box{static_cast<int>(column * cell), static_cast<int>(line * row), static_cast<int>((column + 1) * cell),
                       static_cast<int>((line + 1) * row) + 1};
        if (entries.empty()) {
            dc.FillSolidRect(box, KelmColour(look.empty));
            continue;
        }
        const BrokerEntry& entry = entries[j];
        const bool marker = IsSpreadMarker(side, entry.text);
        dc.FillSolidRect(box, KelmColour(marker ? look.markerBack : look.brokerBack));
        dc.SetTextColor(KelmColour(marker ? look.markerText : look.brokerText));
        const std::string trimmed(Trim(entry.text));
        const std::string text = marker ? trimmed : ShortName(trimmed);
        // Centres the line by moving the top down: a 21-pixel box with 13-pixel text starts it 4
        // pixels lower.
        const Rect textBox{box.left, box.top + (box.Height() - textHeight) / 2, box.right, box.bottom};
        dc.DrawText(text, textBox, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
}
