/*
 * Holds the page tabs, draws them and turns mouse input into requests to the owning window. A left
 * click selects a tab and then runs OnSelchangeTab, which calls the installed handler or, without
 * one, asks the notify window to show a page or create a new one. A right click on the selected
 * tab offers rename and delete unless the tab is fixed. Tab positions are measured from the texts
 * on demand, so drawing and hit testing share GetItemRect.
 */
#include "pages/WindowTabCtrl.h"

#include <algorithm>

#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Menu.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"

using namespace platform::ui;

namespace {
constexpr int kTabPadding = 24;
constexpr int kMinimumTabWidth = 48;

Font TabFont() {
    Font font;
    font.face = "Tahoma";
    font.height = 12;
    return font;
}
}  // namespace

// The list is put in upper case once here because IsFixedTab compares it with an upper-case name.
CWindowTabCtrl::CWindowTabCtrl()
    : m_strDefault(platform::GbkToUpper(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Default", "", 5120))) {}

int CWindowTabCtrl::InsertItem(int index, std::string text, intptr_t param) {
    index = std::clamp(index, 0, GetItemCount());
    m_Items.insert(m_Items.begin() + index, Item{std::move(text), param});
    // Keeps the same tab selected when one is put at or before it: with tab 2 selected, inserting
    // at 1 makes it 3. With no selection, -1 stays below the clamped index and is left alone.
    if (m_nSelected >= index) ++m_nSelected;
    Invalidate();
    return index;
}

bool CWindowTabCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    m_Items.erase(m_Items.begin() + index);
    // Deleting the selected tab leaves none selected, and no neighbour takes its place. Deleting
    // an earlier one moves the index down with its tab.
    if (m_nSelected == index)
        m_nSelected = -1;
    else if (m_nSelected > index)
        --m_nSelected;
    Invalidate();
    return true;
}

void CWindowTabCtrl::DeleteAllItems() {
    m_Items.clear();
    m_nSelected = -1;
    Invalidate();
}

std::string CWindowTabCtrl::GetItemText(int index) const {
    return index >= 0 && index < GetItemCount() ? m_Items[static_cast<size_t>(index)].text : std::string();
}

void CWindowTabCtrl::SetItemText(int index, std::string text) {
    if (index < 0 || index >= GetItemCount()) return;
    m_Items[static_cast<size_t>(index)].text = std::move(text);
    Invalidate(false);
}

intptr_t CWindowTabCtrl::GetItemParam(int index) const {
    return index >= 0 && index < GetItemCount() ? m_Items[static_cast<size_t>(index)].param : 0;
}

// Returns the former selection, so -1 means either a bad index or that nothing was selected. It
// does not report the change; OnLButtonDown calls OnSelchangeTab for that.
int CWindowTabCtrl::SetCurSel(int index) {
    const int previous = m_nSelected;
    if (index < 0 || index >= GetItemCount()) return -1;
    m_nSelected = index;
    Invalidate();
    return previous;
}

Rect CWindowTabCtrl::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) return {};
    // A one-pixel bitmap is enough to measure text, which lets this work outside painting. The
    // font must be the one OnPaint draws with, or the texts would not fit their tabs.
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(TabFont());
    int left = 0;
    const int height = ClientRect().Height();
    for (int i = 0; i <= index; ++i) {
        // A text 20 wide gives 44 and is raised to the minimum of 48; one 60 wide gives 84.
        const int width = std::max(kMinimumTabWidth, dc.GetTextExtent(m_Items[static_cast<size_t>(i)].text).width + kTabPadding);
        if (i == index) return Rect{left, 0, left + width, height};
        left += width;
    }
    return {};
}

void CWindowTabCtrl::OnPaint(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kBackground);
    DrawStateSaver saved(dc);
    dc.SelectFont(TabFont());
    dc.SetTextColor(kText);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i) {
        const Rect rect = GetItemRect(i);
        dc.SetTextColor(i == m_nSelected ? kSelectedText : kText);
        dc.FrameRect(rect, Brush::Solid(Rgb(90, 90, 90)));
        dc.DrawText(m_Items[static_cast<size_t>(i)].text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CWindowTabCtrl::OnLButtonDown(uint32_t flags, Point point) {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!GetItemRect(i).Contains(point)) continue;
        // A click on the tab already selected does nothing. Otherwise the selection is set first,
        // since OnSelchangeTab reads it to know which tab was chosen.
        if (i != m_nSelected) {
            SetCurSel(i);
            OnSelchangeTab();
        }
        return;
    }
}

void CWindowTabCtrl::OnSelchangeTab() {
    const int index = GetCurSel();
    if (index < 0) return;
    // An installed handler replaces everything below, including the special meaning of "+" and the
    // log entries.
    if (m_Selchange) return m_Selchange(index);
    if (GetItemText(index) == "+") {
        // The count includes the "+" tab itself: with 16 tabs a new page is still requested, with
        // 17 the prompt appears.
        if (GetItemCount() > kMostTabs) {
            PromptMessage("已经到最大页面数，请删除几个！");
            return;
        }
        WriteDownLoadLog("点+开始创建新模板");
        // Sent, so the closing log entry is written after the window has handled the command;
        // showing a page is posted instead.
        if (m_pNotify) m_pNotify->SendMessage(WM_COMMAND, kFileNew, 0);
        WriteDownLoadLog("点+开始创建新模板结束");
        return;
    }
    WriteDownLoadLog("选择当前模板" + std::to_string(index));
    if (m_pNotify) m_pNotify->PostMessage(WM_SHOW_PAGE, static_cast<WParam>(index), 0);
}

bool CWindowTabCtrl::IsFixedTab(int index) const {
    // A tab "Abc" is looked up as "ABC.TPT" anywhere in the default list, so letter case does not
    // matter.
    const std::string name = platform::GbkToUpper(GetItemText(index)) + ".TPT";
    return m_strDefault.find(name) != std::string::npos || name == "自选.TPT";
}

void CWindowTabCtrl::OnRButtonDown(uint32_t, Point point) {
    // A right click does not change the selection, so the menu opens just for the tab already
    // selected. Its commands come back to OnCommand, as this window is the menu's owner.
    if (m_nSelected < 0 || !GetItemRect(m_nSelected).Contains(point) || IsFixedTab(m_nSelected)) return;
    const Menu menu({MenuItem::Command(ID_RENAME, "重命名"), MenuItem::Command(ID_DELETE, "删除")});
    TrackPopupMenu(menu, ClientToScreen(point), *this);
}

bool CWindowTabCtrl::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case ID_RENAME: OnRename(); return true;
    case ID_DELETE: OnDelete(); return true;
    default: return Window::OnCommand(id, notifyCode);
    }
}

void CWindowTabCtrl::OnRename() {
    // Checked again because this method is public and can be called without the menu.
    if (m_nSelected < 0 || IsFixedTab(m_nSelected)) return;
    if (m_pNotify) m_pNotify->PostMessage(WM_RENAME_PAGE, static_cast<WParam>(m_nSelected), 0);
}

void CWindowTabCtrl::OnDelete() {
    if (PromptChoice("确定要删除吗?") != IDOK) return;
    const std::string text = GetItemText(m_nSelected);
    // The tab is not removed here; that is left to the callback, which gets the page's file name.
    // The text is a copy, so it stays valid if the callback deletes the tab.
    if (text != "+" && m_DeletePage) m_DeletePage(text + ".TPT");
}
