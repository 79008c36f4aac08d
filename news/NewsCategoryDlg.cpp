/*
 * Runs the dialog that names a news page and picks its categories with check marks. OnInitDialog
 * builds the tree from m_arrCategories, storing vector indexes as item data, and Confirm follows
 * those indexes to write the marks back. The confirm button has an id of its own, so OnCommand
 * routes it to OnOK, which closes the dialog only when Confirm accepts the name. The opener must
 * set the public fields before the dialog runs.
 */
#include "news/NewsCategoryDlg.h"

#include "common/controls/PromptMessage.h"
#include "news/NewsTemplates.h"
#include "common/TextTrim.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

DialogTemplate CategoryTemplate() {
    DialogTemplate t;
    t.id = CNewsCategoryDlg::kTemplateId;
    t.caption = "新闻分类";
    t.width = 200;
    t.height = 230;
    t.fontPoints = 12;
    const uint32_t child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {ControlKind::Static, 0, "名称:", 10, 10, 30, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::Edit, CNewsCategoryDlg::IDC_NAME, "", 44, 8, 146, 14, child | WS_BORDER},
        {ControlKind::ListBox, CNewsCategoryDlg::IDC_TREE, "", 10, 28, 180, 170, child | WS_BORDER},
        {ControlKind::Button, CNewsCategoryDlg::IDC_CONFIRM, "确认", 90, 206, 45, 14, child | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "取消", 145, 206, 45, 14, child},
    };
    return t;
}

}  // namespace

CNewsCategoryDlg::CNewsCategoryDlg(Window* parent) : Dialog(CategoryTemplate(), parent) {
    BindControl(IDC_TREE, m_wndTree);
    BindControl(IDC_NAME, m_wndName);
}

bool CNewsCategoryDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_wndName.SetText(m_strName);
    const std::map<std::string, std::string> names = NewsSubCategoryNames();
    for (size_t b = 0; b < m_arrCategories.size(); ++b) {
        const tagBigNewsCategory& big = m_arrCategories[b];
        const TreeItem bigItem = m_wndTree.InsertItem(big.m_strName);
        m_wndTree.SetItemData(bigItem, b);
        bool anyUnchosen = false;
        bool anyListed = false;
        for (size_t s = 0; s < big.m_aSub.size(); ++s) {
            const tagNewsCategory& sub = big.m_aSub[s];
            // Only sub-categories with a known name get an item. The stored index is the position
            // in m_aSub, so skipped entries do not shift the others.
            const auto name = names.find(std::string{big.m_cId, sub.m_cId});
            if (name == names.end()) continue;
            const TreeItem subItem = m_wndTree.InsertItem(name->second, bigItem);
            m_wndTree.SetItemData(subItem, s);
            m_wndTree.SetStateImage(subItem, sub.m_nSelected != 0 ? CMutiTreeCtrl::kChecked : CMutiTreeCtrl::kEmpty);
            anyListed = true;
            anyUnchosen = anyUnchosen || sub.m_nSelected == 0;
        }
        // The big category's own flag decides first: at 0 it shows empty whatever its children
        // say. At 1, listed children flagged 1 and 0 make it partly checked, while children that
        // are all chosen, or no listed children, make it checked.
        const int state = big.m_nSelected == 0                ? CMutiTreeCtrl::kEmpty
                          : anyListed && anyUnchosen ? CMutiTreeCtrl::kPartly
                                                             : CMutiTreeCtrl::kChecked;
        m_wndTree.SetStateImage(bigItem, state);
    }
    if (const TreeItem first = m_wndTree.GetRootItem(0)) m_wndTree.Expand(first, true);
    return true;
}

// Checks the name first and touches the categories only when it is accepted. m_strName is
// overwritten before the checks, so it holds the trimmed text even after a refusal.
bool CNewsCategoryDlg::Confirm() {
    m_strName = std::string(Trim(m_wndName.Text(), " "));
    if (m_strName.empty()) {
        PromptMessage(LoadResourceString(61521));
        return false;
    }
    // The length is in bytes: 19 pass and 20 are refused.
    if (m_strName.size() >= kNameLimit) {
        PromptMessage("新闻页名长度不能超过20!");
        return false;
    }
    // Duplicates are looked for only when a page is new, since an edited page would otherwise
    // collide with its own name. The comparison is exact, on the trimmed name.
    if (m_nEditIndex == -1 && m_pOwner)
        for (auto each = m_pOwner->m_NewsTemplate.rbegin(); each != m_pOwner->m_NewsTemplate.rend(); ++each)
            if (each->m_strName == m_strName) {
                PromptMessage(LoadResourceString(61522));
                return false;
            }
    for (TreeItem bigItem = m_wndTree.GetRootItem(0); bigItem; bigItem = m_wndTree.GetNextSiblingItem(bigItem)) {
        const uintptr_t b = m_wndTree.GetItemData(bigItem);
        if (b >= m_arrCategories.size()) continue;
        tagBigNewsCategory& big = m_arrCategories[b];
        // A partly checked big category counts as selected, so it comes back as partly checked
        // when the dialog is next filled from the same data.
        big.m_nSelected = m_wndTree.GetStateImage(bigItem) != CMutiTreeCtrl::kEmpty ? 1 : 0;
        for (int i = 0; i < m_wndTree.GetChildCount(bigItem); ++i) {
            const TreeItem subItem = m_wndTree.GetChildItem(bigItem, i);
            const uintptr_t s = m_wndTree.GetItemData(subItem);
            // Sub-categories that have no item keep their earlier selection.
            if (s < big.m_aSub.size())
                big.m_aSub[s].m_nSelected = m_wndTree.GetStateImage(subItem) != CMutiTreeCtrl::kEmpty ? 1 : 0;
        }
    }
    return true;
}

void CNewsCategoryDlg::OnOK() {
    if (Confirm()) EndDialog(IDOK);
}

bool CNewsCategoryDlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_CONFIRM) {
        OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}
