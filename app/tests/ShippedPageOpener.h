#pragma once
// Opens a shipped page as a user does: Ctrl+O's "调入页面", "默认页面", the
// page's row.
#include <string>

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/OpenPage.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"

// The active pane's view of the shipped page `name`; null when it did not open.
inline platform::ui::Window* OpenShippedPageView(CMainFrame& frame, const std::string& name) {
    bool listed = false;
    platform::ui::SetModalAnswerForTests([&listed, &name](platform::ui::Window& window) {
        if (auto* open = dynamic_cast<COpenPage*>(&window)) {
            platform::ui::TreeCtrl& tree = open->m_wndTree;
            const platform::ui::TreeItem defaults = tree.GetRootItem(0);
            for (int i = 0; i < tree.GetChildCount(defaults); ++i)
                if (tree.GetItemText(tree.GetChildItem(defaults, i)) == name) {
                    tree.SelectItem(tree.GetChildItem(defaults, i));
                    listed = true;
                }
        }
        return platform::ui::IDOK;
    });
    platform::ui::PressKeyWithControl(frame, 'O');
    platform::ui::ProcessPendingEvents();
    EXPECT_TRUE(listed) << "the open-page dialog lists the shipped page " << name;
    CTree* active = frame.PageBook().ShownRoot() ? SearchActive(frame.PageBook().ShownRoot()) : nullptr;
    if (!active || !frame.PageBook().ShownFrame()) return nullptr;
    return frame.PageBook().ShownFrame()->ViewOf(active);
}
