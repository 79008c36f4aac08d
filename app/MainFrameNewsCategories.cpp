// The frame's news categories: read when the frame is made, their colours
// written back when it goes, and handed to the page panes that filter
// titles by them.
#include "app/MainFrame.h"

#include "news/NewsCategoryTable.h"
#include "pages/Tree.h"

void CMainFrame::GetNewsTitleInfo() { LoadNewsCategories(NewsCategoryTable()); }

void CMainFrame::SaveNewsTitleInfo() { SaveNewsCategoryColors(NewsCategoryTable()); }

void CMainFrame::CopyNewsCategories(std::vector<tagBigNewsCategory>& categories) {
    const NewsBigTypeTable& table = NewsCategoryTable();
    categories.assign(kNewsBigTypes, tagBigNewsCategory{});
    for (int i = 0; i < kNewsBigTypes; ++i) {
        const NEWS_BIG_TYPE& big = table[static_cast<size_t>(i)];
        tagBigNewsCategory& to = categories[static_cast<size_t>(i)];
        to.m_cId = static_cast<char>('A' + i);
        to.m_strName = NewsFieldText(big.name, sizeof big.name);
        for (int j = 0; j < big.count; ++j) {
            const NEWS_TYPE_COLOR& entry = big.entries[j];
            to.m_aSub.push_back({entry.code[1], 0, NewsFieldText(entry.name, sizeof entry.name)});
        }
    }
}
