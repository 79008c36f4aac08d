// The news settings' keyword and type dialogs as a person uses them, each
// opened from 新闻设置 (the news view's context menu) with held clicks: a
// keyword combination added, then given a second keyword; a tab renamed; a
// category combination given another category. The pane's tabs show it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NewsSettingsByHand.h"
#include "RetypeBox.h"
#include "news/DlgSetNewsTab.h"
#include "news/NewsCategoryDialogs.h"
#include "news/NewsKeywordDialogs.h"
#include "news/NewsView.h"
#include "pages/Tree.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Drives the settings dialog and the boxes it opens through simulated clicks and keys, then
// compares the stored templates with what the pane displays. Each test passes its steps to
// InTheSettings, which runs them while the dialog is open. A step that opens a further box sets up
// a watch for it first and clicks the opening button afterwards. Handlers report through captured
// flags and strings, which the test reads once the settings have closed. The outcome is then
// checked twice, in newsNode's m_NewsTemplate and in newsView's tabs or titles.
class NewsKeywordsByHand : public NewsSettingsByHand {
protected:
    // 新闻设置 opened from the pane's menu, `act` run on it, then Escape.
    void InTheSettings(const std::function<void(CDlgSetNewsTab&)>& act) {
        bool showed = false;
        // The watch has to exist before the menu choice below, because `act` can only run while
        // the dialog is open.
        const WindowWatch settings = WhenShown<CDlgSetNewsTab>([&](CDlgSetNewsTab& dialog) {
            showed = true;
            act(dialog);
            TypeAsPerson("", VK_ESCAPE);
            // Fallback for an Escape that did not end the dialog: without it the modal loop would
            // keep running and the test would hang.
            if (!IsModalEnded(dialog)) dialog.EndDialog(IDCANCEL);
        });
        // ASSERT_TRUE returns from this helper only, so the calling test carries on after a
        // failure here. That is why the tests check flags of their own afterwards.
        ASSERT_TRUE(ChooseNewsSettings());
        ProcessPendingEvents();
        EXPECT_TRUE(showed) << "新闻设置 opened";
    }
    // The group's template item of this text; null when there is none.
    static TreeItem TemplateItem(TreeCtrl& tree, const std::string& group, const std::string& name) {
        for (TreeItem item = tree.GetRootItem(0); item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) != group) continue;
            // The group is opened before its children are searched, so that the item returned can
            // be clicked in the tree.
            if (!tree.IsExpanded(item)) OpenGroupAsPerson(tree, group);
            // An empty `name` matches at once and gives the group's first child.
            for (int i = 0; i < tree.GetChildCount(item); ++i)
                if (name.empty() || tree.GetItemText(tree.GetChildItem(item, i)) == name) return tree.GetChildItem(item, i);
        }
        return nullptr;
    }
    // The pane's tab of this text clicked; false when there is none.
    bool ShowTab(const std::string& text) {
        CNew_Tab& strip = newsView->TabStrip();
        for (int tab = 0; tab < strip.GetItemCount(); ++tab) {
            if (strip.ItemText(tab) != text) continue;
            const Rect place = strip.ItemRect(tab);
            // A tab without a visible rectangle cannot be clicked, so it counts as a failure too.
            if (place.IsEmpty()) return false;
            // The click goes to the middle of the tab: with left 10 and right 70 it lands at x 40.
            ClickAsPerson(strip, Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
            ProcessPendingEvents();
            // True only if the click really made this tab the current one; finding the text is not
            // enough.
            return newsView->CurrentTab() == tab;
        }
        return false;
    }
    // A person's adding of a keyword combination in the settings' adder.
    static void AddKeywordCombination(CDlgSetNewsTab& settings, const std::string& name, const std::string& keyword,
                                      bool& ended) {
        const WindowWatch adder = WhenShown<CDlgAddNewsKey>([&](CDlgAddNewsKey& add) {
            EXPECT_TRUE(ClickPlaceOfAsPerson(add, CDlgAddNewsKey::IDC_NAME));
            TypeAsPerson(name);
            EXPECT_TRUE(ClickPlaceOfAsPerson(add, CDlgAddNewsKey::IDC_KEYWORD));
            TypeAsPerson(keyword);
            EXPECT_TRUE(ClickButtonAsPerson(add, CDlgAddNewsKey::IDC_ADD));
            EXPECT_EQ(add.m_wndKeywords.GetCount(), 1) << "the typed keyword in the list";
            EXPECT_TRUE(ClickButtonAsPerson(add, IDOK));
            // Read before the fallback below, so `ended` tells whether the click on OK closed the
            // adder and not whether EndDialog did.
            ended = IsModalEnded(add);
            if (!ended) add.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ClickButtonAsPerson(settings, CDlgSetNewsTab::IDC_ADD_KEYWORD));
        // Checked straight after the click, as the handler has to have run by the time the
        // button's modal box is gone.
        EXPECT_TRUE(adder.Acted()) << "添加关键字 opened the adder";
    }
};

}  // namespace

TEST_F(NewsKeywordsByHand, AKeywordCombinationAddedWithHeldClicksIsATabOfTheTitlesWithItsKeyword) {
    bool ended = false;
    InTheSettings([&](CDlgSetNewsTab& settings) { AddKeywordCombination(settings, "黄金组", "黄金", ended); });
    EXPECT_TRUE(ended) << "the held click on OK closed the adder";
    // back() on an empty vector is undefined, so the test stops here if nothing is stored.
    ASSERT_FALSE(newsNode->m_NewsTemplate.empty());
    EXPECT_EQ(newsNode->m_NewsTemplate.back().m_nKind, 1);
    // Each keyword is stored with a slash after it, the last one included: the single 黄金 becomes
    // "黄金/".
    EXPECT_EQ(newsNode->m_NewsTemplate.back().m_strText, "黄金/");
    ASSERT_TRUE(ShowTab("黄金组")) << "the pane shows the new tab";
    // With no titles the loop below would pass without checking anything.
    ASSERT_FALSE(newsView->Titles().empty());
    for (const std::string& entry : newsView->Titles()) EXPECT_NE(entry.find("黄金"), std::string::npos) << entry;
}

TEST_F(NewsKeywordsByHand, ASecondKeywordAddedInTheCombinationsEditorIsKeptAndItsTitlesShow) {
    bool added = false, editorEnded = false, keywordEnded = false;
    InTheSettings([&](CDlgSetNewsTab& settings) {
        // The combination is made in the same settings session, so its tree item can only be
        // looked up after this call.
        AddKeywordCombination(settings, "金银", "黄金", added);
        const TreeItem item = TemplateItem(settings.m_wndTree, "关键字组合", "金银");
        // The item is clicked first because 编辑 needs a chosen combination to open.
        EXPECT_TRUE(ClickItemAsPerson(settings.m_wndTree, item)) << "金银 in sight";
        // Three dialogs are nested here: the settings, this editor and the keyword box. Each inner
        // watch is created inside the handler of the dialog that opens it, before the button is
        // clicked.
        const WindowWatch editor = WhenShown<CDlgSetNewsKeywd>([&](CDlgSetNewsKeywd& edit) {
            const WindowWatch keyword = WhenShown<CDlgModifyKeywd>([&](CDlgModifyKeywd& word) {
                EXPECT_TRUE(ClickPlaceOfAsPerson(word, CDlgModifyKeywd::IDC_TEXT));
                TypeAsPerson("白银");
                EXPECT_TRUE(ClickButtonAsPerson(word, IDOK));
                keywordEnded = IsModalEnded(word);
                if (!keywordEnded) word.EndDialog(IDCANCEL);
            });
            EXPECT_TRUE(ClickButtonAsPerson(edit, CDlgSetNewsKeywd::IDC_ADD));
            // Counted before OK, so this checks the editor's own list; the stored text is checked
            // after the settings close.
            EXPECT_EQ(edit.m_wndKeywords.GetCount(), 2) << "黄金 and the typed 白银";
            EXPECT_TRUE(ClickButtonAsPerson(edit, IDOK));
            editorEnded = IsModalEnded(edit);
            if (!editorEnded) edit.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ClickButtonAsPerson(settings, CDlgSetNewsTab::IDC_EDIT));
        EXPECT_TRUE(editor.Acted()) << "编辑 opened the combination's editor";
    });
    EXPECT_TRUE(added);
    EXPECT_TRUE(keywordEnded) << "the held click on OK closed the keyword box";
    EXPECT_TRUE(editorEnded) << "the held click on OK closed the editor";
    ASSERT_FALSE(newsNode->m_NewsTemplate.empty());
    // The new keyword goes behind the old one, each with its slash.
    EXPECT_EQ(newsNode->m_NewsTemplate.back().m_strText, "黄金/白银/");
    ASSERT_TRUE(ShowTab("金银"));
    ASSERT_FALSE(newsView->Titles().empty());
    // One of the two keywords is enough for a title to belong to the tab.
    for (const std::string& entry : newsView->Titles())
        EXPECT_TRUE(entry.find("黄金") != std::string::npos || entry.find("白银") != std::string::npos) << entry;
}

TEST_F(NewsKeywordsByHand, ATabRenamedKeyByKeyShowsItsNewNameInThePane) {
    ASSERT_FALSE(newsNode->m_NewsTemplate.empty());
    // A copy, not a reference: the rename overwrites m_strName, and the old name is still compared
    // afterwards.
    const std::string oldName = newsNode->m_NewsTemplate[0].m_strName;
    std::string shown;
    bool ended = false;
    InTheSettings([&](CDlgSetNewsTab& settings) {
        const TreeItem item = TemplateItem(settings.m_wndTree, "分类组合", oldName);
        EXPECT_TRUE(ClickItemAsPerson(settings.m_wndTree, item)) << oldName << " in sight";
        const WindowWatch rename = WhenShown<CDlgModifyKeywd>([&](CDlgModifyKeywd& name) {
            // Read before the retyping replaces it.
            shown = name.ItemText(CDlgModifyKeywd::IDC_TEXT);
            RetypeAsPerson(name, CDlgModifyKeywd::IDC_TEXT, "KX");
            EXPECT_TRUE(ClickButtonAsPerson(name, IDOK));
            ended = IsModalEnded(name);
            if (!ended) name.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ClickButtonAsPerson(settings, CDlgSetNewsTab::IDC_RENAME));
        EXPECT_TRUE(rename.Acted()) << "改名 opened the name box";
    });
    EXPECT_EQ(shown, oldName) << "the box opens on the tab's name";
    EXPECT_TRUE(ended) << "the held click on OK closed the name box";
    // The rename happens in place: the template stays at index 0, and so does its tab.
    EXPECT_EQ(newsNode->m_NewsTemplate[0].m_strName, "KX");
    EXPECT_EQ(newsView->TabStrip().ItemText(0), "KX") << "the pane's tab shows the new name";
}

TEST_F(NewsKeywordsByHand, ACategoryTickedInTheCombinationsEditorAddsItsTitlesToTheTab) {
    ASSERT_FALSE(newsNode->m_NewsTemplate.empty());
    const std::string name = newsNode->m_NewsTemplate[0].m_strName;
    // Reads Titles() anew at each call, so the same lambda counts before and after the edit.
    const auto preciousTitles = [this] {
        int count = 0;
        // The category code follows the 17 characters of the title's id, so positions 17 and 18
        // are compared with "DA". substr would throw on an entry shorter than 17.
        for (const std::string& entry : newsView->Titles()) count += entry.substr(17, 2) == "DA" ? 1 : 0;
        return count;
    };
    // Titles() follows the tab shown, so the tab is chosen before counting.
    ASSERT_TRUE(ShowTab(name));
    // The zero here gives the final check its meaning: titles found later can only come from the
    // added category.
    ASSERT_EQ(preciousTitles(), 0) << "the tab shows no 金银行情 before";
    bool ended = false;
    InTheSettings([&](CDlgSetNewsTab& settings) {
        const TreeItem item = TemplateItem(settings.m_wndTree, "分类组合", name);
        EXPECT_TRUE(ClickItemAsPerson(settings.m_wndTree, item)) << name << " in sight";
        const WindowWatch editor = WhenShown<CDlgModifyNewsType>([&](CDlgModifyNewsType& edit) {
            EXPECT_TRUE(TickAsPerson(edit.m_wndTree, "贵金属", "金银行情"));
            EXPECT_TRUE(ClickButtonAsPerson(edit, IDOK));
            ended = IsModalEnded(edit);
            if (!ended) edit.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ClickButtonAsPerson(settings, CDlgSetNewsTab::IDC_EDIT));
        EXPECT_TRUE(editor.Acted()) << "编辑 opened the categories' editor";
    });
    EXPECT_TRUE(ended) << "the held click on OK closed the editor";
    // The tab is picked again by its name, which the category edit leaves alone, before the titles
    // are recounted.
    ASSERT_TRUE(ShowTab(name));
    EXPECT_GT(preciousTitles(), 0) << "the tab shows 金银行情's titles";
}
