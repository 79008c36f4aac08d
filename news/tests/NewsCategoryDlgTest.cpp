// The news page dialog: its check-mark tree from a page's categories, the
// page names it refuses and the categories it gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedInstallFile.h"
#include "common/TextTrim.h"
#include "news/NewsCategoryDlg.h"
#include "platform/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

tagBigNewsCategory Big(char id, const char* name, int selected, std::vector<std::pair<char, int>> subs) {
    tagBigNewsCategory big{id, selected, name, {}};
    // Each pair is a sub-category's letter and its selected flag, and the letter serves as the
    // name too.
    for (auto [sub, on] : subs) big.m_aSub.push_back({sub, on, std::string(1, sub)});
    return big;
}

// The shipped category names and strings; a page node holding "要闻".
class NewsCategoryDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        CopyShippedInstallFile(install.Path(), "strings.txt");
        CopyShippedInstallFile(install.Path(), "newstype.dat");
        // The node holds one page at index 0. That name counts as taken for a new page, while the
        // page with edit index 0 may keep it.
        node.m_NewsTemplate = {tag_news_template{0, "", "要闻", {}}};
    }
    void TearDown() override { ReloadStringTable(); }
    // Runs the dialog with `pick` answering it; its result and the notices shown.
    int Run(CNewsCategoryDlg& dialog, const std::function<void(CNewsCategoryDlg&)>& pick) {
        dialog.m_pOwner = &node;
        // The same handler answers the dialog and the notices it raises. After a refused name the
        // dialog comes back to it, so `pick` may run again within one Run.
        ScopedModalAnswer scoped([&](Window& window) -> int {
            if (auto* shown = dynamic_cast<CNewsCategoryDlg*>(&window)) {
                pick(*shown);
                // The answer is the dialog's own confirm command and not IDOK, so the name check
                // runs. DoModal gives IDOK only once the name is accepted.
                return CNewsCategoryDlg::IDC_CONFIRM;
            }
            std::string text;
            // The notice's message is gathered from its child controls, so the tests search for
            // their text within the entry instead of comparing it whole.
            for (Window* child : window.Children()) text += child->Text();
            notices.push_back(text);
            return IDCANCEL;
        });
        return dialog.DoModal();
    }
    platform::ScopedInstallFolder install;
    CTree node;
    std::vector<std::string> notices;
};

TEST_F(NewsCategoryDlgTest, TheTreeShowsEachCategoryCheckedPartlyOrEmptyByItsChoice) {
    CNewsCategoryDlg dialog;
    // The shipped newstype.dat lists each category's sub-category A only.
    dialog.m_arrCategories = {Big('A', "财经要闻", 1, {{'A', 1}, {'B', 0}}), Big('B', "期货市场", 1, {{'A', 0}, {'B', 1}}),
                              Big('C', "外汇市场", 0, {{'A', 0}})};
    std::vector<int> bigStates, firstChildStates;
    Run(dialog, [&](CNewsCategoryDlg& shown) {
        shown.NameEdit().SetText("我的资讯");
        CMutiTreeCtrl& tree = shown.Tree();
        for (TreeItem item = tree.GetRootItem(0); item; item = tree.GetNextSiblingItem(item)) {
            bigStates.push_back(tree.GetStateImage(item));
            // A category without children is recorded as 0, which keeps both vectors at one
            // element per category.
            firstChildStates.push_back(tree.GetChildCount(item) > 0 ? tree.GetStateImage(tree.GetChildItem(item, 0)) : 0);
        }
        // The first category's sub-category cleared, the second's checked.
        const TreeItem first = tree.GetRootItem(0);
        // Only the sub-categories are changed here. The state of the big categories in the results
        // has to follow from their children.
        tree.SetCheckState(tree.GetChildItem(first, 0), CMutiTreeCtrl::kEmpty, true);
        tree.SetCheckState(tree.GetChildItem(tree.GetNextSiblingItem(first), 0), CMutiTreeCtrl::kChecked, true);
    });
    // An unlisted sub-category does not count: A's listed one is all it has.
    EXPECT_EQ(bigStates, (std::vector<int>{CMutiTreeCtrl::kChecked, CMutiTreeCtrl::kPartly, CMutiTreeCtrl::kEmpty}));
    EXPECT_EQ(firstChildStates, (std::vector<int>{CMutiTreeCtrl::kChecked, CMutiTreeCtrl::kEmpty, CMutiTreeCtrl::kEmpty}));
    EXPECT_EQ(dialog.m_strName, "我的资讯");
    EXPECT_EQ(dialog.m_arrCategories[0].m_nSelected, 0) << "its only sub-category cleared, the category is given up";
    EXPECT_EQ(dialog.m_arrCategories[0].m_aSub[0].m_nSelected, 0);
    // The second category was selected before and stays so, and its listed sub-category now comes
    // back as 1 as well.
    EXPECT_EQ(dialog.m_arrCategories[1].m_nSelected, 1);
    EXPECT_EQ(dialog.m_arrCategories[1].m_aSub[0].m_nSelected, 1);
    EXPECT_EQ(dialog.m_arrCategories[2].m_nSelected, 0);
}

TEST_F(NewsCategoryDlgTest, ANameIsRefusedWhenEmptyTooLongOrTakenByAnotherPage) {
    // An edit index of -1 stands for a new page. The limit is counted in bytes and 20 is already
    // too long: 19 pass and 20 are refused.
    struct Case {
        const char* what;
        std::string name;
        int editIndex;
        const char* notice;  // null: accepted
    } cases[] = {
        {"blanks only", "   ", -1, "请输入名称!"},
        {"19 bytes", std::string(19, 'x'), -1, nullptr},
        {"20 bytes", std::string(20, 'x'), -1, "新闻页名长度不能超过20!"},
        {"a new page with a name in use", "要闻", -1, "对不起，这个名称已经被使用!"},
        {"an edited page keeps a name in use", "要闻", 0, nullptr},
        {"trimmed", "  快讯  ", -1, nullptr},
    };
    for (const Case& c : cases) {
        // The notices belong to the fixture and are shared by all cases, so they are emptied
        // before each one is counted.
        notices.clear();
        CNewsCategoryDlg dialog;
        dialog.m_nEditIndex = c.editIndex;
        // The first answer types the case's name and any later one types a name that is free.
        // Without the change a refused name would be offered again without end.
        bool answered = false;
        const int result = Run(dialog, [&](CNewsCategoryDlg& shown) {
            // Refused once, the dialog stays: a good name closes it.
            shown.NameEdit().SetText(answered ? "另一个" : c.name);
            answered = true;
        });
        // The result is IDOK in refused cases too, because the second name closes the dialog. The
        // refusal itself shows in the notice count and in the final name.
        EXPECT_EQ(result, IDOK) << c.what;
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1u) << c.what;
            EXPECT_NE(notices[0].find(c.notice), std::string::npos) << c.what;
            EXPECT_EQ(dialog.m_strName, "另一个") << c.what;
        } else {
            EXPECT_TRUE(notices.empty()) << c.what;
            // The dialog gives back the name without its outer blanks, so "  快讯  " is returned as
            // "快讯".
            EXPECT_EQ(dialog.m_strName, std::string(Trim(c.name, " "))) << c.what;
        }
    }
}

}  // namespace
