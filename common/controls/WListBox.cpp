/*
 * Draws the rows of an owner-drawn list and picks a tip for the row under the mouse. Each line
 * goes both into m_Lines, which drawing and tips read by row number, and into the base list, so
 * both must keep the same order. StartTimer switches the text to the blink colour; the first tick
 * only flips the phase, and the second restores the normal colour, repaints and stops the timer. A
 * mouse move asks TipFor, which searches the broker lines through BrokerText.
 */
#include "common/controls/WListBox.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kGroupTipString = 62016;

std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// A seat range "1234/7" covers 1234 to 1237: the hovered text holds the
// first three characters and its fourth lies between the ends.
bool RangeCovers(const std::string& range, size_t slash, std::string_view hovered) {
    // The caller guarantees at least four characters before the slash; this check makes sure there
    // is one after it. With "1234/7" and "1236", "123" is found and '6' lies between '4' and '7'.
    if (hovered.size() < 4 || slash + 1 >= range.size()) return false;
    if (hovered.find(range.substr(0, 3)) == std::string_view::npos) return false;
    const auto low = static_cast<unsigned char>(range[slash - 1]);
    const auto high = static_cast<unsigned char>(range[slash + 1]);
    const auto fourth = static_cast<unsigned char>(hovered[3]);
    return fourth >= low && fourth <= high;
}

}  // namespace

void CWListBox::AddLine(std::string_view gbk) {
    m_Lines.emplace_back(gbk);
    AddString(gbk);
}

void CWListBox::StartTimer(uint32_t periodMs) {
    m_bBlinking = 1;
    SetTimer(kBlinkTimer, periodMs);
}

bool CWListBox::IsGroupLine(std::string_view line) { return line.find('S') == 3; }

std::string CWListBox::BrokerText(const std::vector<std::string>& brokers, std::string_view hovered) {
    for (const std::string& entry : brokers) {
        // An entry that holds the seat text literally wins before its ranges are looked at.
        if (entry.find(hovered) != std::string::npos) return entry;
        std::string copy = WithoutBlanks(entry);
        while (true) {
            const size_t slash = copy.find('/');
            if (slash == std::string::npos || slash < 4) break;
            if (RangeCovers(copy, slash, hovered)) return entry;
            // Drops the range just tried, slash and end digit included: "1234/75678/9" leaves
            // "5678/9". The min keeps substr from throwing when the slash is the last character.
            copy = WithoutBlanks(copy.substr(std::min(copy.size(), slash + 2)));
        }
    }
    return " ";
}

std::string CWListBox::TipFor(int row) const {
    if (row < 0 || row >= static_cast<int>(m_Lines.size())) return " ";
    const std::string& line = m_Lines[static_cast<size_t>(row)];
    if (line.find('S') != std::string::npos) return LoadResourceString(kGroupTipString);
    // An empty line must stop here, because searching for an empty text succeeds at once and would
    // name the first broker.
    if (line.empty() || line.find(' ') != std::string::npos || !m_Brokers) return " ";
    return BrokerText(m_Brokers(), line);
}

void CWListBox::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    // ClearLines empties m_Lines alone, so a row number may have no line behind it.
    if (item.itemID < 0 || item.itemID >= static_cast<int>(m_Lines.size())) return;
    const std::string& line = m_Lines[static_cast<size_t>(item.itemID)];
    const ColorRef previousText = dc.SetTextColor(CurrentTextColor());
    const ColorRef previousBack = dc.SetBkColor(m_clrBack);
    dc.FillSolidRect(item.rcItem, item.itemState & ODS_SELECTED ? GetSysColor(COLOR_HIGHLIGHT) : m_clrBack);
    if (item.itemState & ODS_FOCUS) dc.FrameRect(item.rcItem, Brush::Solid(Rgb(255, 0, 0)));
    // Filled after the selection and the focus frame, so a group row shows neither.
    if (IsGroupLine(line)) dc.FillSolidRect(item.rcItem, m_clrGroup);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(line, item.rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(previousMode);
    dc.SetTextColor(previousText);
    dc.SetBkColor(previousBack);
}

void CWListBox::OnTimer(uint32_t id) {
    if (m_bPhase) {
        m_bPhase = 0;
        m_bBlinking = 1;
    } else {
        m_bPhase = 1;
        m_bBlinking = 0;
        Invalidate();
        KillTimer(id);
    }
    ListBox::OnTimer(id);
}

void CWListBox::OnMouseMove(uint32_t flags, Point point) {
    m_strTip = TipFor(ItemFromPoint(point));
    // A single blank stands for "no tip" and makes the list's own text show instead.
    m_strShownTip = m_strTip == " " ? m_strListTip : m_strTip;
    SetTipText(m_strShownTip);
    ListBox::OnMouseMove(flags, point);
}

void CWListBox::SetListTip(std::string gbk) {
    m_strListTip = std::move(gbk);
    m_strShownTip = m_strListTip;
    SetTipText(m_strShownTip);
}

void CWListBox::OnRButtonDown(uint32_t, Point point) {
    Window* parent = Parent();
    if (!parent) return;
    // The form handles the click as its own.
    const Point at = parent->ScreenToClient(ClientToScreen(point));
    parent->PostMessage(WM_RBUTTONDOWN, 4, MakeLParam(at.x, at.y));
}
