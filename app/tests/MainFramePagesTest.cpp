// The frame's pages through its own page list: automatic cycling, the page
// history and refused templates, on templates written by the program's writer.
#include <gtest/gtest.h>

#include "BarButtonClick.h"
#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "PromptRecorder.h"
#include "pages/PageViewType.h"
#include "feed/FeedFlags.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "chart/DrawGraphView.h"
#include "market/Records.h"
#include "pages/ChildFrame.h"
#include "pages/BlankView.h"
#include "pages/DefaultPages.h"
#include "pages/NewsSettingsText.h"
#include "pages/PageTemplate.h"
#include "pages/StartPageSetDlg.h"
#include "pages/WindowTabCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// A frame with section 0 of one-chart pages, each of its own code.
class MainFramePagesTest : public MainFrameTest {
protected:
    // The base class is set up first, then the frame, and the folder last, so it exists before a
    // test writes its first page into it.
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        platform::CreateFolders("TPT\\DEFAULT_TPT");
    }
    // The page is made active and its nodes get their keys before the writer sees it. The ASSERT
    // inside ends only this helper when the write fails, so the test goes on and fails again where
    // it looks for the page.
    void WritePage(const std::string& name, const char* code) {
        auto page = ChartLeaf(code, DATATYPE_DAY, 1000, 700);
        page->m_bActive = 1;
        AssignNodeKeys(*page);
        ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT_TPT\\" + name, *page, {}));
    }
    // The list has to be in setup.ini before OpenPageTabs, which reads it from there. Sections
    // count from 0 but the keys from 1, so section 0 is "Class1". An item is the file name, a
    // one-letter suffix and a comma, as in "A.TPT.D,".
    void OpenSection(const std::string& list) {
        platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class1", list);
        frame->PageBook().OpenPageTabs(0, {});
    }
    // Gives an empty string when no page is shown or its root has no chart data, so a comparison
    // with a code fails instead of following a null pointer.
    std::string ShownCode() const {
        return frame->PageBook().ShownRoot() && frame->PageBook().ShownRoot()->DrawViewInfo() ? frame->PageBook().ShownRoot()->DrawViewInfo()->m_strCode
                                                                       : std::string();
    }
    // The timer message is sent straight to the frame, so no real time passes, and SendMessage
    // returns only after the message is handled, so the state can be checked at once.
    void Tick(int count) {
        for (int i = 0; i < count; ++i) frame->SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    }
};

}  // namespace

TEST_F(MainFramePagesTest, CyclingShowsTheNextPageOnTheEleventhTickWrapsAndStallsBelowTwoPages) {
    WritePage("A.TPT", "00700");
    WritePage("B.TPT", "HSKI");
    // Written before the section is opened, because the loader takes the cycle settings over at
    // that moment. The interval is not written here, yet 10 is expected below.
    platform::ProfileWriteString("setup.ini", "AUTOCYCLE", "bAuto", "1");
    OpenSection("A.TPT.D,B.TPT.D,");
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u);
    EXPECT_EQ(frame->PageBook().AutoCycle(), 1) << "the section loader reads the cycle settings";
    EXPECT_EQ(frame->PageBook().CycleSeconds(), 10);
    // Ten ticks only bring the counter up to the interval; the page turns on the one after that.
    Tick(10);
    EXPECT_EQ(frame->PageBook().CurrentTab(), 1);
    Tick(1);
    EXPECT_EQ(frame->PageBook().CurrentTab(), 2);
    EXPECT_EQ(ShownCode(), "HSKI");
    // CurrentTab counts from 1 and the tab control's selection from 0, so the second page is 2 in
    // one and 1 in the other.
    EXPECT_EQ(frame->PageTabs().Tabs().GetCurSel(), 1);
    EXPECT_EQ(frame->PageBook().CycleTick(), 0);
    // The turn set the counter back to 0, so the next page again needs the full eleven ticks.
    Tick(11);
    EXPECT_EQ(frame->PageBook().CurrentTab(), 1) << "the last page is followed by the first";
    EXPECT_EQ(ShownCode(), "00700");
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemCount(), 2) << "cycling deletes no tab";

    // With no page left there is nothing to turn to, and a single tick is enough to switch the
    // cycle off, without waiting for the interval.
    frame->PageBook().CloseSectionPages(0);
    Tick(1);
    EXPECT_EQ(frame->PageBook().AutoCycle(), 0);
    EXPECT_EQ(frame->PageBook().CycleRunning(), 0) << "a stalled cycle clears its running mark";
}

TEST_F(MainFramePagesTest, BackAndForwardStepThroughThePagesHistory) {
    WritePage("A.TPT", "00700");
    OpenSection("A.TPT.D,");
    ASSERT_EQ(ShownCode(), "00700");
    // The reference stays good through the whole test: stepping replaces the page's frame and node
    // tree but not its entry in the page list.
    CTreeList& page = *frame->PageBook().Pages().front();

    // An in-place change: the page is pushed, then its chart changes code.
    frame->PageBook().PushPageHistory(0);
    // Done the other way round, the stored image would already hold HSKI and the step back would
    // show no difference.
    frame->PageBook().ShownRoot()->DrawViewInfo()->m_strCode = "HSKI";
    ASSERT_EQ(page.BackCount(), 1u);

    // Kept only to compare addresses with the new frame; it is not used after the step.
    CChildFrame* before = frame->PageBook().ShownFrame();
    PressSystemBarButton(*frame, CPageBook::ID_PAGE_BACK);
    EXPECT_EQ(ShownCode(), "00700");
    EXPECT_NE(frame->PageBook().ShownFrame(), before) << "a new frame from the image";
    // The page's entry and the page book each hold the frame and the root, so both must move on to
    // the new ones together.
    EXPECT_EQ(page.m_pFrame, frame->PageBook().ShownFrame());
    EXPECT_EQ(page.m_pRoot.get(), frame->PageBook().ShownRoot());
    // The step takes the image off the back list (1 to 0) and puts the page as it was, with HSKI,
    // on the forward list (0 to 1).
    EXPECT_EQ(page.BackCount(), 0u);
    EXPECT_EQ(page.ForwardCount(), 1u);
    ASSERT_NE(frame->PageBook().ActiveChart(), nullptr);
    EXPECT_EQ(frame->PageBook().ActiveChart()->ViewInfo()->m_strCode, "00700");

    // The mirror of the step back: the forward image is used up (1 to 0) and the page that was
    // shown goes onto the back list (0 to 1).
    PressSystemBarButton(*frame, CPageBook::ID_PAGE_FORWARD);
    EXPECT_EQ(ShownCode(), "HSKI");
    EXPECT_EQ(page.ForwardCount(), 0u);
    EXPECT_EQ(page.BackCount(), 1u);

    // A new change starts a new branch: nothing to step forward to.
    PressSystemBarButton(*frame, CPageBook::ID_PAGE_BACK);
    // The step back just before left one image to step forward to; this push has to drop it.
    frame->PageBook().PushPageHistory(0);
    EXPECT_EQ(page.ForwardCount(), 0u);

    // Back with an empty back list pushes the page forward and changes nothing.
    while (page.BackCount() > 0) page.PopBack();
    CChildFrame* shown = frame->PageBook().ShownFrame();
    frame->PageBook().OnPageBack();
    EXPECT_EQ(frame->PageBook().ShownFrame(), shown);
    EXPECT_EQ(page.ForwardCount(), 1u);
}

TEST_F(MainFramePagesTest, ARefusedHistoryImageLeavesTheShownPageAndTheListsAsTheyWere) {
    WritePage("A.TPT", "00700");
    OpenSection("A.TPT.D,");
    CTreeList& page = *frame->PageBook().Pages().front();
    // A good image of the shown page is the starting point, so the one byte changed next is the
    // only reason for refusing it.
    std::string damaged = SavePageTemplate(*frame->PageBook().ShownRoot(), {}).value();
    damaged[tpt::kHeaderSize + tpt::kPageBlockSize - 2] = 0;  // the page block's marker
    page.PushBack(std::make_unique<CTptContent>(damaged));
    CChildFrame* shown = frame->PageBook().ShownFrame();
    frame->PageBook().OnPageBack();
    // The image must be checked before the shown frame is given up, otherwise a refusal would
    // leave the user without a page.
    EXPECT_EQ(frame->PageBook().ShownFrame(), shown);
    EXPECT_TRUE(shown->Exists());
    EXPECT_EQ(ShownCode(), "00700");
    // The refused image stays on the back list, and the shown page is not pushed forward, unlike
    // the step with an empty back list, which does push it.
    EXPECT_EQ(page.BackCount(), 1u);
    EXPECT_EQ(page.ForwardCount(), 0u);
}

TEST_F(MainFramePagesTest, AListedPageWhoseFileIsDamagedKeepsThePageShownWhenItsTabIsChosen) {
    WritePage("A.TPT", "00700");
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\BAD.TPT", std::string(600, 'x')));
    OpenSection("A.TPT.D,BAD.TPT.D,");
    // The damaged file still gets its tab, as its contents are not judged when the section opens,
    // only when the page is to be shown.
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u);
    // Made after the section is opened, so the texts compared below come from choosing the tab
    // alone.
    PromptRecorder prompts;
    CChildFrame* shown = frame->PageBook().ShownFrame();
    // ShowWind takes the page's index from 0 and returns 1 when the page is shown, 0 when it is
    // refused.
    EXPECT_EQ(frame->PageBook().ShowWind(1), 0);
    // Handles what is still waiting in the queue, so that a late change of the page would be seen
    // by the checks below.
    ProcessPendingEvents();
    EXPECT_EQ(frame->PageBook().ShownFrame(), shown);
    EXPECT_TRUE(shown->Exists());
    EXPECT_EQ(ShownCode(), "00700");
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT");
    // Without a shipped copy the user is told so, and the file is kept.
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"页面 BAD.TPT 无法读取(文件已损坏)，没有可代替的原装页面；"
                                             "原文件保存为 TPT\\DEFAULT_TPT\\BAD.TPT.bad"});
    EXPECT_EQ(platform::ReadWholeFile("TPT\\DEFAULT_TPT\\BAD.TPT.bad"), std::string(600, 'x'));
}

// A page whose file is damaged, chosen later by a click on its tab, is told,
// kept as NAME.bad and replaced by its shipped copy, which is then shown.
TEST_F(MainFramePagesTest, ADamagedPageChosenByItsTabIsToldKeptAndReplacedByItsShippedCopy) {
    WritePage("A.TPT", "00700");
    // Shipped pages lie in TPT\DEFAULT and the pages in use in TPT\DEFAULT_TPT. The same file name
    // in both is what makes one the replacement for the other.
    platform::CreateFolders("TPT\\DEFAULT");
    // The shipped copy has HSKI while A.TPT has 00700, so the code alone tells which of the two is
    // shown at the end.
    auto factory = ChartLeaf("HSKI", DATATYPE_DAY, 1000, 700);
    factory->m_bActive = 1;
    AssignNodeKeys(*factory);
    ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT\\BAD.TPT", *factory, {}));
    // Read back from the disk, so the replaced file can be compared byte for byte with what was
    // shipped.
    const std::string shipped = platform::ReadWholeFile("TPT\\DEFAULT\\BAD.TPT").value();
    const std::string damaged(600, 'x');
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\BAD.TPT", damaged));
    OpenSection("A.TPT.D,BAD.TPT.D,");
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u);
    PromptRecorder prompts;

    CWindowTabCtrl& tabs = frame->PageTabs().Tabs();
    // The tab's own rectangle gives the place to click, and 4 pixels inwards keeps the point off
    // its border.
    const Rect tab = tabs.GetItemRect(1);
    tabs.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(tab.left + 4, tab.top + 4));
    tabs.SendMessage(WM_LBUTTONUP, 0, MakeLParam(tab.left + 4, tab.top + 4));
    ProcessPendingEvents();
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"页面 BAD.TPT 无法读取(文件已损坏)，已打开原装页面代替；"
                                             "原文件保存为 TPT\\DEFAULT_TPT\\BAD.TPT.bad"});
    EXPECT_EQ(frame->PageBook().ShownPageName(), "BAD.TPT");
    EXPECT_EQ(ShownCode(), "HSKI") << "the shipped copy is shown";
    EXPECT_EQ(platform::ReadWholeFile("TPT\\DEFAULT_TPT\\BAD.TPT.bad"), damaged);
    // The replacement is written to the disk as well as shown, so the next start finds a readable
    // page under the same name.
    EXPECT_EQ(platform::ReadWholeFile("TPT\\DEFAULT_TPT\\BAD.TPT"), shipped);
}

// A page of the older text form: two columns, a chart of 00700 on the left
// and a tick list on the right.
std::string TextFormPage() {
    CTree empty;
    // The same tail serves all three nodes of the page, root and panes alike; it ends with the
    // news settings of an empty node.
    const std::string rest = "-12/0/0/0/400/0/0/0/134/0/0/0/0/SimSun/11/-15/-15/1/0/0/700/1000/!!@@##" +
                             NewsSettingsText(empty, {});
    std::string chart = "0/0/0/1/0/";
    // The chart's fields are told apart by position only, so the number of zeros decides where
    // 00700 lands; one more or less moves all the fields after it.
    for (int i = 0; i < 61; ++i) chart += "0/";
    chart += "0/0/1/0/0/0/0/0/12/0/0/0/00700/x/0/0/0/0/0/80/6/0/";  // no drawn objects: the branch end follows
    // The root comes first, then its two children: the left one with the chart's fields, closed by
    // {{}}, then the right one with nothing beyond the common tail.
    std::string text = "1043++++2000/" + rest + "^^" + "0104/" + rest + chart + "{{}}" + "0003/" + rest + "^^{{}}";
    text += "+0/%";
    return text;
}

// A start page that cannot be read is named to the user, kept as NAME.bad,
// and its shipped copy opens in its place and replaces it for the next start;
// without a shipped copy the user is told that too.
TEST_F(MainFramePagesTest, AnUnreadableStartPageIsToldKeptAndReplacedByItsShippedCopy) {
    platform::CreateFolders("TPT\\DEFAULT");
    auto factory = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
    factory->m_bActive = 1;
    AssignNodeKeys(*factory);
    ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT\\A.TPT", *factory, {}));
    const std::string shipped = platform::ReadWholeFile("TPT\\DEFAULT\\A.TPT").value();
    // The shipped page claiming 0x7FFF nodes (a 16-bit count after the header).
    std::string countless = shipped;
    // The low byte is stored first, so FF followed by 7F reads as 0x7FFF, or 32767 nodes, far more
    // than the rest of the file holds.
    countless[tpt::kHeaderSize] = '\xFF';
    countless[tpt::kHeaderSize + 1] = '\x7F';
    const struct {
        const char* name;
        // A string with its own length, since the random bytes hold a zero: the length 12 keeps
        // them whole, where a plain C string would end after three.
        std::string bytes;
        bool withCopy;
        // The whole message, reason included: a file one byte over the image limit is called too
        // large (文件过大), while the others are called damaged (文件已损坏).
        const char* told;
    } cases[] = {
        {"random bytes", std::string("\x01\x9f\xfe\x00\x11 random", 12), true,
         "页面 A.TPT 无法读取(文件已损坏)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\A.TPT.bad"},
        {"truncated", shipped.substr(0, shipped.size() / 2), true,
         "页面 A.TPT 无法读取(文件已损坏)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\A.TPT.bad"},
        {"a node count of 0x7FFF", countless, true,
         "页面 A.TPT 无法读取(文件已损坏)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\A.TPT.bad"},
        {"empty", "", true,
         "页面 A.TPT 无法读取(文件已损坏)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\A.TPT.bad"},
        {"past the writer's size", std::string(tpt::kImageLimit + 1, 'x'), true,
         "页面 A.TPT 无法读取(文件过大)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\A.TPT.bad"},
        {"no shipped copy", "damaged", false,
         "页面 A.TPT 无法读取(文件已损坏)，没有可代替的原装页面；原文件保存为 TPT\\DEFAULT_TPT\\A.TPT.bad"},
    };
    // The order of the cases matters: the last one deletes the shipped copy for good, so a case
    // that needs the copy has to come before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the page that the case before opened, so each case loads A.TPT anew as the first
        // page of the section.
        frame->PageBook().CloseSectionPages(0);
        if (!c.withCopy) platform::RemoveFile("TPT\\DEFAULT\\A.TPT");
        ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\A.TPT", c.bytes));
        std::vector<std::string> told;
        SetModalAnswerForTests([&told](Window& window) {
            if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) told.push_back(box->m_strMessage);
            return static_cast<int>(IDOK);
        });
        OpenSection("A.TPT.D,");
        ProcessPendingEvents();
        // Comparing the whole list also proves that the user is told once, not a second time when
        // the replacement is opened.
        EXPECT_EQ(told, std::vector<std::string>{c.told});
        EXPECT_EQ(platform::ReadWholeFile("TPT\\DEFAULT_TPT\\A.TPT.bad"), c.bytes) << "the bad file is kept";
        // Without a shipped copy only the message and the kept file are checked.
        if (c.withCopy) {
            EXPECT_EQ(ShownCode(), "00700") << "the shipped copy is shown";
            EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT");
            EXPECT_EQ(platform::ReadWholeFile("TPT\\DEFAULT_TPT\\A.TPT"), shipped);
        }
    }
}

TEST_F(MainFramePagesTest, ATextFormTemplateOpensAsATabWithItsPanesBound) {
    // A page of the present form comes first, so the text page is reached by changing tabs and can
    // be left again the same way.
    WritePage("A.TPT", "HSKI");
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\OLD.TPT", TextFormPage()));
    OpenSection("A.TPT.D,OLD.TPT.D,");
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u);
    ASSERT_EQ(frame->PageBook().ShowWind(1), 1);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "OLD.TPT");
    CTree* root = frame->PageBook().ShownRoot();
    ASSERT_TRUE(root && root->m_pFirstChild && root->m_pSecondChild);
    // The page book must show the very tree that the page's entry owns, not a copy of it.
    EXPECT_EQ(root, frame->PageBook().Pages()[1]->m_pRoot.get());
    // The frame finds a pane's view by its node, so this checks both that the left pane has a view
    // and that it is a chart.
    auto* chart = dynamic_cast<CDrawGraphView*>(frame->PageBook().ShownFrame()->ViewOf(root->m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(root->m_pFirstChild->DrawViewInfo()->m_strCode, "00700");
    // The right pane of this page gets a blank view, which still counts as bound; a null pointer
    // would fail.
    EXPECT_NE(dynamic_cast<CBlankView*>(frame->PageBook().ShownFrame()->ViewOf(root->m_pSecondChild.get())), nullptr);
    EXPECT_EQ(frame->PageBook().ShowWind(0), 1);
    EXPECT_EQ(ShownCode(), "HSKI");
}

TEST_F(MainFramePagesTest, TheSelectedTabsMenuDeletesItsPageButAFixedTabHasNoMenu) {
    WritePage("A.TPT", "00700");
    WritePage("自选.TPT", "HSKI");
    WritePage("B.TPT", "00700");
    // The second list also names B.TPT, which must go, and BB.TPT, which ends in the same letters
    // and must stay.
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class2", "B.TPT.D,BB.TPT.D,");
    OpenSection("A.TPT.D,自选.TPT.D,B.TPT.D,");
    CWindowTabCtrl& tabs = frame->PageTabs().Tabs();
    int menus = 0;
    // Each popup is counted and answered with the delete command, so a menu that opens where it
    // should not would show in the count and also delete a page.
    SetPopupAnswerForTests([&](const Menu& menu) {
        ++menus;
        EXPECT_EQ(menu.ItemText(0), "重命名");
        return CWindowTabCtrl::ID_DELETE;
    });
    int asked = 0;
    // Counts the questions and agrees to them, which lets the deletion through.
    ScopedModalAnswer answer([&](Window&) {
        ++asked;
        return IDOK;
    });
    const auto rightClick = [&](int tab) {
        const Rect rect = tabs.GetItemRect(tab);
        tabs.SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(rect.left + 4, rect.top + 4));
        ProcessPendingEvents();
    };
    // This tab is selected first, so being the fixed page is the only reason left for the missing
    // menu.
    ASSERT_EQ(frame->PageBook().ShowWind(1), 1);
    rightClick(1);
    EXPECT_EQ(menus, 0) << "the user's own page is fixed";
    rightClick(2);
    EXPECT_EQ(menus, 0) << "a tab that is not selected";
    ASSERT_EQ(frame->PageBook().ShowWind(2), 1);
    rightClick(2);
    EXPECT_EQ(menus, 1);
    // The deletion is confirmed once, although the page stands in two section lists.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame->PageBook().Pages().size(), 2u);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    // Both lists lose the entry even though only the first section is open.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class1", "", 1024), "A.TPT.D,自选.TPT.D,");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class2", "", 1024), "BB.TPT.D,");
    // The popup answer refers to the local counter, so it must be taken off before the test ends.
    SetPopupAnswerForTests(nullptr);

    // The list has to be written before the next control is made, since the one in the frame read
    // its own copy earlier.
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Default", "a.tpt,");
    const CWindowTabCtrl fresh;
    EXPECT_EQ(fresh.m_strDefault, "A.TPT,") << "read upper case when the control is made";
}

// A tab's delete refused while the page data are set up changes nothing:
// before, the page left the start lists though it stayed open.
TEST_F(MainFramePagesTest, ARefusedTabDeleteLeavesThePageListsAsTheyWere) {
    WritePage("A.TPT", "00700");
    WritePage("B.TPT", "00700");
    OpenSection("A.TPT.D,B.TPT.D,");
    const std::string lists = platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class1", "", 1024);
    ASSERT_EQ(frame->PageBook().ShowWind(1), 1);
    const size_t pages = frame->PageBook().Pages().size();
    // Together these two values make the page count as still being set up. They are set after the
    // page is shown, so only the deletion meets them.
    g_nLinkState = 2;
    g_bNewsLoaded = false;
    PromptRecorder prompts;
    frame->PageBook().DeletePage("B.TPT");
    // The refusal is the only prompt: the user is not first asked to confirm a deletion that
    // cannot take place.
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"正在初始化此页面数据"});
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class1", "", 1024), lists);
    EXPECT_EQ(frame->PageBook().Pages().size(), pages);
}

TEST_F(MainFramePagesTest, TheStartPageCommandOpensTheDialogWhoseButtonsWriteTheStartLists) {
    WritePage("GOLD.TPT", "00700");
    WritePage("SILVER.TPT", "00700");
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", "MINE.TPT.C,");
    // The buttons pressed in turn. The answer function is called again after each press that
    // leaves the dialog open, and step tells which press is next.
    std::vector<int> presses = {CStartPageSetDlg::IDC_ADD, CStartPageSetDlg::IDC_UP, CStartPageSetDlg::IDC_SAVE, IDOK};
    size_t step = 0;
    std::vector<std::string> listShown;
    ScopedModalAnswer answer([&](Window& window) {
        auto* dialog = dynamic_cast<CStartPageSetDlg*>(&window);
        // Another window, or a call after the last press, is cancelled, which keeps the index
        // within the list and lets the dialog close.
        if (!dialog || step >= presses.size()) return IDCANCEL;
        // Before Add: the second of the two default pages, SILVER, is selected in the tree, so the
        // first entry cannot be added by chance.
        if (step == 0) {
            TreeCtrl& tree = dialog->m_wndTree;
            EXPECT_EQ(tree.GetItemText(tree.GetRootItem(0)), "默认页面");
            EXPECT_EQ(tree.GetChildCount(tree.GetRootItem(0)), 2);
            tree.SelectItem(tree.GetChildItem(tree.GetRootItem(0), 1));
        }
        // Before Up: the new page was added below MINE, in row 1, and must be selected to change
        // places with it.
        if (step == 1) dialog->m_wndList.SetCurSel(1);
        // Before Save the list is read as the user sees it, with the suffixes left off.
        if (step == 2) {
            for (int i = 0; i < dialog->m_wndList.GetCount(); ++i) listShown.push_back(dialog->m_wndList.GetText(i));
        }
        return presses[step++];
    });
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CMainFrame::ID_SET_START_TEMPLATE));
    // Fewer steps would mean that the dialog closed before all the buttons were pressed.
    EXPECT_EQ(step, presses.size());
    EXPECT_EQ(listShown, (std::vector<std::string>{"SILVER", "MINE"}));
    // The two keys get different contents: "Default" only the shipped pages (.D), "Custom" the
    // whole list in its order (.D and .C).
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "DEFAULT_TPT", "Default", "", 5120), "SILVER.TPT.D,");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "DEFAULT_TPT", "Custom", "", 5120), "SILVER.TPT.D,MINE.TPT.C,");
}

// The top of the first place in `image` that shows `picture` whole, where
// it starts at column `left`; -1 when none does.
static int RowShowing(const Bitmap& image, const Bitmap& picture, int left) {
    // The last row tried is the one where the picture still fits, so a picture taller than the
    // image gives -1 without a pixel being read.
    for (int top = 0; top + picture.Height() <= image.Height(); ++top) {
        // Both inner loops also test this flag, so the first differing pixel ends the comparison
        // for this row.
        bool same = true;
        for (int y = 0; y < picture.Height() && same; ++y)
            for (int x = 0; x < picture.Width() && same; ++x)
                same = image.GetPixel(left + x, top + y) == picture.GetPixel(x, y);
        if (same) return top;
    }
    return -1;
}

// 系统工具 → 启动页面设置: the list draws each start page after the
// picture of its kind, a shipped page's (643) or a user's (644).
TEST_F(MainFramePagesTest, TheStartPageMenuItemsDialogDrawsEachStartPageAfterThePictureOfItsKind) {
    // The suffix decides the kind: GOLD with .D is a shipped page, MINE with .C a user's own.
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", "GOLD.TPT.D,MINE.TPT.C,");
    const std::optional<Bitmap> shipped = LoadNumberedBitmap(643), user = LoadNumberedBitmap(644);
    ASSERT_TRUE(shipped && user) << "the pictures come with the program";
    std::optional<Bitmap> list;
    std::vector<std::string> texts;
    ScopedModalAnswer answer([&](Window& window) {
        auto* dialog = dynamic_cast<CStartPageSetDlg*>(&window);
        if (!dialog) return IDCANCEL;
        for (int i = 0; i < dialog->m_wndList.GetCount(); ++i) texts.push_back(dialog->m_wndList.GetText(i));
        // The list is drawn while the dialog is still open; once the answer is returned the dialog
        // closes, and only this copy can be examined.
        list = RenderClientArea(dialog->m_wndList);
        return IDCANCEL;
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统工具", "启动页面设置"));
    ProcessPendingEvents();
    ASSERT_TRUE(list.has_value()) << "the dialog opened";
    EXPECT_EQ(texts, (std::vector<std::string>{"GOLD", "MINE"}));
    // The exact margin is not fixed by the test: columns 0 to 3 are tried in turn, and if none
    // fits the check on gold below fails.
    int left = 0;
    while (left < 4 && RowShowing(*list, *shipped, left) < 0) ++left;
    const int gold = RowShowing(*list, *shipped, left), mine = RowShowing(*list, *user, left);
    ASSERT_GE(gold, 0) << "GOLD, a shipped page, after its picture at the row's left";
    ASSERT_GE(mine, 0) << "MINE, a user's page";
    // A distance of just one row shows that MINE comes directly below GOLD.
    EXPECT_EQ(mine - gold, CIconListBox::kItemHeight) << "one picture a row, in the list's order";
    int pastPicture = 0;
    // Looks only at GOLD's row and the 40 columns right of its picture, counting the pixels in the
    // text colour.
    for (int y = gold; y < gold + CIconListBox::kItemHeight; ++y)
        for (int x = left + CIconListBox::kImageWidth; x < left + CIconListBox::kImageWidth + 40; ++x)
            pastPicture += list->GetPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(pastPicture, 0) << "the name follows the picture";
}

TEST_F(MainFramePagesTest, FileNewOpensTheNewPageTemplateInATabOfItsOwnAndARefusedOneChangesNothing) {
    WritePage("A.TPT", "00700");
    auto fresh = ChartLeaf("HSKI", DATATYPE_DAY, 1000, 700);
    fresh->m_bActive = 1;
    AssignNodeKeys(*fresh);
    // The template that a new page is made from lies in TPT itself, outside the folders of the
    // listed pages.
    ASSERT_TRUE(WritePageTemplateFile("TPT\\defaultPage.dat", *fresh, {}));
    frame->SetMainTitle("deva");
    OpenSection("A.TPT.D,");
    CChildFrame* first = frame->PageBook().ShownFrame();
    PressKeyWithControl(*frame, 'N');
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u);
    const std::string tab = frame->PageTabs().Tabs().GetItemText(1);
    EXPECT_TRUE(tab.starts_with("新建")) << tab;
    EXPECT_EQ(frame->Text(), "deva--" + tab);
    EXPECT_EQ(frame->PageTabs().Tabs().GetCurSel(), 1);
    EXPECT_EQ(frame->PageBook().CurrentTab(), 2);
    // A new page has no file name yet and counts as changed from the start, which is why leaving
    // it asks about saving.
    EXPECT_EQ(frame->PageBook().ShownPageName(), "");
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    EXPECT_EQ(ShownCode(), "HSKI");
    // The first page's frame is only hidden; the same frame is shown again further down.
    EXPECT_FALSE(first->IsVisible());
    ASSERT_NE(dynamic_cast<CDrawGraphView*>(frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot())), nullptr);

    // Damaged only now, after the first new page was made from it, so the next attempt meets an
    // unreadable template.
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\defaultPage.dat", std::string(700, 'x')));
    {
        int asked = 0;
        ScopedModalAnswer decline([&](Window&) {
            ++asked;
            return IDCANCEL;
        });
        // Declining the question does not keep the user on the page: the change of tabs still
        // succeeds.
        ASSERT_EQ(frame->PageBook().ShowWind(0), 1);
        EXPECT_EQ(asked, 1) << "leaving the changed new page asks whether to save it";
    }
    // The changed mark is held by the page's entry and, for the shown page, by the page book too.
    // Both are cleared so that no question about saving mixes with the refusal tested next.
    frame->PageBook().Pages().back()->m_bModify = 0;
    frame->PageBook().SetShownModify(0);
    PressKeyWithControl(*frame, 'N');
    EXPECT_EQ(frame->PageBook().Pages().size(), 2u);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT");
    EXPECT_EQ(frame->PageBook().ShownModify(), 0);
    EXPECT_EQ(frame->PageBook().ShownFrame(), first);

    int told = 0;
    ScopedModalAnswer answer([&](Window&) {
        ++told;
        return IDOK;
    });
    // Fifteen are taken as made already, so the next would be the sixteenth; it is refused with
    // one message and no tab is added.
    frame->PageBook().SetNewPageCount(15);
    PressKeyWithControl(*frame, 'N');
    EXPECT_EQ(told, 1) << "sixteen new pages are too many";
    EXPECT_EQ(frame->PageBook().Pages().size(), 2u);
}

TEST_F(MainFramePagesTest, SectionListsTakeOnlyCommaEndedItemsWithAKnownSuffixAndAtMostTen) {
    // More pages than the limit allows, each with a file, so that a missing file cannot explain
    // the ten tabs at the end.
    for (int i = 0; i < 12; ++i) WritePage("P" + std::to_string(i) + ".TPT", "00700");
    // One tab where the last item has no comma, none where the list begins with a comma, and one
    // where the other item has the unknown suffix X or names a missing file. A bad item inside the
    // list is skipped, and the items after it still count.
    struct Case {
        const char* list;
        int tabs;
    } cases[] = {{"P0.TPT.D,P1.TPT.D", 1}, {",P0.TPT.D,", 0}, {"P0.TPT.X,P1.TPT.D,", 1}, {"GONE.TPT.D,P1.TPT.D,", 1}};
    for (const Case& c : cases) {
        OpenSection(c.list);
        EXPECT_EQ(frame->PageTabs().Tabs().GetItemCount(), c.tabs) << c.list;
        frame->PageBook().CloseSectionPages(0);
        frame->PageBook().SetSectionOpened(0);
    }
    // The items run from P0 to P11, all well formed, so only the limit can reduce twelve to ten.
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "P" + std::to_string(i) + ".TPT.D,";
    OpenSection(twelve);
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemCount(), 10);
}

TEST_F(MainFramePagesTest, TheButtonBarsPenFollowsTheShownPagesRoot) {
    WritePage("A.TPT", "00700");
    OpenSection("A.TPT.D,");
    const CNewDlgBar& bar = frame->ButtonBar();
    EXPECT_TRUE(bar.IsButtonEnabled(CNewDlgBar::kDrawingToolButton));
    // The root is changed directly and the bar is told nothing, so the next check passes only if
    // the bar looks at the shown root each time it is asked.
    frame->PageBook().ShownRoot()->m_nPageViewType = PageViewType::TQRoot;  // a TQ screen's root
    EXPECT_FALSE(bar.IsButtonEnabled(CNewDlgBar::kDrawingToolButton));
    // The same kind of root, but zoomed, gives the button back.
    frame->PageBook().ShownRoot()->m_nZoom = 1;
    EXPECT_TRUE(bar.IsButtonEnabled(CNewDlgBar::kDrawingToolButton));
    frame->PageBook().CloseSectionPages(0);
    EXPECT_TRUE(bar.IsButtonEnabled(CNewDlgBar::kDrawingToolButton)) << "without a page";
}

TEST_F(MainFramePagesTest, ClosingAPageShowsTheOneThatTakesItsTabAndTheLastCloseLeavesNone) {
    WritePage("A.TPT", "00700");
    WritePage("B.TPT", "HSKI");
    WritePage("C.TPT", "00700");
    frame->SetMainTitle("deva");
    OpenSection("A.TPT.D,B.TPT.D,C.TPT.D,");
    // The middle page is shown, so there is a neighbour on either side and the choice between them
    // can be seen.
    ASSERT_EQ(frame->PageBook().ShowWind(1), 1);
    ASSERT_EQ(frame->PageBook().ShownPageName(), "B.TPT");
    ASSERT_TRUE(PickActivePaneItemOf(*frame->PageBook().ShownFrame(), CPageBook::ID_FILE_CLOSE));
    EXPECT_EQ(frame->PageBook().Pages().size(), 2u);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "C.TPT") << "the page that followed the closed one";
    // C moved from index 2 to 1, into the closed page's place, so the selected index is the same
    // as before.
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemText(1), "C");
    EXPECT_EQ(frame->PageTabs().Tabs().GetCurSel(), 1);
    ASSERT_NE(frame->PageBook().ShownFrame(), nullptr);
    EXPECT_EQ(frame->Text(), "deva--C");
    // C is now the last tab and no page follows it, so the one before takes over, at index 0,
    // which CurrentTab gives as 1.
    frame->PageBook().OnFileClose();
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT") << "closing the last tab shows the one before it";
    EXPECT_EQ(frame->PageBook().CurrentTab(), 1);
    // WParam is unsigned, so -1 arrives as a huge number; the handler has to refuse it rather than
    // use it as an index.
    frame->SendMessage(CPageBook::WM_CLOSE_PAGE, static_cast<WParam>(-1), 0);
    EXPECT_EQ(frame->PageBook().Pages().size(), 1u) << "a negative wParam closes nothing";
    // The parameter is the page's index from 0, so this closes A, the only page left.
    frame->SendMessage(CPageBook::WM_CLOSE_PAGE, 0, 0);
    EXPECT_TRUE(frame->PageBook().Pages().empty());
    // The frame, the root and the page name in the title must all go with the last page, or they
    // would still refer to the closed one.
    EXPECT_EQ(frame->PageBook().ShownFrame(), nullptr);
    EXPECT_EQ(frame->PageBook().ShownRoot(), nullptr);
    EXPECT_EQ(frame->Text(), "deva");
    // Set only now, so that just the close without a page is counted.
    int prompted = 0;
    ScopedModalAnswer answer([&](Window&) {
        ++prompted;
        return IDOK;
    });
    frame->PageBook().OnFileClose();
    EXPECT_EQ(prompted, 1) << "no page to close";
}

TEST(PageLists, DeletingAPageRemovesOnlyItsOwnEntries) {
    // Items are compared whole. "BA.TPT.C" holds the text "A.TPT.C" but is another page, as is
    // "A.TPTX.C"; the page goes with either suffix, also when its item lacks the final comma, and
    // an empty list stays empty.
    struct Case {
        const char* list;
        const char* page;
        const char* kept;
    } cases[] = {
        {"A.TPT.C,BA.TPT.C,", "A.TPT", "BA.TPT.C,"},
        {"A.TPT.D,A.TPT.C,B.TPT.D,", "A.TPT", "B.TPT.D,"},
        {"B.TPT.D,A.TPT.C", "A.TPT", "B.TPT.D,"},
        {"A.TPTX.C,", "A.TPT", "A.TPTX.C,"},
        {"", "A.TPT", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CPageBook::ListWithoutPage(c.list, c.page), c.kept) << c.list;
}

TEST_F(MainFramePagesTest, DeletingThePageTakesItOutOfTheSectionListsButNotTheFourthAndClosesIt) {
    WritePage("A.TPT", "00700");
    WritePage("BA.TPT", "HSKI");
    OpenSection("A.TPT.D,BA.TPT.D,");
    // These lists are written after the section is opened and straight into the file, so the
    // deletion must read them afresh. The fourth names the page too, but is left as it is.
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class4", "A.TPT.D,");
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class5", "BA.TPT.C,A.TPT.C,");
    frame->PageBook().DeletePage("A.TPT");
    EXPECT_EQ(Setup("TPT_CLASS", "Class1"), "BA.TPT.D,");
    EXPECT_EQ(Setup("TPT_CLASS", "Class4"), "A.TPT.D,");
    EXPECT_EQ(Setup("TPT_CLASS", "Class5"), "BA.TPT.C,");
    EXPECT_EQ(frame->PageBook().Pages().size(), 1u);
    // The deleted page was the one shown, so the remaining one has to take its place.
    EXPECT_EQ(frame->PageBook().ShownPageName(), "BA.TPT");
}

TEST_F(MainFramePagesTest, ANodeFindsTheOpenPageOfItsRootAndOnlyTheShownOneCountsAsShown) {
    // With no page open the search must end in null and not rely on a shown page.
    CTree stray;
    EXPECT_EQ(frame->PageBook().FindPageNodeOfView(&stray), nullptr) << "no page is open yet";
    WritePage("A.TPT", "00700");
    WritePage("B.TPT", "HSKI");
    OpenSection("A.TPT.D,B.TPT.D,");
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u);
    ASSERT_NE(frame->PageBook().ShownPage(), nullptr);
    CTreeList& first = *frame->PageBook().Pages()[0];
    CTreeList& second = *frame->PageBook().Pages()[1];
    ASSERT_NE(first.m_pRoot, nullptr);
    // A child of the first page's root, as a split pane's node would be.
    first.m_pRoot->m_pFirstChild = std::make_unique<CTree>();
    // Owning the child does not tell it where it belongs; this upward link is what leads from the
    // child back to the page's root.
    first.m_pRoot->m_pFirstChild->m_pParent = first.m_pRoot.get();
    const CChartNode* child = first.m_pRoot->m_pFirstChild.get();
    struct Case {
        const char* what;
        const CChartNode* node;
        const CTreeList* page;
    };
    // The second page has not been shown yet and may still have no root. Its case then turns into
    // another null node, and the expected page becomes null as well.
    const Case cases[] = {
        {"a null node", nullptr, nullptr},
        {"a root", first.m_pRoot.get(), &first},
        {"the other page's root", second.m_pRoot.get(), second.m_pRoot ? &second : nullptr},
        {"a node below a root", child, &first},
        {"a node of no page", &stray, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frame->PageBook().FindPageNodeOfView(c.node), c.page);
        // The page is tested for null first: a node of no page must not count as shown, even if
        // the shown page were null too.
        EXPECT_EQ(frame->PageBook().IsOnShownPage(c.node), c.page && c.page == frame->PageBook().ShownPage());
    }
    // The made-up child has no view of its own, so it is removed before the frame and its pages
    // are torn down.
    first.m_pRoot->m_pFirstChild.reset();
}

TEST_F(MainFramePagesTest, ACustomPagesEntryJoinsTheFirstThreeSectionListsThatLackItAsAWholeItem) {
    struct Case {
        const char* what;
        // The section the page is saved from, counted from 0. The cases show that 3 changes
        // nothing, while 0, 1 and 2 treat all three lists alike.
        int classIndex;
        const char* name;
        std::vector<std::string> before;  // Class1 to Class3
        std::vector<std::string> after;
    };
    // The entry is the name with ".C,". An empty list becomes "my.C,", and a list that has it
    // already stays as it is, without a duplicate. "BA.TPT.C," and "A.TPT.CC," only contain its
    // letters, so both still get "A.TPT.C," added at the end.
    const Case cases[] = {
        {"appended where missing", 0, "my", {"", "my.C,", "A.TPT.D,"}, {"my.C,", "my.C,", "A.TPT.D,my.C,"}},
        {"any section but 3 adds to all three", 2, "B.TPT", {"", "", ""}, {"B.TPT.C,", "B.TPT.C,", "B.TPT.C,"}},
        {"section 3 has no tabs", 3, "my", {"", "x.C,", ""}, {"", "x.C,", ""}},
        {"a longer item holding the entry is another page", 1, "A.TPT", {"BA.TPT.C,", "A.TPT.C,", "A.TPT.CC,"},
         {"BA.TPT.C,A.TPT.C,", "A.TPT.C,", "A.TPT.CC,A.TPT.C,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three lists are written again for each case, so nothing added by the case before
        // remains.
        for (int i = 0; i < 3; ++i)
            platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class" + std::to_string(i + 1), c.before[i]);
        frame->AddToTemplateClasses(c.classIndex, c.name);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class" + std::to_string(i + 1), "", 1024),
                      c.after[i])
                << i;
    }
}
