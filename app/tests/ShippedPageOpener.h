#pragma once
// Opens a page as a user does: Ctrl+O's "调入页面", "默认页面" or "用户页面",
// the page's row.
#include <string>

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/OpenPage.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"

// The open-page dialog's groups of pages, in the order of its tree.
enum class PageGroupRow { Shipped = 0, User = 1 };

// Selects the open-page dialog's row of the page `name` of a group; false
// when the group lists no such page.
inline bool SelectListedPage(COpenPage& open, PageGroupRow group, const std::string& name) {
    platform::ui::TreeCtrl& tree = open.m_wndTree;
    const platform::ui::TreeItem pages = tree.GetRootItem(static_cast<int>(group));
    for (int i = 0; i < tree.GetChildCount(pages); ++i)
        if (tree.GetItemText(tree.GetChildItem(pages, i)) == name) {
            tree.SelectItem(tree.GetChildItem(pages, i));
            return true;
        }
    return false;
}

// The active pane's view of the page `name` of a group of Ctrl+O's tree;
// null when it did not open.
inline platform::ui::Window* OpenListedPageView(CMainFrame& frame, PageGroupRow group, const std::string& name) {
    bool listed = false;
    platform::ui::SetModalAnswerForTests([&listed, &name, group](platform::ui::Window& window) {
        if (auto* open = dynamic_cast<COpenPage*>(&window)) listed = SelectListedPage(*open, group, name) || listed;
        return platform::ui::IDOK;
    });
    platform::ui::PressKeyWithControl(frame, 'O');
    platform::ui::ProcessPendingEvents();
    // The answer holds this call's locals: it must not answer later dialogs.
    platform::ui::SetModalAnswerForTests(nullptr);
    EXPECT_TRUE(listed) << "the open-page dialog lists the page " << name;
    CTree* active = frame.PageBook().ShownRoot() ? SearchActive(frame.PageBook().ShownRoot()) : nullptr;
    if (!active || !frame.PageBook().ShownFrame()) return nullptr;
    return frame.PageBook().ShownFrame()->ViewOf(active);
}

// The active pane's view of the shipped page `name`; null when it did not open.
inline platform::ui::Window* OpenShippedPageView(CMainFrame& frame, const std::string& name) {
    return OpenListedPageView(frame, PageGroupRow::Shipped, name);
}
