/*
 * Runs the two dialogs that choose news categories in a tree, one for a new named combination and
 * one for an existing template. Both build their layout from CategoryDialogTemplate and share the
 * painting and button placement. On opening, FillCategoryTree turns the category vector into tree
 * items that carry vector indexes; on OK, ReadCategoryTree uses those indexes to write the states
 * back. The vector must therefore keep its order and size while the dialog is open.
 */
#include "news/NewsCategoryDialogs.h"

#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "news/NewsKeywordDialogs.h"
#include "news/NewsTemplates.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr uint32_t kTreeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;

DialogTemplate CategoryDialogTemplate(uint32_t id, const char* caption, uint32_t treeId, bool withName) {
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.width = 220;
    t.height = 220;
    t.fontPoints = 12;
    // The tree starts lower when the name row is present but ends at the same place: 46 + 134 and
    // 28 + 152 both give 180, clear of the buttons at 200.
    const int treeTop = withName ? 46 : 28;
    if (withName) {
        t.items.push_back({ControlKind::Static, 0, "名称:", 10, 30, 30, 10, WS_CHILD | WS_VISIBLE});
        t.items.push_back({ControlKind::Edit, CDlgAddNewsType::IDC_NAME, "", 44, 28, 166, 14,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER});
    }
    // The list box only reserves the id and the rectangle; the constructors bind the tree control
    // to this id.
    t.items.push_back({ControlKind::ListBox, treeId, "", 10, treeTop, 200, 190 - treeTop - 10, kTreeStyle});
    t.items.push_back({ControlKind::Button, IDOK, "确定", 110, 200, 40, 12, kButtonStyle});
    t.items.push_back({ControlKind::Button, IDCANCEL, "取消", 160, 200, 40, 12, kButtonStyle});
    return t;
}

// Overrides the template's button positions with pixel offsets from the client's lower right
// corner. The order is fixed by the constructors' bindings: index 0 is OK, index 1 is Cancel.
void PlaceButtons(Dialog& dialog, std::array<CBitmapButton, 2>& buttons) {
    buttons[0].LoadBitmaps(565, 566);
    buttons[1].LoadBitmaps(562, 563);
    const Rect client = dialog.ClientRect();
    dialog.Item(IDOK)->Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    dialog.Item(IDCANCEL)->Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
}

// A white body, the bottom bar and a light band across the top, inset by
// three pixels.
void PaintCategoryDialog(DeviceContext& dc, const Rect& client) {
    constexpr int kInset = 3;
    constexpr int kBandHeight = 57;
    // The white fill has to come first, since the images are drawn over it, and it has to cover
    // the whole client because both dialogs skip background erasing.
    dc.FillSolidRect(client, Rgb(255, 255, 255));
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client));
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\BG_1X57.bmp",
                     Rect{client.left + kInset, client.top + kInset, client.right - kInset, client.top + kInset + kBandHeight});
}

}  // namespace

void CDlgAddNewsType::OnPaint(DeviceContext& dc) { PaintCategoryDialog(dc, ClientRect()); }

void CDlgModifyNewsType::OnPaint(DeviceContext& dc) { PaintCategoryDialog(dc, ClientRect()); }

// Each item's data is an index into `categories` or `m_aSub`, not a pointer. Without any names the
// tree stays empty, and a later ReadCategoryTree then changes nothing.
void FillCategoryTree(CTreNewsType& tree, std::vector<tagBigNewsCategory>& categories,
                      const std::map<std::string, std::string>& names) {
    tree.DeleteAllItems();
    if (names.empty()) return;
    for (size_t b = 0; b < categories.size(); ++b) {
        tagBigNewsCategory& big = categories[b];
        const TreeItem bigItem = tree.InsertItem(big.m_strName);
        tree.SetItemData(bigItem, b);
        bool anyChosen = false;
        for (size_t s = 0; s < big.m_aSub.size(); ++s) {
            const tagNewsCategory& sub = big.m_aSub[s];
            // The key is the big letter followed by the sub letter. An unnamed sub-category is
            // skipped, but the others keep their own index: if 'B' holds 'A' and 'C' and only "BC"
            // is named, the single child carries 1.
            const auto name = names.find(std::string{big.m_cId, sub.m_cId});
            if (name == names.end()) continue;
            const TreeItem subItem = tree.InsertItem(name->second, bigItem);
            tree.SetItemData(subItem, s);
            tree.SetStateImage(subItem, sub.m_nSelected != 0 ? CTreNewsType::kSubChosen : CTreNewsType::kNotChosen);
            anyChosen = anyChosen || sub.m_nSelected != 0;
        }
        // One chosen sub-category is enough to show its big category as chosen and open it, even
        // when the big one's own flag is 0; reading the tree back then sets that flag to 1.
        if (big.m_nSelected != 0 || anyChosen) {
            tree.SetStateImage(bigItem, CTreNewsType::kBigChosen);
            tree.Expand(bigItem, true);
        } else {
            tree.SetStateImage(bigItem, tree.GetChildCount(bigItem) > 0 ? CTreNewsType::kBigCollapsed : CTreNewsType::kNotChosen);
        }
    }
}

// Sub-categories without an item keep the selection they had, except under a chosen big category
// that has no children at all.
void ReadCategoryTree(const CTreNewsType& tree, std::vector<tagBigNewsCategory>& categories) {
    for (TreeItem bigItem = tree.GetRootItem(0); bigItem; bigItem = tree.GetNextSiblingItem(bigItem)) {
        const uintptr_t b = tree.GetItemData(bigItem);
        // Data outside the vector is skipped rather than used as an index.
        if (b >= categories.size()) continue;
        tagBigNewsCategory& big = categories[b];
        big.m_nSelected = tree.GetStateImage(bigItem) == CTreNewsType::kBigChosen ? 1 : 0;
        const int children = tree.GetChildCount(bigItem);
        for (int i = 0; i < children; ++i) {
            const TreeItem subItem = tree.GetChildItem(bigItem, i);
            const uintptr_t s = tree.GetItemData(subItem);
            if (s < big.m_aSub.size())
                big.m_aSub[s].m_nSelected = tree.GetStateImage(subItem) != CTreNewsType::kNotChosen ? 1 : 0;
        }
        // A big category newsType.dat lists no sub-category of takes all its titles.
        if (children == 0 && big.m_nSelected == 1)
            for (tagNewsCategory& sub : big.m_aSub) sub.m_nSelected = 1;
    }
}

CDlgAddNewsType::CDlgAddNewsType(Window* parent)
    : Dialog(CategoryDialogTemplate(kTemplateId, "新闻设置 - 新增分类组合", IDC_TREE, true), parent) {
    BindControl(IDC_TREE, m_wndTree);
    BindControl(IDC_NAME, m_wndName);
    BindControl(IDOK, m_Buttons[0]);
    BindControl(IDCANCEL, m_Buttons[1]);
}

bool CDlgAddNewsType::OnInitDialog() {
    Dialog::OnInitDialog();
    PlaceButtons(*this, m_Buttons);
    FillCategoryTree(m_wndTree, m_arrCategories, NewsSubCategoryNames());
    return true;
}

// Returning before Dialog::OnOK keeps the dialog open after a message. The name and the categories
// are stored only once both checks have passed, and the length is counted in bytes, so a two-byte
// character counts twice.
void CDlgAddNewsType::OnOK() {
    const std::string name = m_wndName.Text();
    if (name.empty()) {
        PromptMessage("新闻模板名称不能为空!");
        return;
    }
    if (name.size() > kNewsTemplateNameBytes) {
        PromptMessage("新闻模板名称不能超过20字节!");
        return;
    }
    m_strName = name;
    ReadCategoryTree(m_wndTree, m_arrCategories);
    Dialog::OnOK();
}

CDlgModifyNewsType::CDlgModifyNewsType(Window* parent)
    : Dialog(CategoryDialogTemplate(kTemplateId, "新闻设置 - 编辑分类组合", IDC_TREE, false), parent) {
    BindControl(IDC_TREE, m_wndTree);
    BindControl(IDOK, m_Buttons[0]);
    BindControl(IDCANCEL, m_Buttons[1]);
}

bool CDlgModifyNewsType::OnInitDialog() {
    Dialog::OnInitDialog();
    PlaceButtons(*this, m_Buttons);
    // The template's own choice over the full list, by letter.
    if (m_pTemplate)
        for (const tagBigNewsCategory& chosen : m_pTemplate->m_aBig)
            for (tagBigNewsCategory& entry : m_arrCategories)
                if (entry.m_cId == chosen.m_cId) {
                    entry.m_strName = chosen.m_strName;
                    entry.m_nSelected = chosen.m_nSelected;
                    entry.m_aSub = chosen.m_aSub;
                }
    FillCategoryTree(m_wndTree, m_arrCategories, NewsSubCategoryNames());
    return true;
}

void CDlgModifyNewsType::OnOK() {
    ReadCategoryTree(m_wndTree, m_arrCategories);
    // The template receives the whole list, unselected categories included, and not just the
    // chosen ones. Without a template the result stays in m_arrCategories.
    if (m_pTemplate) m_pTemplate->m_aBig = m_arrCategories;
    Dialog::OnOK();
}
