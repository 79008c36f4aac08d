/*
 * Turns a pane's node into a quote list with copied codes and columns, accepting only the view
 * types whose table row allows it.
 */
#include "pages/PaneCopy.h"

#include "pages/PageViewType.h"
#include "market/QuoteFieldTitles.h"
#include "pages/PageViews.h"
#include "pages/QuoteListColumns.h"

bool AcceptsPaneCopy(int viewType) {
    const PageViewRow* row = PageViewRowOf(viewType);
    return row && row->takesPastedPane;
}

void PastePaneCopy(CTree& node, const PaneCopy& copy, bool enlarged) {
    node.m_nPageViewType = PageViewType::QuoteList;
    node.m_CodeList = copy.codes;
    node.m_TitleList.clear();
    if (enlarged) {
        node.m_TitleList = copy.titles;
        node.m_nTitleWidth.fill(100);
        for (int i = 0; i < CTree::kTitleSlots; ++i) node.m_nTitleId[static_cast<size_t>(i)] = i;
        return;
    }
    node.m_nTitleId.fill(-1);
    node.m_nTitleWidth.fill(kUsualColumnWidth);
    // Counts filled slots, not titles. With known, unknown, known titles, the third goes to slot 1
    // with widths[2]. Known titles beyond the last slot still join m_TitleList, but get no id or
    // width.
    size_t column = 0;
    for (size_t i = 0; i < copy.titles.size(); ++i) {
        const int id = FindQuoteFieldId(copy.titles[i]);
        if (id < 0) continue;
        node.m_TitleList.push_back(copy.titles[i]);
        if (column >= node.m_nTitleId.size()) continue;
        if (i < copy.widths.size() && copy.widths[i] > 0) node.m_nTitleWidth[column] = copy.widths[i];
        node.m_nTitleId[column++] = id;
    }
}
