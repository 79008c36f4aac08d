#pragma once
// A compact news list made as a user makes one: the active pane split by its
// menu's "窗口操作", "横向拆分" (the bar placed with Enter), the blank pane the
// split leaves clicked, then its menu's "新增资讯" with the category dialog
// answered by `choose`.
#include <functional>
#include <string>
#include <vector>

#include "PageMenuPick.h"
#include "app/PageBook.h"
#include "pages/PageViewType.h"
#include "news/SetNewsType33.h"
#include "pages/NewsView4.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

// The active pane split by its menu (the bar placed with Enter) and the
// blank pane the split leaves clicked; null when a step failed. `byHand`:
// the menu is picked as a person picks it, through the window system.
inline platform::ui::Window* SplitOffABlankPane(CPageBook& book, bool byHand) {
    using namespace platform::ui;
    CTree* active = book.ShownRoot() ? SearchActive(book.ShownRoot()) : nullptr;
    Window* activeView = active ? book.ShownFrame()->ViewOf(active) : nullptr;
    if (!activeView) return nullptr;
    const std::vector<std::string> split{"窗口操作", "横向拆分"};
    const Point middle{activeView->ClientRect().Width() / 3, activeView->ClientRect().Height() / 3};
    if (!(byHand ? ChooseFromContextMenu(*activeView, middle, split) : PickFromPageMenu(*book.ShownFrame(), *activeView, split)))
        return nullptr;
    CTree* parent = SearchActive(book.ShownRoot());
    parent = parent ? parent->Parent() : nullptr;
    CTalvoSplitter* placed = parent ? book.ShownFrame()->SplitterOf(parent) : nullptr;
    if (!placed) return nullptr;
    TypeIntoWindow(*placed, "", VK_RETURN);
    CTree* blank = nullptr;
    for (CTree* half : {parent->m_pFirstChild.get(), parent->m_pSecondChild.get()})
        if (half && half->IsLeaf() && half->m_nPageViewType == PageViewType::Blank) blank = half;
    Window* blankView = blank ? book.ShownFrame()->ViewOf(blank) : nullptr;
    if (!blankView) return nullptr;
    ClickAsPerson(*blankView, {blankView->ClientRect().Width() / 2, blankView->ClientRect().Height() / 2});
    ProcessPendingEvents();
    return SearchActive(book.ShownRoot()) == blank ? blankView : nullptr;
}

// The compact list the active pane now shows; null for none.
inline CNewsView4* ShownCompactNews(CPageBook& book) {
    CTree* pane = SearchActive(book.ShownRoot());
    if (!pane || pane->m_nPageViewType != PageViewType::CompactNews) return nullptr;
    return dynamic_cast<CNewsView4*>(book.ShownFrame()->ViewOf(pane));
}

// The new list, or null when a step failed.
inline CNewsView4* AddCompactNewsPane(CPageBook& book, const std::function<void(CSetNewsType33&)>& choose) {
    using namespace platform::ui;
    Window* blankView = SplitOffABlankPane(book, false);
    if (!blankView) return nullptr;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CSetNewsType33*>(&window);
            if (!dialog) return IDCANCEL;
            choose(*dialog);
            return IDOK;
        });
        if (!PickFromPageMenu(*book.ShownFrame(), *blankView, {"新增资讯"})) return nullptr;
    }
    return ShownCompactNews(book);
}
