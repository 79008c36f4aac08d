/*
 * Lets the user edit a CStartPageSet through a tree of available pages and a list of chosen ones.
 * The handlers change m_Pages first and then call ShowPages, which refills both controls from it,
 * so the controls hold no state of their own beyond the selection. Moves stay in memory until OK;
 * the save button writes at once, and a later Cancel does not take that back.
 */
#include "pages/StartPageSetDlg.h"

#include <optional>

#include "common/controls/SkinButtons.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {

// Heights in client pixels of the two strips OnPaint fills. The bottom buttons start 30 above the
// client's lower edge and are 24 high, so they lie inside the 38 of the bar.
constexpr int kBottomBar = 38;
constexpr int kTopBand = 63;
constexpr const char* kGroupNames[] = {"默认页面", "用户页面"};

// The row along the bottom is placed again when the dialog opens.
constexpr PlacedSkinButton kButtons[] = {
    {{IDOK, 565, 566}, "确定", 0, 0, 36, 14},
    {{IDCANCEL, 562, 563}, "取消", 0, 0, 36, 14},
    {{CStartPageSetDlg::IDC_RESTORE, 567, 568}, "恢复初值", 0, 0, 36, 14},
    {{CStartPageSetDlg::IDC_SAVE, 742, 743}, "save", 0, 0, 36, 14},
    {{CStartPageSetDlg::IDC_ADD, 629, 630}, ">", 132, 60, 36, 14},
    {{CStartPageSetDlg::IDC_REMOVE, 631, 632}, "<", 132, 80, 36, 14},
    {{CStartPageSetDlg::IDC_ADD_ALL, 627, 628}, ">>", 132, 100, 36, 14},
    {{CStartPageSetDlg::IDC_REMOVE_ALL, 625, 626}, "<<", 132, 120, 36, 14},
    {{CStartPageSetDlg::IDC_UP, 633, 634}, "上移", 132, 150, 36, 14},
    {{CStartPageSetDlg::IDC_DOWN, 635, 636}, "下移", 132, 170, 36, 14},
};

}  // namespace

// The tree's place is held by a ListBox item, to whose id the constructor binds m_wndTree. The
// second list is owner-drawn so that pictures can stand beside its text, and LBS_HASSTRINGS makes
// it keep that text itself.
DialogTemplate CStartPageSetDlg::StartPageTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "启动版面设置";
    t.width = 300;
    t.height = 230;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0, "现有版面", 8, 40, 100, 10},
        {ControlKind::ListBox, IDC_TREE, "", 8, 52, 118, 150, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Static, 0, "默认启动版面", 174, 40, 100, 10},
        {ControlKind::ListBox, IDC_LIST, "", 174, 52, 118, 150,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
    };
    AddSkinButtonItems(t, kButtons, button);
    return t;
}

CStartPageSetDlg::CStartPageSetDlg() : Dialog(StartPageTemplate()) {
    BindControl(IDC_TREE, m_wndTree);
    BindControl(IDC_LIST, m_wndList);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

bool CStartPageSetDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    LoadSkinButtons(m_Buttons, kButtons);
    // NOTE: a missing picture leaves the list without pictures rather than
    // shifting the value of every entry after it.
    for (const uint32_t id : kPageIcons)
        if (std::optional<Bitmap> icon = LoadNumberedBitmap(id)) m_Icons.push_back(std::move(*icon));
    // An entry's value is its index into the pictures, so one picture alone could stand for the
    // wrong kind; it is both or none.
    if (m_Icons.size() != std::size(kPageIcons)) m_Icons.clear();
    m_wndList.SetImageList(m_Icons.empty() ? nullptr : &m_Icons);
    // Rows left unfilled show the list's own ground, the window colour.
    m_wndList.SetBackgroundColor(GetSysColor(COLOR_WINDOW));
    const Rect client = ClientRect();
    // The first four rows of kButtons form the bottom row, so their order matters. Left edges fall
    // at right - 368, - 277, - 186 and - 95; with a width of 85 the gaps are 6 and the last button
    // ends 10 short of the edge.
    for (size_t i = 0; i < 4; ++i)
        m_Buttons[i].Move(Rect::FromSize(client.right - 368 + 91 * static_cast<int>(i), client.bottom - 30, 85, 24));
    m_Pages.Load();
    ShowPages(false, -1);
    m_wndTree.EnsureVisible(m_wndTree.GetRootItem(0));
    return true;
}

// Rebuilds everything, so tree items fetched before the call no longer count after it. Leaves go
// in by the order of m_Groups and the default group goes in first; OnAdd depends on both to turn a
// tree item back into a group and leaf number. A selected of -1 leaves no list entry chosen.
void CStartPageSetDlg::ShowPages(bool expanded, int selected) {
    m_wndList.ResetContent();
    for (const StartPageEntry& entry : m_Pages.m_List) m_wndList.AddItem(entry.text, entry.value);
    m_wndList.SetCurSel(selected);
    m_wndTree.DeleteAllItems();
    for (size_t group = 0; group < m_Pages.m_Groups.size(); ++group) {
        TreeItem root = m_wndTree.InsertItem(kGroupNames[group]);
        m_wndTree.SetItemBold(root);
        for (const std::string& title : m_Pages.m_Groups[group]) {
            TreeItem leaf = m_wndTree.InsertItem(title, root);
            m_wndTree.SetItemData(leaf, group);
        }
        m_wndTree.Expand(root, expanded);
    }
}

void CStartPageSetDlg::OnAdd() {
    TreeItem selected = m_wndTree.GetSelectedItem();
    // A group heading has no parent, so choosing one adds nothing.
    TreeItem root = m_wndTree.GetParentItem(selected);
    if (!root) return;
    const int group = m_wndTree.GetRootItem(0) == root ? 0 : 1;
    for (int i = 0; i < m_wndTree.GetChildCount(root); ++i)
        if (m_wndTree.GetChildItem(root, i) == selected && m_Pages.Add(group, static_cast<size_t>(i)))
            ShowPages(true, -1);
}

void CStartPageSetDlg::OnRemove() {
    const int selected = m_wndList.GetCurSel();
    // With several entries and none selected there is nothing to do. With one or none, the call
    // goes on with index 0 so that Remove shows its notice.
    if (m_Pages.m_List.size() > 1 && selected < 0) return;
    if (m_Pages.Remove(static_cast<size_t>(std::max(selected, 0)))) ShowPages(true, -1);
}

void CStartPageSetDlg::OnMove(bool up) {
    const int selected = m_wndList.GetCurSel();
    if (selected < 0) return;
    const size_t index = static_cast<size_t>(selected);
    // The entry's new place becomes the selection, so repeated clicks keep moving the same page.
    ShowPages(true, static_cast<int>(up ? m_Pages.MoveUp(index) : m_Pages.MoveDown(index)));
}

bool CStartPageSetDlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    // A double click takes the path of the matching button; other notices of the tree and list
    // fall through to the base class.
    if (id == IDC_TREE && notifyCode == NM_DBLCLK) id = IDC_ADD;
    if (id == IDC_LIST && notifyCode == LBN_DBLCLK) id = IDC_REMOVE;
    switch (id) {
    case IDC_ADD: OnAdd(); return true;
    case IDC_REMOVE: OnRemove(); return true;
    // Shown even when the list filled up midway, since the pages added before that have moved.
    case IDC_ADD_ALL: m_Pages.AddAll(); ShowPages(true, -1); return true;
    case IDC_REMOVE_ALL: m_Pages.RemoveAllButFirst(); ShowPages(true, -1); return true;
    case IDC_UP: OnMove(true); return true;
    case IDC_DOWN: OnMove(false); return true;
    case IDC_RESTORE:
        if (m_Pages.Restore()) ShowPages(true, -1);
        else m_wndList.ResetContent();
        return true;
    case IDC_SAVE: m_Pages.SaveDefault(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

void CStartPageSetDlg::OnOK() {
    // Stored before the base class handles OK, whatever that does with the dialog.
    m_Pages.StoreCustom();
    Dialog::OnOK();
}

// Paints the whole ground white and returns true to say erasing is done; a strip whose picture
// fails to load stays white.
bool CStartPageSetDlg::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(255, 255, 255));
    return true;
}

void CStartPageSetDlg::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const Rect band{client.left, client.top, client.right, kTopBand};
    const Rect bar{client.left, client.bottom - kBottomBar, client.right, client.bottom};
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\colorful_bg(for7-21-33).bmp"))
        dc.StretchBlt(band, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp"))
        dc.StretchBlt(bar, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
}
