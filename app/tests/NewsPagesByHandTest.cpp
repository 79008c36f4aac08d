// The shipped news pages' dialogs as a person uses them: Ctrl+F on the
// INFO page, its name typed and a second category's box clicked, taken
// with a held click.
#include <gtest/gtest.h>

#include <string>

#include "NewsSettingsByHand.h"
#include "RetypeBox.h"
#include "ShippedPageOpener.h"
#include "news/NewsCategoryDlg.h"
#include "news/NewsView33.h"
#include "pages/Tree.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class NewsPagesByHand : public NewsSettingsByHand {
protected:
    // The terminal on its start page, on the screen (not the news
    // settings' news view).
    void SetUp() override {
        NewsViewApp::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartApp());
        frame->Show(ShowCommand::Show);
        ProcessPendingEvents();
    }
};

}  // namespace

TEST_F(NewsPagesByHand, CtrlFsNameTypedAndASecondCategoryClickedAreTheInformationPagesAfterAHeldClick) {
    auto* list = dynamic_cast<CNewsView33*>(OpenShippedPageView(*frame, "INFO"));
    ASSERT_NE(list, nullptr);
    std::string offered;
    bool ended = false;
    const WindowWatch watch = WhenShown<CNewsCategoryDlg>([&](CNewsCategoryDlg& categories) {
        offered = categories.NameEdit().Text();
        RetypeAsPerson(categories, CNewsCategoryDlg::IDC_NAME, "财经精选");
        CMutiTreeCtrl& tree = categories.Tree();
        EXPECT_TRUE(ClickBoxAsPerson(tree, tree.GetNextSiblingItem(tree.GetRootItem(0)))) << "期货市场's box";
        EXPECT_TRUE(ClickButtonAsPerson(categories, CNewsCategoryDlg::IDC_CONFIRM));
        ended = IsModalEnded(categories);
        if (!ended) categories.EndDialog(IDCANCEL);
    });
    PressKeyWithControl(*frame, 'F');
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(offered, "推荐关注") << "the shown page's name";
    EXPECT_TRUE(ended) << "the held click on 确定 closed the dialog";
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_NewsTemplate.front().m_strName, "财经精选");
    bool futures = false;
    for (const std::string& entry : list->Entries()) futures = futures || entry[17] == 'B';
    EXPECT_TRUE(futures) << "the clicked category's titles are listed";
}
