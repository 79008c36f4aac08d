/*
 * Manages the news templates on a working list, m_arrTemplates, shown as a tree with one root for
 * category and one for keyword combinations. OnInitDialog copies the list from the node, and
 * FillTree builds the tree and stores each template's list index in its item. The edit and rename
 * handlers reach their template through SelectedTemplate, while the add and import handlers change
 * the list itself. Whatever changes names or the number of templates must call FillTree again, and
 * accepted changes set m_bModified.
 */
#include "news/DlgSetNewsTab.h"

#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "news/NewsCategoryDialogs.h"
#include "news/NewsKeywordDialogs.h"
#include "news/NewsTemplates.h"
#include "pages/ChildFrame.h"
#include "pages/NewsSettingsText.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialog.h"
#include "common/controls/SkinButtons.h"

using namespace platform::ui;

namespace {

// These texts are more than labels: OnEdit compares the parent item's text with them to decide
// which editor to open.
constexpr char kCategoryRoot[] = "分类组合";
constexpr char kKeywordRoot[] = "关键字组合";
// The category combination button adds none past this many templates.
constexpr size_t kMostCategoryTemplates = 50;

constexpr SkinButtonSpec kButtons[] = {
    {CDlgSetNewsTab::IDC_EDIT, 646, 647},         {CDlgSetNewsTab::IDC_RENAME, 648, 649},
    {CDlgSetNewsTab::IDC_ADD_CATEGORY, 650, 651}, {CDlgSetNewsTab::IDC_ADD_KEYWORD, 652, 653},
    {CDlgSetNewsTab::IDC_IMPORT, 670, 671},       {CDlgSetNewsTab::IDC_EXPORT, 672, 673},
};

DialogTemplate SetNewsTabTemplate() {
    DialogTemplate t;
    t.id = CDlgSetNewsTab::kTemplateId;
    t.caption = "新闻设置";
    t.width = 240;
    t.height = 220;
    t.fontPoints = 10;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Button, CDlgSetNewsTab::IDC_IMPORT, "导入", 8, 6, 36, 14, button},
        {ControlKind::Button, CDlgSetNewsTab::IDC_EXPORT, "导出", 48, 6, 36, 14, button},
        {ControlKind::ListBox, CDlgSetNewsTab::IDC_TREE, "", 8, 24, 224, 160, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, CDlgSetNewsTab::IDC_EDIT, "编辑", 8, 196, 44, 14, button},
        {ControlKind::Button, CDlgSetNewsTab::IDC_RENAME, "重命名", 56, 196, 44, 14, button},
        {ControlKind::Button, CDlgSetNewsTab::IDC_ADD_CATEGORY, "分类组合", 104, 196, 60, 14, button},
        {ControlKind::Button, CDlgSetNewsTab::IDC_ADD_KEYWORD, "关键字组合", 168, 196, 64, 14, button},
    };
    return t;
}

// Import and export use the same folder and file type, and differ only in the save flag.
FileDialogRequest NewsTemplateFile(bool save) {
    FileDialogRequest request;
    request.save = save;
    request.folder = platform::InstallPath("").string();
    request.filterName = "ntpt";
    request.pattern = "*.ntpt";
    request.defaultSuffix = "ntpt";
    return request;
}

}  // namespace

// The node is not copied and may be null: the dialog then takes no templates from it and OnExport
// writes nothing.
CDlgSetNewsTab::CDlgSetNewsTab(CTree* node, Window* parent) : Dialog(SetNewsTabTemplate(), parent), m_pNode(node) {
    BindControl(IDC_TREE, m_wndTree);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

std::vector<tag_news_template> CDlgSetNewsTab::ImportedTemplates(const std::string& text) {
    // The text is read into a temporary tree, so an import cannot touch the node the dialog was
    // opened for.
    CTree scratch;
    size_t position = 0;
    // NOTE: the reader never goes past the text, whatever counts the file
    // declares; what it read before a short end is kept.
    ResumeNewsInfo(scratch, text, position);
    return scratch.m_NewsTemplate;
}

bool CDlgSetNewsTab::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    LoadSkinButtons(m_Buttons, kButtons);
    // The four buttons are placed from the left edge with gaps of 5: the first ends at 13 + 67 =
    // 80 and the next starts at 85, then come 157 and 249.
    Item(IDC_EDIT)->Move(Rect::FromSize(client.left + 13, client.bottom - 35, 67, 24));
    Item(IDC_RENAME)->Move(Rect::FromSize(client.left + 85, client.bottom - 35, 67, 24));
    Item(IDC_ADD_CATEGORY)->Move(Rect::FromSize(client.left + 157, client.bottom - 35, 87, 24));
    Item(IDC_ADD_KEYWORD)->Move(Rect::FromSize(client.left + 249, client.bottom - 35, 87, 24));
    // The list has to be copied before FillTree, which reads only m_arrTemplates.
    if (m_pNode) m_arrTemplates = m_pNode->m_NewsTemplate;
    FillTree();
    return true;
}

// The background is left to OnPaint, which draws it from images.
bool CDlgSetNewsTab::OnEraseBackground(DeviceContext&) { return false; }

// In a client area 400 high the bottom bar covers 353 to 400 and the body 0 to 353. The toolbar
// strip comes last because it lies on top of the body.
void CDlgSetNewsTab::OnPaint(DeviceContext& dc) {
    constexpr int kBottomHeight = 47;
    const Rect client = ClientRect();
    // NOTE: the body is drawn only with its bottom bar, as one picture set.
    if (!StretchSkinImage(dc, "IMAGE\\DlgBkg\\SetNewsTab_bottom.bmp",
                          Rect{client.left, client.bottom - kBottomHeight, client.right, client.bottom}))
        return;
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\colorful_bg.bmp",
                     Rect{client.left, client.top, client.right, client.bottom - kBottomHeight});
    const Window* tree = Item(IDC_TREE);
    const Window* exportButton = Item(IDC_EXPORT);
    if (!tree || !exportButton) return;
    // WindowRect gives screen coordinates, while drawing needs client ones. The strip takes its
    // left edge and width from the tree, and its top and height from the export button.
    const Point treeAt = ScreenToClient(tree->WindowRect().TopLeft());
    const Rect button = exportButton->WindowRect();
    const Point buttonAt = ScreenToClient(button.TopLeft());
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\toolbar_bg.bmp",
                     Rect::FromSize(treeAt.x, buttonAt.y, tree->WindowRect().Width(), button.Height()));
}

// Builds the whole tree anew, so item handles taken before a call, the two roots included, must
// not be used after it.
void CDlgSetNewsTab::FillTree() {
    m_wndTree.DeleteAllItems();
    m_hCategoryRoot = m_wndTree.InsertItem(kCategoryRoot);
    m_hKeywordRoot = m_wndTree.InsertItem(kKeywordRoot);
    // NOTE: an item keeps its template's index, which appends never move.
    for (size_t i = 0; i < m_arrTemplates.size(); ++i) {
        const tag_news_template& each = m_arrTemplates[i];
        // Templates of other kinds get no item but keep their place in the list. With the kinds 0,
        // 2 and 1 the two items hold the indices 0 and 2, so an index cannot be worked out from
        // the tree position.
        if (each.m_nKind != 0 && each.m_nKind != 1) continue;
        const TreeItem item = m_wndTree.InsertItem(each.m_strName, each.m_nKind == 0 ? m_hCategoryRoot : m_hKeywordRoot);
        m_wndTree.SetItemData(item, i);
    }
    m_wndTree.Expand(m_hCategoryRoot, true);
    m_wndTree.Expand(m_hKeywordRoot, true);
}

// Null when nothing is selected or when the selection is a root, which has no parent and no
// template. The pointer leads into m_arrTemplates, so it must not be kept once the list has grown
// or been replaced.
tag_news_template* CDlgSetNewsTab::SelectedTemplate() {
    const TreeItem item = m_wndTree.GetSelectedItem();
    if (!item || !m_wndTree.GetParentItem(item)) return nullptr;
    const uintptr_t index = m_wndTree.GetItemData(item);
    return index < m_arrTemplates.size() ? &m_arrTemplates[index] : nullptr;
}

bool CDlgSetNewsTab::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_EDIT: OnEdit(); return true;
    case IDC_RENAME: OnRename(); return true;
    case IDC_ADD_KEYWORD: OnAddKeyword(); return true;
    case IDC_EXPORT: OnExport(); return true;
    case IDC_IMPORT: OnImport(); return true;
    case IDC_ADD_CATEGORY: OnAddCategory(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

void CDlgSetNewsTab::OnEdit() {
    tag_news_template* chosen = SelectedTemplate();
    if (!chosen) return;
    const std::string group = m_wndTree.GetItemText(m_wndTree.GetParentItem(m_wndTree.GetSelectedItem()));
    bool edited = false;
    if (group == kCategoryRoot) {
        CDlgModifyNewsType editor(this);
        editor.m_arrCategories = BuildFullCategoryList();
        // The editor gets the list's own element, so no result is copied back after DoModal,
        // unlike in OnAddCategory.
        editor.m_pTemplate = chosen;
        edited = editor.DoModal() == IDOK;
    } else if (group == kKeywordRoot) {
        CDlgSetNewsKeywd editor(this);
        editor.m_pTemplate = chosen;
        edited = editor.DoModal() == IDOK;
    }
    if (edited) m_bModified = true;
    m_wndTree.SetFocus();
}

void CDlgSetNewsTab::OnAddCategory() {
    // The whole list is counted, not only the category templates: 30 of them and 20 keyword
    // templates already reach the limit. OnAddKeyword has no such check.
    if (m_arrTemplates.size() >= kMostCategoryTemplates) {
        PromptMessage("最多加到50个", "警告");
        return;
    }
    CDlgAddNewsType adder(this);
    adder.m_arrCategories = BuildFullCategoryList();
    if (adder.DoModal() != IDOK) return;
    m_bModified = true;
    tag_news_template added;
    // Kind 0 puts the template under the category root. It carries the category list, while a
    // keyword template of kind 1 carries text instead.
    added.m_nKind = 0;
    added.m_strName = adder.m_strName;
    added.m_aBig = adder.m_arrCategories;
    // Adding at the end leaves the indices of the other templates unchanged, but may move the
    // elements, so pointers from SelectedTemplate end here.
    m_arrTemplates.push_back(added);
    FillTree();
    m_wndTree.SetFocus();
}

// The pointer from SelectedTemplate stays valid during the dialog because nothing in this method
// resizes the list. The new name is stored before FillTree, which reads it from there.
void CDlgSetNewsTab::OnRename() {
    tag_news_template* chosen = SelectedTemplate();
    if (!chosen) return;
    CDlgModifyKeywd editor(this);
    editor.m_nMode = CDlgModifyKeywd::kNameMode;
    editor.m_strText = m_wndTree.GetItemText(m_wndTree.GetSelectedItem());
    if (editor.DoModal() == IDOK) {
        m_bModified = true;
        chosen->m_strName = editor.m_strText;
        // The tree has no text change: it is filled again with the new name.
        FillTree();
    }
    m_wndTree.SetFocus();
}

void CDlgSetNewsTab::OnAddKeyword() {
    CDlgAddNewsKey adder(this);
    if (adder.DoModal() != IDOK) return;
    m_bModified = true;
    tag_news_template added;
    added.m_nKind = 1;
    added.m_strText = adder.m_strKeywords;
    added.m_strName = adder.m_strName;
    // The keyword template goes into the same list as the category ones; only its kind decides the
    // root it appears under.
    m_arrTemplates.push_back(added);
    FillTree();
    m_wndTree.SetFocus();
}

void CDlgSetNewsTab::OnExport() {
    const std::optional<std::string> path = AskFileName(NewsTemplateFile(true));
    // A dismissed file dialog gives no path, and the method then ends without a message.
    if (!path || path->empty() || !m_pNode) return;
    // Writes the working list, so changes made in this dialog are exported too. A result of 1
    // means success.
    PromptMessage(CChildFrame::SaveNewsCategory(*m_pNode, m_arrTemplates, *path) == 1 ? "导出成功!" : "导出失败!");
    m_wndTree.SetFocus();
}

void CDlgSetNewsTab::OnImport() {
    const std::optional<std::string> path = AskFileName(NewsTemplateFile(false));
    if (!path || path->empty()) return;
    const std::optional<std::string> text = platform::ReadWholeFile(*path);
    // An unreadable or empty file leaves the current templates and m_bModified as they were.
    if (!text || text->empty()) return;
    // The import replaces the whole list and does not add to it, so the tree must be filled again:
    // its items still hold indices into the old list.
    m_arrTemplates = ImportedTemplates(*text);
    FillTree();
    m_bModified = true;
    m_wndTree.SetFocus();
}
