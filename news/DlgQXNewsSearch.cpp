/*
 * Collects categories and keywords into a search template. LoadTemplate has to run before the
 * dialog opens, because OnInitDialog sorts the categories into the two lists by m_vecChosen and
 * splits the preset keywords. The move handlers keep the list rows, the flags in m_Categories and
 * the keys in m_vecChosen in step. OnOK turns the keys into selection marks, joins the keywords
 * and numbers the search, and Result packs those members into a template.
 */
#include "news/DlgQXNewsSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Text.h"
#include "common/controls/SkinButtons.h"
#include "news/NewsCategoryLists.h"

using namespace platform::ui;

namespace {

// The constructor and OnInitDialog both pass this table together with m_Buttons, whose eight
// elements match these eight rows; a new row needs a larger array as well.
constexpr SkinButtonSpec kButtons[] = {
    {IDOK, 565, 566},
    {IDCANCEL, 562, 563},
    {CDlgQXNewsSearch::IDC_ADD_KEYWORD, 621, 622},
    {CDlgQXNewsSearch::IDC_DELETE_KEYWORD, 623, 624},
    {CDlgQXNewsSearch::IDC_ADD, 629, 630},
    {CDlgQXNewsSearch::IDC_REMOVE, 631, 632},
    {CDlgQXNewsSearch::IDC_ADD_ALL, 627, 628},
    {CDlgQXNewsSearch::IDC_REMOVE_ALL, 625, 626},
};
constexpr char kSearchPrefix[] = "检索";

std::string SearchName(int number) { return kSearchPrefix + std::to_string(number); }

bool Has(const std::vector<char>& letters, char letter) {
    return std::find(letters.begin(), letters.end(), letter) != letters.end();
}

}  // namespace

DialogTemplate CDlgQXNewsSearch::SearchTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "新闻检索";
    t.width = 300;
    t.height = 200;
    t.fontPoints = 12;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    t.items = {
        {ControlKind::Static, 0, "类别选项", 12, 38, 60, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::Static, 0, "已选类别", 112, 38, 60, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::ListBox, IDC_AVAILABLE, "", 12, 50, 60, 100, list},
        {ControlKind::ListBox, IDC_CHOSEN, "", 112, 50, 60, 100, list},
        {ControlKind::Button, IDC_ADD, ">", 78, 56, 28, 14, button},
        {ControlKind::Button, IDC_REMOVE, "<", 78, 76, 28, 14, button},
        {ControlKind::Button, IDC_ADD_ALL, ">>", 78, 96, 28, 14, button},
        {ControlKind::Button, IDC_REMOVE_ALL, "<<", 78, 116, 28, 14, button},
        {ControlKind::Static, 0, "请输入查找关键词:", 184, 38, 100, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::Edit, IDC_KEYWORD, "", 184, 50, 104, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, IDC_ADD_KEYWORD, "<< 加入关键字", 184, 68, 50, 14, button},
        {ControlKind::Button, IDC_DELETE_KEYWORD, "删除关键字>>", 238, 68, 50, 14, button},
        {ControlKind::ListBox, IDC_KEYWORDS, "", 184, 86, 104, 64, list},
        {ControlKind::Button, IDOK, "确定", 180, 180, 40, 12, button},
        {ControlKind::Button, IDCANCEL, "取消", 240, 180, 40, 12, button},
    };
    return t;
}

CDlgQXNewsSearch::CDlgQXNewsSearch(Window* parent) : Dialog(SearchTemplate(), parent) {
    BindControl(IDC_AVAILABLE, m_wndAvailable);
    BindControl(IDC_CHOSEN, m_wndChosen);
    BindControl(IDC_KEYWORDS, m_wndKeywords);
    BindControl(IDC_KEYWORD, m_wndKeyword);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

// "检索12" gives 12. The prefix alone, or one followed by something other than a number, gives 0 as
// well, because atoi finds no digits.
int CDlgQXNewsSearch::SearchNumber(const std::string& name) {
    const size_t prefix = std::strlen(kSearchPrefix);
    if (name.compare(0, prefix, kSearchPrefix) != 0) return 0;
    return std::atoi(name.c_str() + prefix);
}

// Replaces the earlier choice, but an empty keyword text leaves the earlier preset in place. A
// category counts as chosen only when its mark is exactly 1.
void CDlgQXNewsSearch::LoadTemplate(const tag_news_template& search) {
    m_vecChosen.clear();
    for (const tagBigNewsCategory& big : search.m_aBig)
        if (big.m_nSelected == 1) m_vecChosen.push_back(big.m_cId);
    if (!search.m_strText.empty()) m_strPresetKeywords = search.m_strText;
}

bool CDlgQXNewsSearch::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    LoadSkinButtons(m_Buttons, kButtons);
    Item(IDOK)->Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    Item(IDCANCEL)->Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    m_wndAvailable.ResetContent();
    LoadNewsTypes(m_Categories.data(), &m_nCategories, m_Classes.data(), &m_nClasses);
    // m_arrCategories gets one entry for each loaded row, at the same index as in m_Categories.
    m_arrCategories.assign(static_cast<size_t>(m_nCategories), {});
    for (int i = 0; i < m_nCategories; ++i) {
        NEWS_TYPE_ENTRY& row = m_Categories[static_cast<size_t>(i)];
        tagBigNewsCategory& entry = m_arrCategories[static_cast<size_t>(i)];
        entry.m_strName = NewsTypeName(row);
        entry.m_cId = row.key;
        const bool chosen = Has(m_vecChosen, row.key);
        entry.m_nSelected = chosen ? 1 : 0;
        row.flag = chosen ? 1 : 0;
        // The row passed is the element of m_Categories itself, not a local copy; MarkChosen
        // depends on getting such elements back.
        InsertCategoryRow(chosen ? m_wndChosen : m_wndAvailable, -1, row);
        // The class rows are the same for every big category, so each one gets its own full list
        // of them. They start unselected and take their parent's mark in OnOK.
        for (int k = 0; k < m_nClasses; ++k) {
            const NEWS_TYPE_ENTRY& generic = m_Classes[static_cast<size_t>(k)];
            entry.m_aSub.push_back({generic.key, 0, NewsTypeName(generic)});
        }
    }
    if (!m_strPresetKeywords.empty()) {
        size_t start = 0;
        // Each keyword has to end with a slash, which is how OnOK writes them: "铜/铝/" gives the
        // two rows "铜" and "铝".
        for (size_t slash = m_strPresetKeywords.find('/'); slash != std::string::npos;
             slash = m_strPresetKeywords.find('/', start)) {
            m_wndKeywords.AddString(m_strPresetKeywords.substr(start, slash - start));
            start = slash + 1;
        }
    }
    // Without a preset the dialog starts with all categories chosen. This has to follow the loop
    // above, which puts the rows in the list that OnAddAll empties.
    if (m_vecChosen.empty()) OnAddAll();
    // The title shows the number this search would get; the counter itself moves only in OnOK, so
    // a cancelled dialog uses up no number.
    SetText(SearchName(m_nSearchCount + 1));
    return true;
}

bool CDlgQXNewsSearch::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_ADD: OnAdd(); return true;
    case IDC_REMOVE: OnRemove(); return true;
    case IDC_ADD_ALL: OnAddAll(); return true;
    case IDC_REMOVE_ALL: OnRemoveAll(); return true;
    case IDC_ADD_KEYWORD: OnAddKeyword(); return true;
    case IDC_DELETE_KEYWORD: OnDeleteKeyword(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

// A null row means that nothing was moved, so the flag and the key list stay as they are.
void CDlgQXNewsSearch::OnAdd() {
    const NEWS_TYPE_ENTRY* row = MoveSelectedCategoryRow(m_wndAvailable, m_wndChosen, 0);
    if (!row) return;
    MarkChosen(*row, true);
    m_vecChosen.push_back(row->key);
}

void CDlgQXNewsSearch::OnRemove() {
    const NEWS_TYPE_ENTRY* row = MoveSelectedCategoryRow(m_wndChosen, m_wndAvailable, 0);
    if (!row) return;
    MarkChosen(*row, false);
    std::erase(m_vecChosen, row->key);
}

// The check with Has keeps a key from being listed twice.
void CDlgQXNewsSearch::OnAddAll() {
    MoveAllCategoryRows(m_wndAvailable, m_wndChosen, [this](const NEWS_TYPE_ENTRY& row) {
        MarkChosen(row, true);
        if (!Has(m_vecChosen, row.key)) m_vecChosen.push_back(row.key);
    });
}

// Leaves m_vecChosen empty, which OnOK reads as a search in all categories.
void CDlgQXNewsSearch::OnRemoveAll() {
    MoveAllCategoryRows(m_wndChosen, m_wndAvailable, [this](const NEWS_TYPE_ENTRY& row) { MarkChosen(row, false); });
    m_vecChosen.clear();
}

// The index is found by pointer subtraction, so row must be an element of m_Categories; a copy of
// a row would give a meaningless index.
void CDlgQXNewsSearch::MarkChosen(const NEWS_TYPE_ENTRY& row, bool chosen) {
    m_Categories[static_cast<size_t>(&row - m_Categories.data())].flag = chosen ? 1 : 0;
}

// With "Copper" in the list, typing "cop" adds nothing and the text stays in the edit box. The
// other way round, "Copper" is still added when only "cop" is listed.
void CDlgQXNewsSearch::OnAddKeyword() {
    const std::string typed = m_wndKeyword.Text();
    if (typed.empty()) return;
    // A keyword that begins an entry of the list (letter case ignored) is not added again.
    const std::string upper = platform::GbkToUpper(typed);
    for (int i = 0; i < m_wndKeywords.GetCount(); ++i)
        if (platform::GbkToUpper(m_wndKeywords.GetText(i)).compare(0, upper.size(), upper) == 0) return;
    m_wndKeywords.AddString(typed);
    m_wndKeyword.SetText("");
}

void CDlgQXNewsSearch::OnDeleteKeyword() {
    // The index is negative when no keyword is selected.
    const int selected = m_wndKeywords.GetCurSel();
    if (selected >= 0) m_wndKeywords.DeleteString(selected);
}

void CDlgQXNewsSearch::OnOK() {
    for (int i = 0; i < m_wndKeywords.GetCount(); ++i) m_strKeywords += m_wndKeywords.GetText(i) + "/";
    // An empty choice marks every category instead of none.
    const bool all = m_vecChosen.empty();
    for (tagBigNewsCategory& big : m_arrCategories) {
        // The conditional applies to the whole "all || Has" expression, so the mark is 1 when
        // either holds. The sub-categories then copy it.
        big.m_nSelected = all || Has(m_vecChosen, big.m_cId) ? 1 : 0;
        for (tagNewsCategory& sub : big.m_aSub) sub.m_nSelected = big.m_nSelected;
    }
    // The counter goes up before the name is made: after two searches it becomes 3 and the name is
    // "检索3", the same as the title shown.
    ++m_nSearchCount;
    m_nKind = kSearchKind;
    m_strName = SearchName(m_nSearchCount);
    Dialog::OnOK();
}

// The kind and name are set in OnOK, so before that the result has kind 0 and no name from this
// dialog.
tag_news_template CDlgQXNewsSearch::Result() const {
    tag_news_template search;
    search.m_nKind = m_nKind;
    search.m_strText = m_strKeywords;
    search.m_strName = m_strName;
    search.m_aBig = m_arrCategories;
    return search;
}
