/*
 * Moves names from a list of rows to a list of picks and hands the picks back in order.
 * SetSelection has to come before the dialog is initialised, because OnInitDialog is where the
 * names become rows. A pick is recorded in three places, the row's checked flag, the right-hand
 * list and m_Picked, and Pick, OnRemove and OnClearAll change all three together. The row number
 * stored in each m_Picked entry leads a removal back to its row.
 */
#include "news/SetNewsType33.h"

#include <cstdlib>
#include "common/controls/SkinButtons.h"

using namespace platform::ui;

namespace {

// The constructor binds the buttons and OnInitDialog loads their pictures from this same table.
// Its eight entries match the size of m_Buttons, so a ninth needs room there too.
constexpr SkinButtonSpec kButtons[] = {
    {CSetNewsType33::IDC_DOWN, 635, 636},      {CSetNewsType33::IDC_UP, 633, 634},
    {CSetNewsType33::IDC_REMOVE, 631, 632},    {IDOK, 565, 566},
    {IDCANCEL, 562, 563},                      {CSetNewsType33::IDC_SELECT_ALL, 627, 628},
    {CSetNewsType33::IDC_CLEAR_ALL, 625, 626}, {CSetNewsType33::IDC_ADD, 629, 630},
};

}  // namespace

DialogTemplate CSetNewsType33::NewsTypeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "选择资讯";
    t.width = 212;
    t.height = 159;
    t.fontPoints = 12;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // LBS_NOTIFY makes the lists report LBN_SELCHANGE; without it a click on a name on the left
    // would not reach OnAdd.
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    t.items = {
        {ControlKind::ListBox, IDC_AVAILABLE, "", 13, 13, 73, 115, list | LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL},
        {ControlKind::ListBox, IDC_PICKED, "", 129, 13, 73, 115, list},
        {ControlKind::Button, IDC_ADD, ">", 100, 29, 29, 14, button},
        {ControlKind::Button, IDC_REMOVE, "移走商品<<", 100, 47, 29, 14, button},
        {ControlKind::Button, IDC_SELECT_ALL, "全选", 100, 65, 29, 14, button},
        {ControlKind::Button, IDC_CLEAR_ALL, "全部清除", 100, 84, 29, 14, button},
        {ControlKind::Button, IDC_UP, "up", 100, 104, 29, 14, WS_CHILD | BS_OWNERDRAW},
        {ControlKind::Button, IDC_DOWN, "down", 100, 123, 29, 14, WS_CHILD | BS_OWNERDRAW},
        {ControlKind::Button, IDOK, "确定", 101, 142, 40, 11, button},
        {ControlKind::Button, IDCANCEL, "取消", 158, 142, 40, 11, button},
    };
    return t;
}

CSetNewsType33::CSetNewsType33(Window* parent) : Dialog(NewsTypeTemplate(), parent) {
    BindControl(IDC_AVAILABLE, m_wndAvailable);
    BindControl(IDC_PICKED, m_wndPicked);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

// For "A,,B," the pieces are "A", an empty one and "B". The empty piece still gets a row and a
// number, but Pick passes over it. Names are appended, so a second call adds to those of the
// first.
void CSetNewsType33::SetSelection(std::string_view names) {
    size_t from = 0;
    for (size_t comma = names.find(','); comma != std::string_view::npos; comma = names.find(',', from)) {
        m_Names.emplace_back(names.substr(from, comma - from));
        from = comma + 1;
    }
}

void CSetNewsType33::GetSelection(std::vector<std::string>& picked) const { picked = m_Picked; }

bool CSetNewsType33::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    LoadSkinButtons(m_Buttons, kButtons);
    // Both buttons are placed from the lower right corner: OK reaches from right - 186 to right -
    // 101 and Cancel from right - 95 to right - 10, which leaves 6 between them.
    Item(IDOK)->Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    Item(IDCANCEL)->Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    if (!m_Names.empty()) {
        m_wndAvailable.SetRedraw(false);
        // The list is emptied before m_Items because it was given bare pointers to those rows; the
        // other order would leave it pointing at freed ones.
        m_wndAvailable.ResetContent();
        m_Items.clear();
        for (const std::string& name : m_Names) {
            // Each row has its own allocation, so the pointer given to the list stays good when
            // m_Items grows. A row's place here is the index that Pick writes into its entry.
            m_Items.push_back(std::make_unique<FREE_LIST_ITEM>(FREE_LIST_ITEM{name, 0}));
            m_wndAvailable.AddItem(m_Items.back().get());
        }
        m_wndAvailable.SetRedraw(true);
        m_wndAvailable.SetCurSel(0);
    }
    return true;
}

bool CSetNewsType33::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_AVAILABLE:
        if (notifyCode == LBN_SELCHANGE) OnAdd();
        return true;
    case IDC_ADD: OnAdd(); return true;
    case IDC_REMOVE: OnRemove(); return true;
    case IDC_SELECT_ALL: OnSelectAll(); return true;
    case IDC_CLEAR_ALL: OnClearAll(); return true;
    case IDC_UP:
    case IDC_DOWN: return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

// Null for an index outside the rows, so Pick and OnRemove can pass an unchecked number, such as
// one read back from an entry's text.
FREE_LIST_ITEM* CSetNewsType33::Row(int index) const {
    return index >= 0 && index < static_cast<int>(m_Items.size()) ? m_Items[static_cast<size_t>(index)].get()
                                                                  : nullptr;
}

// A checked row is passed over, so picking it again adds no duplicate. Row 2 named "Gold" becomes
// the entry "Gold,2"; the number tells apart rows that share a name.
void CSetNewsType33::Pick(int index) {
    FREE_LIST_ITEM* item = Row(index);
    if (!item || item->checked || item->text.empty()) return;
    m_wndPicked.SetCurSel(m_wndPicked.AddString(item->text));
    item->checked = 1;
    m_Picked.push_back(item->text + "," + std::to_string(index));
}

void CSetNewsType33::OnAdd() {
    // NOTE: the list's one selection stands for its anchor.
    const int anchor = m_wndAvailable.GetCurSel();
    if (anchor < 0) return;
    Pick(anchor);
    m_wndAvailable.SetFocus();
    m_wndAvailable.Invalidate();
}

void CSetNewsType33::OnRemove() {
    const int selected = m_wndPicked.GetCurSel();
    if (selected < 0) return;
    const std::string text = m_wndPicked.GetText(selected);
    m_wndPicked.DeleteString(selected);
    // NOTE: the entry is found by its whole name: a name inside another
    // ("A" in "AB") would take the other's entry away.
    for (auto entry = m_Picked.begin(); entry != m_Picked.end(); ++entry) {
        // The last comma parts name and index: in "AB,3" it stands at 2, so "AB" is compared with
        // the removed text and 3 is read from behind it.
        const size_t comma = entry->rfind(',');
        if (comma == std::string::npos || entry->compare(0, comma, text) != 0 || comma != text.size()) continue;
        // The index is read before the erase, which destroys the entry and makes the iterator
        // invalid; the loop must therefore end at the break and not step on.
        const int index = std::atoi(entry->c_str() + comma + 1);
        m_Picked.erase(entry);
        if (FREE_LIST_ITEM* item = Row(index); item && item->text == text) {
            item->checked = 0;
            m_wndAvailable.Invalidate();
        }
        break;
    }
    const int count = m_wndPicked.GetCount();
    // The selection stays at the same position, or moves to the new last row: removing row 2 of
    // three selects row 1, removing row 0 selects row 0. Repeated presses thus take away one name
    // after another.
    if (count > 0) m_wndPicked.SetCurSel(selected < count ? selected : count - 1);
}

void CSetNewsType33::OnSelectAll() {
    // Pick skips rows already checked, so earlier picks keep their places and the rest follow in
    // row order.
    for (int i = 0; i < static_cast<int>(m_Items.size()); ++i) Pick(i);
    m_wndAvailable.Invalidate();
}

void CSetNewsType33::OnClearAll() {
    m_wndPicked.ResetContent();
    m_Picked.clear();
    // The rows stay and only lose their check, so the same names can be picked again.
    for (const auto& item : m_Items) item->checked = 0;
    m_wndAvailable.Invalidate();
}
