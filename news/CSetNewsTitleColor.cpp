/*
 * Edits the title colours of news sub-categories on a private copy of the category table. The two
 * combo boxes set m_nBig and m_nSub, and Shown turns that pair into the entry being edited. The
 * colour button holds the current colour, so a change of selection first stores it in the old
 * entry and then loads that of the new one. OnOK stores the last colour the same way before it
 * copies the entries to the table; until then the table is unchanged.
 */
#include "news/CSetNewsTitleColor.h"

#include <algorithm>
#include <cstring>

using namespace platform::ui;

namespace {

DialogTemplate TitleColorTemplate() {
    DialogTemplate t;
    t.id = CCSetNewsTitleColor::kTemplateId;
    t.caption = "新闻标题色彩设置";
    t.width = 200;
    t.height = 110;
    t.fontPoints = 12;
    const uint32_t combo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0, "新闻大类:", 12, 14, 50, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::ComboBox, CCSetNewsTitleColor::IDC_BIG, "", 64, 12, 120, 100, combo},
        {ControlKind::Static, 0, "新闻小类:", 12, 34, 50, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::ComboBox, CCSetNewsTitleColor::IDC_SUB, "", 64, 32, 120, 100, combo},
        {ControlKind::Static, 0, "色彩选择:", 12, 54, 50, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::Button, CCSetNewsTitleColor::IDC_COLOR, "", 64, 52, 40, 14, button},
        {ControlKind::Button, IDOK, "确定", 80, 90, 40, 12, button},
        {ControlKind::Button, IDCANCEL, "取消", 130, 90, 40, 12, button},
    };
    return t;
}

}  // namespace

// The table is held by reference and must outlive the dialog. It is read only when OnInitDialog
// takes the copy.
CCSetNewsTitleColor::CCSetNewsTitleColor(NewsBigTypeTable& table, Window* parent)
    : Dialog(TitleColorTemplate(), parent), m_Table(table) {
    BindControl(IDC_BIG, m_wndBig);
    BindControl(IDC_SUB, m_wndSub);
    BindControl(IDC_COLOR, m_wndColor);
    BindControl(IDOK, m_Buttons[0]);
    BindControl(IDCANCEL, m_Buttons[1]);
}

// Both indices are clamped to the table's bounds, so the reference is to an existing element even
// for a category without entries.
NEWS_TYPE_COLOR& CCSetNewsTitleColor::Shown() {
    NEWS_BIG_TYPE& big = m_Copy[static_cast<size_t>(std::clamp(m_nBig, 0, kNewsBigTypes - 1))];
    return big.entries[std::clamp(m_nSub, 0, kNewsSubTypes - 1)];
}

// Mode 1 reads the m_nBig that mode 0 sets, so mode 0 has to run first. Empty categories are
// skipped, so a list position is not a table index: if only categories 0 and 2 have entries, item
// 1 carries the data 2.
void CCSetNewsTitleColor::InitialCombox(int mode) {
    if (mode == 0) {
        m_wndBig.ResetContent();
        m_nBig = 0;
        for (int i = 0; i < kNewsBigTypes; ++i) {
            const NEWS_BIG_TYPE& big = m_Copy[static_cast<size_t>(i)];
            if (big.count <= 0) continue;
            const int item = m_wndBig.AddString(NewsFieldText(big.name, sizeof big.name));
            m_wndBig.SetItemData(item, static_cast<uintptr_t>(i));
        }
        if (m_wndBig.GetCount() > 0) {
            m_wndBig.SetCurSel(0);
            m_nBig = static_cast<int>(m_wndBig.GetItemData(0));
        }
        return;
    }
    m_wndSub.ResetContent();
    const NEWS_BIG_TYPE& big = m_Copy[static_cast<size_t>(m_nBig)];
    // No entry is skipped here, so the list position is the entry index and OnSelchangeCombSubType
    // can use it directly.
    for (int i = 0; i < std::min(big.count, kNewsSubTypes); ++i)
        m_wndSub.AddString(NewsFieldText(big.entries[i].name, sizeof big.entries[i].name));
    if (m_wndSub.GetCount() > 0) m_wndSub.SetCurSel(0);
    m_nSub = 0;
}

bool CCSetNewsTitleColor::OnInitDialog() {
    Dialog::OnInitDialog();
    m_Copy = m_Table;
    InitialCombox(0);
    InitialCombox(1);
    m_wndColor.m_Color = Shown().color;
    m_Buttons[0].LoadBitmaps(565, 566);
    m_Buttons[1].LoadBitmaps(562, 563);
    const Rect client = ClientRect();
    Item(IDOK)->Move(Rect::FromSize(client.right - 196, client.bottom - 30, 85, 24));
    Item(IDCANCEL)->Move(Rect::FromSize(client.right - 105, client.bottom - 30, 85, 24));
    return true;
}

bool CCSetNewsTitleColor::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_BIG && notifyCode == CBN_SELCHANGE) {
        OnSelchangeCombBigType();
        return true;
    }
    if (id == IDC_SUB && notifyCode == CBN_SELCHANGE) {
        OnSelchangeCombSubType();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CCSetNewsTitleColor::OnSelchangeCombBigType() {
    const int selected = m_wndBig.GetCurSel();
    if (selected < 0) return;
    // Shown still means the old entry here; storing the colour after the indices change would put
    // it in the wrong one.
    Shown().color = m_wndColor.m_Color;
    m_nBig = static_cast<int>(m_wndBig.GetItemData(selected));
    m_nSub = 0;
    m_wndColor.m_Color = Shown().color;
    InitialCombox(1);
    m_wndColor.Invalidate(false);
}

void CCSetNewsTitleColor::OnSelchangeCombSubType() {
    const int selected = m_wndSub.GetCurSel();
    if (selected < 0) return;
    Shown().color = m_wndColor.m_Color;
    m_nSub = selected;
    m_wndColor.m_Color = Shown().color;
    m_wndColor.Invalidate(false);
}

void CCSetNewsTitleColor::OnOK() {
    // The colour picked since the last change of selection exists only in the button until this
    // line.
    Shown().color = m_wndColor.m_Color;
    Shown().useDefault = 0;
    // Only the sub-category entries go back; counts and big names stay.
    for (size_t i = 0; i < m_Table.size(); ++i)
        std::memcpy(m_Table[i].entries, m_Copy[i].entries, sizeof m_Table[i].entries);
    Dialog::OnOK();
}
