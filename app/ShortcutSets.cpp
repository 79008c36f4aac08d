#include "app/ShortcutSets.h"

#include <optional>
#include <type_traits>

#include "app/MainFrame.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/TikListView.h"
#include "pages/XGView.h"

using namespace platform::ui;

// FIXME: the sets' actions on the news list, the economic calendar, the
// full-page news and the support/resistance table wait for those views; a
// key bound to them does nothing yet.

namespace {

// Runs `operation` when `view` is a `View`; true when it was one. The sets
// act on the quote lists only, not on the metals grid built on them.
template <typename View, typename Operation>
bool On(Window& view, Operation operation) {
    auto* typed = dynamic_cast<View*>(&view);
    if constexpr (std::is_same_v<View, CMyStockView>)
        if (dynamic_cast<CMetalStockView*>(&view)) return false;
    if (!typed) return false;
    operation(*typed);
    return true;
}

// The tick list's move for a page key: 0 when the list did not move, 1
// when it did; nullopt for another view.
std::optional<int> TickListMove(Window& view, int (CTikListView::*move)()) {
    auto* ticks = dynamic_cast<CTikListView*>(&view);
    if (!ticks) return std::nullopt;
    return (ticks->*move)() != 0 ? 1 : 0;
}

}  // namespace

int CShortcutRoot::OnKeyPageUp(Window& view) const {
    if (const std::optional<int> moved = TickListMove(view, &CTikListView::ScrollPageDown)) return *moved;
    if (!On<CXGView>(view, [](CXGView& board) { board.PrevCode(); }))
        On<CMyStockView>(view, [](CMyStockView& list) { list.PageUp(); });
    return 1;
}

int CShortcutRoot::OnKeyPageDown(Window& view) const {
    if (const std::optional<int> moved = TickListMove(view, &CTikListView::ScrollPageUp)) return *moved;
    if (!On<CXGView>(view, [](CXGView& board) { board.NextCode(); }))
        On<CMyStockView>(view, [](CMyStockView& list) { list.PageDown(); });
    return 1;
}

int CShortcutRoot::OnKeyLeft(Window& view) const {
    if (const std::optional<int> moved = TickListMove(view, &CTikListView::ScrollColumnDown)) return *moved;
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollColumnsLeft(); });
    return 1;
}

int CShortcutRoot::OnKeyRight(Window& view) const {
    if (const std::optional<int> moved = TickListMove(view, &CTikListView::ScrollColumnUp)) return *moved;
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollColumnsRight(); });
    return 1;
}

int CShortcutRoot::OnKeyHome(Window& view) const {
    if (const std::optional<int> moved = TickListMove(view, &CTikListView::ScrollEnd)) return *moved;
    On<CMyStockView>(view, [](CMyStockView& list) { list.ScrollToTop(); });
    return 1;
}

int CShortcutRoot::OnKeyEnd(Window& view) const {
    if (const std::optional<int> moved = TickListMove(view, &CTikListView::ScrollHome)) return *moved;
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
    frame.PageBook().OpenNewPage();
}

void CShortcutRoot::OnFileOpen(CMainFrame& frame) const {
    frame.PageBook().OnFileOpen();
}

int CShortcut21::OnKeyF2(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ToggleTitleRow(); });
    return 1;
}

int CShortcut21::OnKeyEscape(Window& view) const {
    // NOTE: the board goes back to its quote list, as its container's keys
    // say, rather than asking for its data again.
    if (!On<CBlankView>(view, [](CBlankView& blank) { blank.ToggleMenuBar(); }) &&
        !On<CMyStockView>(view, [](CMyStockView& list) { list.RefreshCodeList(); }))
        On<CXGView>(view, [](CXGView& board) { board.ReturnToQuoteList(); });
    return 1;
}

int CShortcut21::OnKeyF10(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.ToggleMaximize(); });
    return 1;
}

int CShortcut31::OnKeyInsert(Window& view) const {
    On<CMyStockView>(view, [](CMyStockView& list) { list.EditCodeList(); });
    return 1;
}

namespace {

using Action21 = int (CShortcut21::*)(Window&) const;
using Action31 = int (CShortcut31::*)(Window&) const;

// Each action as the two sets have it; null where a set has none.
struct ActionRow {
    ShortcutAction action;
    Action21 set21;
    Action31 set31;
};
constexpr ActionRow kActions[] = {
    {ShortcutAction::PageUp, &CShortcutRoot::OnKeyPageUp, &CShortcutRoot::OnKeyPageUp},
    {ShortcutAction::PageDown, &CShortcutRoot::OnKeyPageDown, &CShortcutRoot::OnKeyPageDown},
    {ShortcutAction::Home, &CShortcutRoot::OnKeyHome, &CShortcutRoot::OnKeyHome},
    {ShortcutAction::End, &CShortcutRoot::OnKeyEnd, &CShortcutRoot::OnKeyEnd},
    {ShortcutAction::Left, &CShortcutRoot::OnKeyLeft, &CShortcutRoot::OnKeyLeft},
    {ShortcutAction::Right, &CShortcutRoot::OnKeyRight, &CShortcutRoot::OnKeyRight},
    {ShortcutAction::Up, &CShortcutRoot::OnKeyUp, &CShortcutRoot::OnKeyUp},
    {ShortcutAction::Down, &CShortcutRoot::OnKeyDown, &CShortcutRoot::OnKeyDown},
    {ShortcutAction::Delete, &CShortcutRoot::OnKeyDelete, &CShortcutRoot::OnKeyDelete},
    {ShortcutAction::Insert, nullptr, &CShortcut31::OnKeyInsert},
    {ShortcutAction::Escape, &CShortcut21::OnKeyEscape, nullptr},
    {ShortcutAction::F10, &CShortcut21::OnKeyF10, nullptr},
};

}  // namespace

int RunShortcutAction(const CShortcut21& set21, const CShortcut31& set31, int set, ShortcutAction action,
                      Window& view) {
    for (const ActionRow& row : kActions) {
        if (row.action != action) continue;
        if (set == 2 && row.set21) return (set21.*row.set21)(view);
        if (set == 3 && row.set31) return (set31.*row.set31)(view);
        return 1;
    }
    return 1;
}
