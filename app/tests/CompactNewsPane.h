#pragma once
// A compact news list made as a user makes one: the active pane split by its
// menu's "窗口操作", "横向拆分" (the bar placed with Enter), the blank pane the
// split leaves clicked, then its menu's "新增资讯" with the category dialog
// answered by `choose`.
#include <functional>

#include "PageMenuPick.h"
#include "app/PageBook.h"
#include "chart/PageViewType.h"
#include "news/SetNewsType33.h"
#include "pages/NewsView4.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

// The new list, or null when a step failed.
inline CNewsView4* AddCompactNewsPane(CPageBook& book, const std::function<void(CSetNewsType33&)>& choose) {
    using namespace platform::ui;
    CTree* active = book.ShownRoot() ? SearchActive(book.ShownRoot()) : nullptr;
    Window* activeView = active ? book.ShownFrame()->ViewOf(active) : nullptr;
    if (!activeView || !PickFromPageMenu(*book.ShownFrame(), *activeView, {"窗口操作", "横向拆分"})) return nullptr;
    CTree* split = SearchActive(book.ShownRoot());
    split = split ? split->Parent() : nullptr;
    CTalvoSplitter* placed = split ? book.ShownFrame()->SplitterOf(split) : nullptr;
    if (!placed) return nullptr;
    TypeIntoWindow(*placed, "", VK_RETURN);
    CTree* blank = nullptr;
    for (CTree* half : {split->m_pFirstChild.get(), split->m_pSecondChild.get()})
        if (half && half->IsLeaf() && half->m_nPageViewType == PageViewType::Blank) blank = half;
    Window* blankView = blank ? book.ShownFrame()->ViewOf(blank) : nullptr;
    if (!blankView) return nullptr;
    ClickAsPerson(*blankView, {blankView->ClientRect().Width() / 2, blankView->ClientRect().Height() / 2});
    ProcessPendingEvents();
    if (SearchActive(book.ShownRoot()) != blank) return nullptr;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CSetNewsType33*>(&window);
            if (!dialog) return IDCANCEL;
            choose(*dialog);
            return IDOK;
        });
        if (!PickFromPageMenu(*book.ShownFrame(), *blankView, {"新增资讯"})) return nullptr;
    }
    CTree* pane = SearchActive(book.ShownRoot());
    if (!pane || pane->m_nPageViewType != PageViewType::CompactNews) return nullptr;
    return dynamic_cast<CNewsView4*>(book.ShownFrame()->ViewOf(pane));
}
