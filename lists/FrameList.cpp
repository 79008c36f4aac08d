/*
 * Turns keys and double clicks on the list into calls on the entry box or its links. The list
 * keeps no codes itself: a row number is an index into the box's m_RowCodes. While isAutoCycling
 * answers true, key releases and WM_KEYDOWN end here without reaching the base class.
 */
#include "lists/FrameList.h"

#include <string>

#include "lists/FrameEdit.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

int CFrameList::ChosenRow() const {
    const int selected = GetCurSel();
    // The bound is the number of codes, not of list rows: with 3 codes, row 3 gives -1.
    if (!m_pEdit || selected < 0 || selected >= static_cast<int>(m_pEdit->m_RowCodes.size())) return -1;
    return selected;
}

void CFrameList::OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    FrameEditLinks* links = m_pEdit ? &m_pEdit->Links() : nullptr;
    if (links && links->isAutoCycling && links->isAutoCycling()) return;
    if (key != VK_RETURN) {
        ListBox::OnKeyUp(key, repeatCount, flags);
        return;
    }
    const int row = ChosenRow();
    // A null m_pEdit also gives -1, so the calls below need no check.
    if (row < 0 || GetCount() == 0) return;
    m_pEdit->SetFocus();
    m_pEdit->ChooseRow(row);
    ListBox::OnKeyUp(key, repeatCount, flags);
}

void CFrameList::OnLButtonDblClk(uint32_t flags, Point point) {
    const int row = ChosenRow();
    if (row < 0) return;
    // The box keeps its text.
    if (m_pEdit->Links().addStock) m_pEdit->Links().addStock(m_pEdit->m_RowCodes[static_cast<size_t>(row)]);
    ListBox::OnLButtonDblClk(flags, point);
}

bool CFrameList::PreTranslateMessage(const Message& message) {
    FrameEditLinks* links = m_pEdit ? &m_pEdit->Links() : nullptr;
    if (message.number == WM_KEYDOWN && links && links->isAutoCycling && links->isAutoCycling()) return false;
    if (message.number == WM_CHAR && links) {
        if (links->isSideBarVisible && links->isSideBarVisible()) {
            if (links->hideSideBar) links->hideSideBar();
        } else {
            m_pEdit->SetText(std::string(1, static_cast<char>(message.wParam)));
            m_pEdit->SetFocus();
            // Puts the caret behind the character, so the next one typed follows it.
            m_pEdit->SetSel(1, 1);
        }
        return true;
    }
    return ListBox::PreTranslateMessage(message);
}
