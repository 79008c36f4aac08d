/*
 * Copies the forex list's titles into a node that has none, resetting ids and widths.
 */
#include "pages/QuoteListColumns.h"

#include "market/QuoteFieldTitles.h"

void GiveUsualColumns(CTree& node) {
    if (!node.m_TitleList.empty()) return;
    for (const char* title : ForexListTitle) node.m_TitleList.emplace_back(title);
    node.m_nTitleId.fill(-1);
    node.m_nTitleWidth.fill(kUsualColumnWidth);
}
