/*
 * Moves news categories between two list boxes and keeps the letters of the chosen ones in step.
 * OnInitDialog loads the category table and splits its rows between the lists by the letters in
 * m_vecSelected, so these must be set before the dialog opens. A list item stands for a table row
 * through that row's address, which ties both lists to m_Categories. The four move handlers then
 * change the lists and m_vecSelected together.
 */
#include "news/DlgSetNewsType.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/controls/DialogSkin.h"
#include "common/controls/SkinButtons.h"
#include "news/NewsCategoryLists.h"

using namespace platform::ui;

namespace {

constexpr SkinButtonSpec kButtons[] = {
    {IDOK, 565, 566},
    {IDCANCEL, 562, 563},
    {CDlgSetNewsType::IDC_ADD, 629, 630},
    {CDlgSetNewsType::IDC_REMOVE, 631, 632},
    {CDlgSetNewsType::IDC_ADD_ALL, 627, 628},
    {CDlgSetNewsType::IDC_REMOVE_ALL, 625, 626},
};
constexpr int kHeaderHeight = 63;

// The item that stands for `row`; -1 when none.
int FindRow(const ListBox& list, const NEWS_TYPE_ENTRY& row) {
    // Items are matched by address, so `row` must be a reference into the table the lists were
    // filled from; a copy with equal fields finds nothing.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == reinterpret_cast<uintptr_t>(&row)) return i;
    return -1;
}

}  // namespace

DialogTemplate CDlgSetNewsType::SetNewsTypeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "新闻类型选择";
    t.width = 230;
    t.height = 170;
    t.fontPoints = 12;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    t.items = {
        {ControlKind::ListBox, IDC_AVAILABLE, "", 12, 48, 76, 88, list},
        {ControlKind::ListBox, IDC_CHOSEN, "", 142, 48, 76, 88, list},
        {ControlKind::Button, IDC_ADD, ">", 100, 54, 30, 14, button},
        {ControlKind::Button, IDC_REMOVE, "<", 100, 74, 30, 14, button},
        {ControlKind::Button, IDC_ADD_ALL, ">>", 100, 94, 30, 14, button},
        {ControlKind::Button, IDC_REMOVE_ALL, "<<", 100, 114, 30, 14, button},
        {ControlKind::Button, IDOK, "确定", 112, 150, 40, 12, button},
        {ControlKind::Button, IDCANCEL, "取消", 170, 150, 40, 12, button},
    };
    return t;
}

CDlgSetNewsType::CDlgSetNewsType(Window* parent) : Dialog(SetNewsTypeTemplate(), parent) {
    BindControl(IDC_AVAILABLE, m_wndAvailable);
    BindControl(IDC_CHOSEN, m_wndChosen);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

const NEWS_TYPE_ENTRY* CDlgSetNewsType::RowOf(char letter) const {
    // The search stops after the m_nCategories loaded rows, because the rest of the fixed array
    // holds no loaded category. The pointer returned refers into m_Categories, as FindRow needs.
    const auto end = m_Categories.begin() + m_nCategories;
    const auto row = std::find_if(m_Categories.begin(), end, [&](const NEWS_TYPE_ENTRY& e) { return e.key == letter; });
    return row == end ? nullptr : &*row;
}

bool CDlgSetNewsType::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    LoadSkinButtons(m_Buttons, kButtons);
    // Measured from the right edge, OK spans 186 to 101 pixels and Cancel 95 to 10, which leaves 6
    // between them and a margin of 10.
    Item(IDOK)->Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    Item(IDCANCEL)->Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    LoadNewsTypes(m_Categories.data(), &m_nCategories, m_Classes.data(), &m_nClasses);
    for (int i = 0; i < m_nCategories; ++i) InsertCategoryRow(m_wndAvailable, -1, m_Categories[static_cast<size_t>(i)]);
    m_wndAvailable.SetCurSel(0);
    for (const char letter : m_vecSelected) {
        const NEWS_TYPE_ENTRY* row = RowOf(letter);
        // A letter with no table row gets no item, yet stays in m_vecSelected.
        if (!row) continue;
        InsertCategoryRow(m_wndChosen, -1, *row);
        // NOTE: the chosen category leaves the available list by its row, not
        // by the first name that begins with its own: "要闻" would take
        // "要闻精选" away and stay choosable twice.
        if (const int shown = FindRow(m_wndAvailable, *row); shown >= 0) m_wndAvailable.DeleteString(shown);
    }
    return true;
}

bool CDlgSetNewsType::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_ADD: OnAdd(); return true;
    case IDC_REMOVE: OnRemove(); return true;
    case IDC_ADD_ALL: OnAddAll(); return true;
    case IDC_REMOVE_ALL: OnRemoveAll(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

// The letter check comes before the move, so a refused row leaves both lists and the letters as
// they were. The row pointer stays usable after the move because it refers to the table, not to
// the list item.
void CDlgSetNewsType::OnAdd() {
    const NEWS_TYPE_ENTRY* row = CategoryRowAt(m_wndAvailable, m_wndAvailable.GetCurSel());
    if (!row || std::find(m_vecSelected.begin(), m_vecSelected.end(), row->key) != m_vecSelected.end()) return;
    MoveSelectedCategoryRow(m_wndAvailable, m_wndChosen, -1);
    m_vecSelected.push_back(row->key);
}

void CDlgSetNewsType::OnRemove() {
    const NEWS_TYPE_ENTRY* row = MoveSelectedCategoryRow(m_wndChosen, m_wndAvailable, -1);
    if (!row) return;
    // Erasing by letter keeps the others in the order chosen: A, B, C without B gives A, C.
    if (const auto letter = std::find(m_vecSelected.begin(), m_vecSelected.end(), row->key); letter != m_vecSelected.end())
        m_vecSelected.erase(letter);
}

void CDlgSetNewsType::OnAddAll() {
    // NOTE: a letter is chosen once: a category already on the chosen side
    // is not added to the letters a second time.
    MoveAllCategoryRows(m_wndAvailable, m_wndChosen, [this](const NEWS_TYPE_ENTRY& row) {
        if (std::find(m_vecSelected.begin(), m_vecSelected.end(), row.key) == m_vecSelected.end())
            m_vecSelected.push_back(row.key);
    });
}

void CDlgSetNewsType::OnRemoveAll() {
    MoveAllCategoryRows(m_wndChosen, m_wndAvailable);
    // Clearing outright also drops letters for which no item was shown.
    m_vecSelected.clear();
}

// OnPaint fills the whole client area itself, so a separate erase would only add flicker.
bool CDlgSetNewsType::OnEraseBackground(DeviceContext&) { return false; }

void CDlgSetNewsType::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, Rgb(255, 255, 255));
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client));
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\colorful_bg(for7-21-33).bmp",
                     Rect{client.left, client.top, client.right, client.top + kHeaderHeight});
}
