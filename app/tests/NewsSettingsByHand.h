#pragma once
// The terminal on the news view, shown on the screen so that the window
// system takes a person's clicks, with a person's clicks on the settings
// dialogs' category trees.
#include <gtest/gtest.h>

#include <string>

#include "NewsAppFixture.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"

class NewsSettingsByHand : public NewsViewApp {
protected:
    void SetUp() override {
        NewsViewApp::SetUp();
        ASSERT_TRUE(StartOnTheNewsView());
        // On the screen, as a person has it: the window system takes the clicks.
        frame->Show(ShowCommand::Show);
        ProcessPendingEvents();
    }
    // A person's double click on the group's row opens it; false when it is
    // not in sight or stays shut.
    static bool OpenGroupAsPerson(TreeCtrl& tree, const std::string& group) {
        for (TreeItem item = tree.GetRootItem(0); item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) != group) continue;
            const Rect row = tree.GetItemRect(item);
            if (row.IsEmpty()) return false;
            DoubleClickAsPerson(tree, Point{row.right - 4, (row.top + row.bottom) / 2});
            return tree.IsExpanded(item);
        }
        return false;
    }
    // A person's held click on the item's box; false when it is not in sight.
    static bool ClickBoxAsPerson(TreeCtrl& tree, TreeItem item) {
        const Rect box = item ? tree.GetStateIconRect(item) : Rect{};
        if (box.IsEmpty() || box.bottom > tree.ClientRect().Height()) return false;
        ClickAsPerson(tree, Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        return true;
    }
    // The big category's group opened and the sub-category's box clicked.
    static bool TickAsPerson(TreeCtrl& tree, const std::string& big, const std::string& sub) {
        return OpenGroupAsPerson(tree, big) && ClickBoxAsPerson(tree, SubItem(tree, big, sub));
    }
    // A person's held click on the item's text; false when it is not in sight.
    static bool ClickItemAsPerson(TreeCtrl& tree, TreeItem item) {
        const Rect row = item ? tree.GetItemRect(item) : Rect{};
        if (row.IsEmpty() || row.bottom > tree.ClientRect().Height()) return false;
        ClickAsPerson(tree, Point{row.left + 8, (row.top + row.bottom) / 2});
        return true;
    }
    // 设  置 → 新闻设置 from the news view's context menu.
    bool ChooseNewsSettings() {
        const Rect list = newsView->ClientRect();
        return ChooseFromContextMenu(*newsView, Point{list.Width() / 2, list.Height() / 2}, {"设  置", "新闻设置"});
    }
};
