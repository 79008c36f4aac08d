/*
 * Fills a two-level tree from the page folders and turns the selected leaf into a name and a key
 * for the caller. The group table drives both ends: its folders supply the leaves, and its titles
 * are matched again when a selection is resolved. Double-click and OK both resolve the selection
 * first, and the dialog is accepted only with a non-empty name.
 */
#include "app/OpenPage.h"

#include "app/SavePage.h"
#include "common/controls/PromptMessage.h"
#include "pages/StartPageSet.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

struct PageGroup {
    const char* title;
    const char* folder;
    const char* suffix;
};
// Each title is both the tree text and the lookup key in UpdateSelection, so the titles must stay
// distinct.
constexpr PageGroup kGroups[] = {{"默认页面", "TPT\\DEFAULT_TPT", ".D"}, {"用户页面", "TPT\\CUSTOM_TPT", ".C"}};

}  // namespace

DialogTemplate COpenPage::OpenPageTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "调入页面";
    t.width = 200;
    t.height = 220;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::ListBox, IDC_TREE, "", 10, 10, 180, 150, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Static, 0, "页面名称:", 10, 166, 40, 10},
        {ControlKind::Edit, IDC_NAME, "", 52, 164, 138, 12, WS_CHILD | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

COpenPage::COpenPage() : Dialog(OpenPageTemplate()) {
    BindControl(IDC_TREE, m_wndTree);
    BindControl(IDOK, m_OK);
    BindControl(IDCANCEL, m_Cancel);
}

bool COpenPage::OnInitDialog() {
    Dialog::OnInitDialog();
    for (const PageGroup& group : kGroups) {
        TreeItem root = m_wndTree.InsertItem(group.title);
        m_wndTree.SetItemBold(root);
        for (const std::string& title : PageFileTitles(group.folder)) m_wndTree.InsertItem(title, root);
        m_wndTree.Expand(root, false);
    }
    m_wndTree.EnsureVisible(m_wndTree.GetRootItem(0));
    const Rect client = ClientRect();
    m_OK.LoadBitmaps(565, 566);
    m_Cancel.LoadBitmaps(562, 563);
    // OK spans right-192 to right-107 and Cancel starts at right-101, which leaves 6 pixels
    // between them.
    m_OK.Move(Rect::FromSize(client.right - 192, client.bottom - 30, 85, 24));
    m_Cancel.Move(Rect::FromSize(client.right - 101, client.bottom - 30, 85, 24));
    return true;
}

int COpenPage::UpdateSelection() {
    TreeItem selected = m_wndTree.GetSelectedItem();
    // With nothing selected, the earlier name and key stay as they were.
    if (!selected) return 0;
    TreeItem root = m_wndTree.GetParentItem(selected);
    // An item without a parent is a group, so both strings are emptied and OnOK then refuses it.
    if (!root) {
        m_strName.clear();
        m_strKey.clear();
        SetItemText(IDC_NAME, m_strName);
        return 0;
    }
    const std::string group = m_wndTree.GetItemText(root);
    m_strName = m_wndTree.GetItemText(selected);
    m_strKey.clear();
    for (const PageGroup& each : kGroups)
        if (group == each.title) m_strKey = m_strName + each.suffix;
    SetItemText(IDC_NAME, m_strName);
    return 1;
}

bool COpenPage::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_TREE && notifyCode == NM_DBLCLK) {
        // Double-clicking a group accepts nothing.
        if (UpdateSelection() == 1) OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void COpenPage::OnOK() {
    UpdateSelection();
    if (m_strName.empty()) {
        // The string holds the text and, after its first comma, the caption.
        const std::string both = LoadResourceString(31658);
        const size_t comma = both.find(',');
        // For "a,b,c" the text is "a" and the caption "b,c"; without a comma the whole string is
        // the text.
        PromptMessage(both.substr(0, comma), comma == std::string::npos ? std::string() : both.substr(comma + 1));
        return;
    }
    Dialog::OnOK();
}

bool COpenPage::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(255, 255, 255));
    return true;
}

void COpenPage::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    // The rectangle ends 38 pixels above the bottom, 8 above the button row.
    PaintPageDialogBackground(dc, client, "colorful_bg.bmp", Rect{client.left, client.top, client.right, client.bottom - 38});
}
