/*
 * Lays out and paints a row of panes and keeps their texts and enabled states in step with the
 * command route. The pane list is the one shared state: the setters change it and ask for a
 * repaint, and ItemRect works out positions from it afresh at each call, so no stored rectangle
 * can go stale. CreateBar fixes the height from the font, while SetIndicators fills the panes.
 * UpdateCommandStates then goes through the same setters as other callers.
 */
#include "platform/ui/StatusBar.h"

#include <QWidget>
#include <algorithm>

#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/ScreenMetrics.h"

namespace platform::ui {

namespace {
// Rows left free above the panes; ItemRect starts each pane below them.
constexpr int kTopBorder = 2;
constexpr int kPaneGap = 2;
constexpr int kPaneInset = 2;  // frame and padding on each side of a pane's text
constexpr ColorRef kButtonFace = Rgb(240, 240, 240);
constexpr ColorRef kShadow = Rgb(160, 160, 160);
constexpr ColorRef kHighlight = Rgb(255, 255, 255);
}  // namespace

StatusBar::StatusBar() { SetBackgroundColor(kButtonFace); }

bool StatusBar::CreateBar(Window& frame, uint32_t style, uint32_t id) {
    // A one-pixel bitmap is enough, as the device context is needed only to measure the font.
    Bitmap probe(1, 1);
    DeviceContext dc(probe);
    dc.SelectFont(GetFont());
    // For a text 16 pixels high this gives 16 + 2 + 4 + 2 = 24.
    const int height = dc.GetTextMetrics().height + kTopBorder + 2 * kPaneInset + 2;
    if (!Create(&frame, Rect{0, 0, frame.ClientRect().Width(), height}, style | WS_CHILD, id)) return false;
    // Pins the height, so that a resize of the widget can change only its width.
    Widget()->setFixedHeight(height);
    barHeight_ = height;
    return true;
}

int StatusBar::GetTextWidth(std::string_view gbk) const {
    Bitmap probe(1, 1);
    DeviceContext dc(probe);
    dc.SelectFont(GetFont());
    return dc.GetTextExtent(gbk).width;
}

bool StatusBar::SetIndicators(const std::vector<uint32_t>& ids) {
    // Discards the old panes along with any styles, widths and texts set on them.
    panes_.assign(ids.size(), Pane{});
    for (size_t i = 0; i < ids.size(); ++i) {
        Pane& pane = panes_[i];
        pane.id = ids[i];
        if (pane.id == 0) {
            // With no string to measure, the width comes from the screen: 480 on one 1920 wide. A
            // first pane stretches, so ItemRect does not use this width for it.
            pane.width = ScreenSize().width / 4;
            if (i == 0) pane.style |= SBPS_STRETCH | SBPS_NOBORDERS;
            continue;
        }
        // Stops at the first missing string: the panes before it are filled in, this one has only
        // its id, and those after it keep their defaults.
        if (!HasResourceString(pane.id)) return false;
        pane.text = LoadResourceString(pane.id);
        pane.width = GetTextWidth(pane.text);
    }
    Invalidate();
    return true;
}

// When several panes share an id the leftmost is found; id 0 finds the first pane without a
// string.
int StatusBar::CommandToIndex(uint32_t id) const {
    for (size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == id) return static_cast<int>(i);
    return -1;
}

// An index out of range gives 0, which is also the id of a pane without a string, so callers that
// must tell them apart check PaneCount().
uint32_t StatusBar::GetPaneId(int index) const { return index >= 0 && index < PaneCount() ? panes_[index].id : 0; }
uint32_t StatusBar::GetPaneStyle(int index) const { return index >= 0 && index < PaneCount() ? panes_[index].style : 0; }
int StatusBar::GetPaneWidth(int index) const { return index >= 0 && index < PaneCount() ? panes_[index].width : 0; }

void StatusBar::SetPaneInfo(int index, uint32_t id, uint32_t style, int width) {
    if (index < 0 || index >= PaneCount()) return;
    panes_[index].id = id;
    panes_[index].style = style;
    panes_[index].width = width;
    Invalidate();
}

uint32_t StatusBar::SetPaneStyle(int index, uint32_t style) {
    if (index < 0 || index >= PaneCount()) return 0;
    uint32_t previous = std::exchange(panes_[index].style, style);
    if (previous != style) Invalidate();
    return previous;
}

int StatusBar::SetPaneWidth(int index, int width) {
    if (index < 0 || index >= PaneCount()) return 0;
    int previous = std::exchange(panes_[index].width, width);
    if (previous != width) Invalidate();
    return previous;
}

void StatusBar::EnablePane(int index, bool enable) {
    // A bad index needs no check here: the getter gives 0 and SetPaneStyle ignores it.
    const uint32_t style = GetPaneStyle(index);
    SetPaneStyle(index, enable ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
}

void StatusBar::SetPaneText(int index, std::string_view gbk) {
    // An unchanged text causes no repaint, which matters because UpdateCommandStates may set the
    // same text over and over.
    if (index < 0 || index >= PaneCount() || panes_[index].text == gbk) return;
    panes_[index].text = std::string(gbk);
    // The layout does not depend on the texts, so repainting this one pane is enough.
    InvalidateRect(ItemRect(index));
}

std::string StatusBar::GetPaneText(int index) const {
    return index >= 0 && index < PaneCount() ? panes_[index].text : std::string();
}

// Adds up the fixed panes and gaps, shares the rest among the stretching panes, then walks left to
// right to the index. In a bar 400 wide with a stretching pane and two of widths 60 and 40, the
// fixed part is 64 + 44 + 4 = 112, so the first pane gets 288 and the panes span 0-288, 290-354
// and 356-400.
Rect StatusBar::ItemRect(int index) const {
    if (index < 0 || index >= PaneCount()) return Rect{};
    const Rect client = ClientRect();
    int fixed = 0;
    int stretching = 0;
    for (const Pane& pane : panes_) {
        if (pane.style & SBPS_STRETCH)
            ++stretching;
        else
            fixed += pane.width + 2 * kPaneInset;
    }
    fixed += kPaneGap * (PaneCount() - 1);
    // Stretching panes shrink to nothing, not below, when the bar is too narrow. The division
    // drops any remainder: 101 pixels shared by two panes gives 50 each.
    const int stretchWidth = stretching ? std::max(0, (client.Width() - fixed) / stretching) : 0;
    int x = 0;
    for (int i = 0; i < PaneCount(); ++i) {
        const int width = (panes_[i].style & SBPS_STRETCH) ? stretchWidth : panes_[i].width + 2 * kPaneInset;
        if (i == index) return Rect{x, kTopBorder, x + width, client.bottom};
        x += width + kPaneGap;
    }
    return Rect{};
}

void StatusBar::DrawPaneBorder(DeviceContext& dc, const Rect& item, uint32_t style, ColorRef highlight,
                               ColorRef shadow) {
    // SBPS_POPOUT wins over SBPS_NOBORDERS when both are set.
    if (!(style & SBPS_POPOUT) && (style & SBPS_NOBORDERS)) return;
    const bool raised = style & SBPS_POPOUT;
    const ColorRef topLeft = raised ? highlight : shadow;
    const ColorRef bottomRight = raised ? shadow : highlight;
    // The top and left edges stop one pixel short, so the corners where they meet the other two
    // edges take the bottom-right colour.
    dc.FillSolidRect(Rect{item.left, item.top, item.right - 1, item.top + 1}, topLeft);
    dc.FillSolidRect(Rect{item.left, item.top, item.left + 1, item.bottom - 1}, topLeft);
    dc.FillSolidRect(Rect{item.left, item.bottom - 1, item.right, item.bottom}, bottomRight);
    dc.FillSolidRect(Rect{item.right - 1, item.top, item.right, item.bottom}, bottomRight);
}

void StatusBar::OnPaint(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kButtonFace);
    dc.SelectFont(GetFont());
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < PaneCount(); ++i) {
        const Rect item = ItemRect(i);
        DrawPaneBorder(dc, item, panes_[i].style, kHighlight, kShadow);
        dc.SetTextColor((panes_[i].style & SBPS_DISABLED) ? kShadow : Rgb(0, 0, 0));
        dc.DrawText(panes_[i].text, item.Inflate(-kPaneInset, 0), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void StatusBar::UpdateCommandStates(Window& route) {
    for (int i = 0; i < PaneCount(); ++i) {
        if (panes_[i].id == 0) continue;
        CommandState state;
        state.id = panes_[i].id;
        // Starts from the pane's present state, so a handler that sets only the text leaves the
        // pane enabled or disabled as it was.
        state.enabled = !(panes_[i].style & SBPS_DISABLED);
        // When nothing on the route took the command, the pane keeps its text and state.
        if (!route.RouteCommandUpdate(state) && !state.handled) continue;
        EnablePane(i, state.enabled);
        if (state.text) SetPaneText(i, *state.text);
    }
}

}  // namespace platform::ui
