/*
 * Seeds a modal dialog with the node's current strip titles and writes the choice back only on OK.
 */
#include "app/ChartStripTitles.h"

#include "app/AppServices.h"
#include "app/PageBook.h"
#include "chart/DrawGraphView.h"
#include "lists/StockDlg.h"
#include "pages/Tree.h"
#include "platform/ui/Messages.h"

bool EditChartStripTitles(CDrawGraphView& chart, CPageBook& pages) {
    auto* node = dynamic_cast<CTree*>(chart.Node());
    if (!node) return false;
    WritePaceLog("CDrawGraphView抬头设置");
    CStockDlg dialog(&chart);
    dialog.m_nTitleType = TITLE_SET_QUOTE_LIST;
    dialog.m_listTitle = node->StripTitles();
    // Cancel returns true as well, since false is kept for a chart without a tree node.
    if (dialog.DoModal() != platform::ui::IDOK) return true;
    // Pushed while the node still holds its old titles.
    pages.PushPageHistory(0);
    node->m_TitleList = dialog.m_listTitle;
    node->m_nFirstTitle = 0;
    pages.SetModify(1);
    chart.Invalidate(false);
    return true;
}
