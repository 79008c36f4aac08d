#include "app/ShortcutSets.h"

#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "lists/MyStockView.h"
#include "pages/XGView.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

// FIXME: the sets' actions on the news list, the economic calendar, the
// full-page news, the support/resistance table, the tick list and the metals
// list, and the chart's cursor, zoom, grid, crosshair, title-mode and
// code-stepping operations, wait for those views and operations; a key bound
// to them does nothing yet.

namespace {

// Runs `operation` when `view` is a `View`; true when it was one.
template <typename View, typename Operation>
bool On(Window& view, Operation operation) {
    auto* typed = dynamic_cast<View*>(&view);
    if (!typed) return false;
    operation(*typed);
    return true;
}

}  // namespace

int CShortcutRoot::OnKeyPageUp(Window& view) const {
    if (!On<CXGView>(view, [](CXGView& board) { board.PrevCode(); }))
        On<CMyStockView>(view, [](CMyStockView& list) { list.PageUp(); });
    return 1;
}

int CShortcutRoot::OnKeyPageDown(Window& view) const {
    if (!On<CXGView>(view, [](CXGView& board) { board.NextCode(); }))
        On<CMyStockView>(view, [](CMyStockView& list) { list.PageDown(); });
    return 1;
}

int CShortcutRoot::OnKeyLeft(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollColumnsLeft(); });
    return 1;
}

int CShortcutRoot::OnKeyRight(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollColumnsRight(); });
    return 1;
}

int CShortcutRoot::OnKeyHome(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollToTop(); });
    return 1;
}

int CShortcutRoot::OnKeyEnd(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollToBottom(); });
    return 1;
}

int CShortcutRoot::OnKeyUp(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.LineUp(); });
    return 1;
}

int CShortcutRoot::OnKeyDown(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.LineDown(); });
    return 1;
}

int CShortcutRoot::OnKeyDelete(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.DeleteSelectedCode(); });
    return 1;
}

int CShortcutRoot::OnShowHScrollBar(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ToggleHScrollBar(); });
    return 1;
}

int CShortcutRoot::OnShowVScrollBar(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ToggleVScrollBar(); });
    return 1;
}

void CShortcutRoot::OnFileNew(CMainFrame& frame) const {
    frame.OpenNewPage();
}

void CShortcutRoot::OnFileOpen(CMainFrame& frame) const {
    frame.OnFileOpen();
}

int CShortcut21::OnKeyF2(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ToggleTitleRow(); });
    return 1;
}

int CShortcut21::OnKeyInsert(Window& view) const {
    On<CDrawGraphView>(view, [](CDrawGraphView& chart) { chart.InsertPane(); });
    return 1;
}

int CShortcut21::OnKeyEscape(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.RefreshCodeList(); });
    return 1;
}

int CShortcut31::OnKeyF8(Window& view) const {
    On<CDrawGraphView>(view, [](CDrawGraphView& chart) { chart.NextCycle(); });
    return 1;
}

int CShortcut31::OnKeyInsert(Window& view) const {
    On<CDrawGraphView>(view, [](CDrawGraphView& chart) { chart.InsertPane(); });
    return 1;
}

const ShortcutBinding* ChartShortcutBinding(uint32_t key) {
    using S21 = CShortcut21;
    using S31 = CShortcut31;
    static const ShortcutBinding kChart[] = {
        {VK_PRIOR, &S21::OnKeyPageUp, KeyUse::PassOn, &S31::OnKeyPageUp, KeyUse::PassOn},
        {VK_NEXT, &S21::OnKeyPageDown, KeyUse::PassOn, &S31::OnKeyPageDown, KeyUse::PassOn},
        {VK_HOME, &S21::OnKeyHome, KeyUse::PassOn, &S31::OnKeyHome, KeyUse::PassOn},
        {VK_END, &S21::OnKeyEnd, KeyUse::PassOn, &S31::OnKeyEnd, KeyUse::PassOn},
        {VK_LEFT, &S21::OnKeyLeft, KeyUse::ConsumedWhenZero, &S31::OnKeyLeft, KeyUse::ConsumedWhenZero},
        {VK_RIGHT, &S21::OnKeyRight, KeyUse::ConsumedWhenZero, &S31::OnKeyRight, KeyUse::ConsumedWhenZero},
        {VK_UP, &S21::OnKeyUp, KeyUse::PassOn, &S31::OnKeyUp, KeyUse::PassOn},
        {VK_ADD, &S21::OnKeyUp, KeyUse::PassOn, &S31::OnKeyUp, KeyUse::PassOn},
        {VK_DOWN, &S21::OnKeyDown, KeyUse::PassOn, &S31::OnKeyDown, KeyUse::PassOn},
        {VK_SUBTRACT, &S21::OnKeyDown, KeyUse::PassOn, &S31::OnKeyDown, KeyUse::PassOn},
        {VK_INSERT, &S21::OnKeyInsert, KeyUse::PassOn, &S31::OnKeyInsert, KeyUse::PassOn},
        {VK_DELETE, &S21::OnKeyDelete, KeyUse::ConsumedWhenZero, &S31::OnKeyDelete, KeyUse::ConsumedWhenZero},
        {VK_F4, nullptr, KeyUse::Consumed, nullptr, KeyUse::Consumed},
        {VK_F6, nullptr, KeyUse::Consumed, nullptr, KeyUse::Consumed},
        {VK_F8, nullptr, KeyUse::PassOn, &S31::OnKeyF8, KeyUse::PassOn},
    };
    for (const ShortcutBinding& binding : kChart)
        if (binding.key == key) return &binding;
    return nullptr;
}

ShortcutOutcome RunShortcutBinding(const ShortcutBinding* binding, int version, const CShortcut21& set21,
                                   const CShortcut31& set31, Window& view) {
    if (!binding || (version != 2 && version != 3)) return ShortcutOutcome::NotBound;
    const KeyUse use = version == 2 ? binding->use21 : binding->use31;
    int result = 1;
    if (version == 2 && binding->set21) result = (set21.*binding->set21)(view);
    if (version == 3 && binding->set31) result = (set31.*binding->set31)(view);
    const bool consumed = use == KeyUse::Consumed || (use == KeyUse::ConsumedWhenZero && result == 0);
    return consumed ? ShortcutOutcome::Consumed : ShortcutOutcome::PassedOn;
}
