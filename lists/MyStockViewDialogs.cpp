// The grid's dialogs: the column titles chosen or one of them replaced,
// and the code list edited.
#include "feed/CurrentViewOfCode.h"
#include "lists/AddStock.h"
#include "lists/GridServiceCalls.h"
#include "lists/MyStockView.h"
#include "lists/MyTitleChange.h"
#include "lists/QuoteListNode.h"
#include "lists/StockDlg.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

using grid_calls::CollectActivePageCodes;
using grid_calls::MarkPageModified;
using grid_calls::PaceLog;
using grid_calls::PushPageHistory;

void CMyStockView::OnTitleSettings() {
    PaceLog(ClassName(), "抬头设置");
    if (m_Titles.empty()) return;
    CStockDlg dialog(this);
    dialog.m_nTitleType = TITLE_SET_QUOTE_LIST;
    dialog.m_listTitle = m_Titles;
    if (dialog.DoModal() != IDOK) return;
    ReplaceColumns(dialog.m_listTitle);
}

void CMyStockView::OnChangeColumnTitle() {
    PushPageHistory();
    if (m_nClickedColumn < 0) return;
    CMyTitleChange dialog(this);
    if (dialog.DoModal() != IDOK) return;
    if (!MarkPageModified()) return;
    const auto at = static_cast<size_t>(m_nClickedColumn);
    if (at < m_Titles.size()) m_Titles[at] = dialog.m_strTitle;
    if (m_pNode && at < m_pNode->m_TitleList.size()) m_pNode->m_TitleList[at] = dialog.m_strTitle;
    RebuildTitleFormats();
    Invalidate(true);
}

void CMyStockView::OnAddRemoveCodes() {
    PaceLog(ClassName(), "插入商品");
    EditCodeList();
}

void CMyStockView::EditCodeList() {
    CAddStock dialog(this);
    dialog.m_listCode = m_Codes;
    // NOTE: the shown-code registry is emptied only once the edit is taken:
    // a cancelled editor leaves the subscriptions and the alerts' watched
    // codes as they were (the collection below restores both).
    if (dialog.DoModal() != IDOK) return;
    PushPageHistory();
    if (!MarkPageModified()) return;
    m_Codes = dialog.m_listCode;
    if (m_pNode) m_pNode->m_CodeList = dialog.m_listCode;
    // The reload registers the rows on screen and sets the bars afresh.
    Reload();
    g_CurrentViewOfCode.Clear();
    CollectActivePageCodes();
    SaveCustomCodes();
    Invalidate(true);
}
