// The recent-page list and pages opened by path: the list's rules, the
// opener's tab kinds, its limit, and the user-page commands of the frame.
#include <gtest/gtest.h>

#include <fstream>

#include "OnePageFixture.h"
#include "app/LinkPageLists.h"
#include "pages/WindowTabCtrl.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "platform/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Checks the recent-page list, first on its own through AddCusTptList and then through a whole
// frame that opens pages by path or menu command. Both routes end in the global qxCusTptList,
// whose entries read "name,path," with the newest last. Entries copies those strings so that a
// test can compare the list as a whole. The list outlives a single test, so the fixtures clean it
// up, and a test that counts entries relies on starting from an empty one.
std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const CUSTOM_TPT_LIST& entry : qxCusTptList) names.push_back(entry.name);
    return names;
}

// The path needs a folder part: "TPT\OTHER\X.TPT" creates "TPT\OTHER" first, while a path without
// a backslash would make a folder under the file's own name. The single byte is no page template,
// so these files serve only tests that need them to exist.
void Touch(const std::string& path) {
    platform::CreateFolders(path.substr(0, path.rfind('\\')));
    ASSERT_TRUE(platform::WriteWholeFile(path, "x"));
}

class RecentListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GOLD.TPT and Gold.TPT are both created so that, where file names are case-sensitive, the
        // "Gold" row is refused as already listed and not as a missing file. Both refusals return
        // 0, so the result alone would not tell them apart.
        for (const char* path : {"TPT\\DEFAULT_TPT\\GOLD.TPT", "TPT\\DEFAULT_TPT\\Gold.TPT",
                                 "TPT\\CUSTOM_TPT\\MINE.TPT", "TPT\\OTHER\\X.TPT"})
            Touch(path);
    }
    void TearDown() override { FreeLinkAndPageLists(); }
    // As a member it is constructed before SetUp writes its relative paths and destroyed after
    // TearDown.
    platform::ScopedInstallFolder install;
};

// Gives P0 to P9, which differ in name only and share one path. Ten entries fill the list exactly,
// so the next add has to drop one.
std::vector<std::string> TenEntries() {
    std::vector<std::string> entries;
    for (int i = 0; i < 10; ++i) entries.push_back("P" + std::to_string(i) + ",TPT\\CUSTOM_TPT\\P.TPT,");
    return entries;
}

}  // namespace

TEST_F(RecentListTest, AddingKeepsTenEntriesOnceEachAndWritesThemBack) {
    const std::string gold = "GOLD,TPT\\DEFAULT_TPT\\GOLD.TPT,";
    std::vector<std::string> full = TenEntries();
    // Starts at the second entry: P0 falls out, P1 to P9 move up and MINE becomes the tenth.
    std::vector<std::string> pushed(full.begin() + 1, full.end());
    pushed.push_back("MINE,TPT\\CUSTOM_TPT\\MINE.TPT,");
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string name;
        // Selects how the name is resolved: 0 looks in DEFAULT_TPT, 1 in CUSTOM_TPT, and 2 takes
        // the name itself as the path. The row with 3 expects a refusal.
        int kind;
        int result;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a default page", {}, "GOLD", 0, 1, {gold}},
        {"a user page after it", {gold}, "MINE", 1, 1, {gold, "MINE,TPT\\CUSTOM_TPT\\MINE.TPT,"}},
        {"a path: named by its file", {}, "TPT\\OTHER\\X.TPT", 2, 1, {"X,TPT\\OTHER\\X.TPT,"}},
        {"listed already, in other capitals", {gold}, "Gold", 0, 0, {gold}},
        {"no such file", {}, "NONE", 0, 0, {}},
        {"an empty name", {}, "", 1, 0, {}},
        {"an unknown kind", {}, "GOLD", 3, 0, {}},
        {"a malformed entry stops the scan", {",X,"}, "GOLD", 0, 0, {",X,"}},
        {"the eleventh pushes out the oldest", full, "MINE", 1, 1, pushed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxCusTptList.clear();
        for (const std::string& entry : c.before) qxCusTptList.push_back({0, entry});
        EXPECT_EQ(CPageBook::AddCusTptList(c.name, c.kind), c.result);
        EXPECT_EQ(Entries(), c.after);
        // The rows share one install folder, so setup.ini can still hold what an earlier row
        // wrote. It is compared only after a row that added something.
        if (c.result != 1) continue;
        // What was written is what the next start reads.
        const std::vector<std::string> written = Entries();
        // The list in memory is still full here, so the comparison below also requires the load to
        // replace it; appending would show every entry twice.
        LoadTptList(0);
        std::vector<std::string> upper;
        // The reloaded entries are expected in capitals. The rows that succeed are in capitals
        // already, so a new mixed-case row would be the first to depend on this conversion.
        for (const std::string& entry : written) upper.push_back(platform::GbkToUpper(entry));
        EXPECT_EQ(Entries(), upper);
        EXPECT_EQ(platform::ProfileGetInt("setup.ini", "CUSTOM LIST", "Num", 0), static_cast<int>(c.after.size()));
    }
}

namespace {

class RecentPagesTest : public OnePageFrameTest {
protected:
    void SetUp() override {
        OnePageFrameTest::SetUp();
        // Must follow the base SetUp, since showing a page enters it into the list. Without this
        // the starting page A would upset the counts below.
        qxCusTptList.clear();
    }
    void TearDown() override {
        qxCusTptList.clear();
        MainFrameTest::TearDown();
    }
    // Writes a real template with one chart leaf, which the opener can load, unlike the one-byte
    // files from Touch. The path needs a folder part here too.
    static void WritePage(const std::string& path) {
        platform::CreateFolders(path.substr(0, path.rfind('\\')));
        auto page = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
        AssignNodeKeys(*page);
        ASSERT_TRUE(WritePageTemplateFile(path, *page, {}));
    }
    CWindowTabCtrl& Tabs() { return frame->PageTabs().Tabs(); }
    int TabCount() { return Tabs().GetItemCount(); }
};

// Keeps the text of every notice shown.
struct Notices {
    std::vector<std::string> texts;
    // Joins the texts of all child windows, so a test can search for the message without knowing
    // which control holds it. Returning IDOK answers the box.
    int operator()(Window& box) {
        std::string text;
        for (Window* child : box.Children()) text += child->Text();
        texts.push_back(text);
        return IDOK;
    }
};

}  // namespace

TEST_F(RecentPagesTest, APageOpenedByPathGetsItsRecordNameAndTabKindFromItsFolder) {
    struct Case {
        const char* path;
        const char* name;
        // Pages in the default and user folders are recorded by file name alone. A page from
        // elsewhere keeps the path exactly as passed, ".\" included, though its recent entry drops
        // that prefix.
        std::string record;
        intptr_t kind;
        const char* recent;
    };
    const Case cases[] = {
        {"TPT\\DEFAULT_TPT\\B.TPT", "B", "B.TPT", 0, "B,TPT\\DEFAULT_TPT\\B.TPT,"},
        {"TPT\\CUSTOM_TPT\\C.TPT", "C", "C.TPT", 1, "C,TPT\\CUSTOM_TPT\\C.TPT,"},
        {".\\TPT\\OTHER\\D.TPT", "D", ".\\TPT\\OTHER\\D.TPT", 2, "D,TPT\\OTHER\\D.TPT,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WritePage(c.path);
        const size_t before = frame->PageBook().Pages().size();
        frame->PageBook().OpenQuoteTPTFile(c.path, c.name);
        ASSERT_EQ(frame->PageBook().Pages().size(), before + 1);
        EXPECT_EQ(frame->PageBook().Pages().back()->m_strName, c.record);
        EXPECT_EQ(frame->PageBook().Pages().back()->m_bIsSel, 1);
        EXPECT_EQ(frame->PageBook().ShownPageName(), std::string(c.name) + ".TPT");
        const int tab = TabCount() - 1;
        EXPECT_EQ(Tabs().GetItemText(tab), c.name);
        EXPECT_EQ(Tabs().GetItemParam(tab), c.kind);
        EXPECT_EQ(Tabs().GetCurSel(), tab);
        // CurrentTab counts from one while GetCurSel counts from zero: with two tabs the new one
        // is 1 for the control and 2 here.
        EXPECT_EQ(frame->PageBook().CurrentTab(), TabCount());
        EXPECT_EQ(frame->Text(), frame->MainTitle() + "--" + c.name);
        EXPECT_EQ(Entries().back(), c.recent);
    }
    EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(RecentPagesTest, AnOpenPageIsShownAndABrokenFileLeavesTheShownPage) {
    WritePage("TPT\\DEFAULT_TPT\\B.TPT");
    frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\B.TPT", "B");
    ASSERT_EQ(TabCount(), 2);
    frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\A.TPT", "A");
    EXPECT_EQ(TabCount(), 2) << "A is open already";
    EXPECT_EQ(Tabs().GetCurSel(), 0);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT");
    // ShowWind put the page it showed into the recent list.
    EXPECT_EQ(Entries().back(), "A,TPT\\DEFAULT_TPT\\A.TPT,");

    // This file exists but does not parse. It must leave tabs, shown page and recent list alone,
    // and it raises no notice: the only one recorded below names NONE.
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\BAD.TPT", "not a page template at all"));
    Notices notices;
    {
        // std::ref makes the box handler fill this very object, so its texts can be read after the
        // scope ends.
        ScopedModalAnswer scoped(std::ref(notices));
        frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\BAD.TPT", "BAD");
        frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\NONE.TPT", "NONE");
        frame->PageBook().OpenQuoteTPTFile("", "B2");
    }
    // A file that cannot be read is said so; no path opens nothing.
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_NE(notices.texts[0].find("页面 NONE 无法读取(文件不能读取)"), std::string::npos);
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT");
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(RecentPagesTest, NoSeventeenthPageOpens) {
    // Starts at 1 because the fixture's page A already takes one place: A plus P1 to P15 makes
    // sixteen.
    for (int i = 1; i < CPageBook::kPageLimit; ++i) {
        const std::string name = "P" + std::to_string(i);
        WritePage("TPT\\CUSTOM_TPT\\" + name + ".TPT");
        frame->PageBook().OpenQuoteTPTFile("TPT\\CUSTOM_TPT\\" + name + ".TPT", name);
    }
    ASSERT_EQ(frame->PageBook().Pages().size(), static_cast<size_t>(CPageBook::kPageLimit));
    EXPECT_EQ(Entries().size(), 10u) << "the recent list keeps the newest ten";
    EXPECT_EQ(Entries().back(), "P15,TPT\\CUSTOM_TPT\\P15.TPT,");
    // The file has to exist, so that the refusal comes from the page limit and not from a missing
    // file.
    WritePage("TPT\\CUSTOM_TPT\\P16.TPT");
    Notices notices;
    {
        ScopedModalAnswer scoped(std::ref(notices));
        frame->PageBook().OpenQuoteTPTFile("TPT\\CUSTOM_TPT\\P16.TPT", "P16");
    }
    EXPECT_EQ(frame->PageBook().Pages().size(), static_cast<size_t>(CPageBook::kPageLimit));
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_NE(notices.texts[0].find("已经到最大页面数"), std::string::npos);
}

TEST_F(RecentPagesTest, OpeningInAnotherSectionReplacesTheShownSectionsPages) {
    WritePage("TPT\\DEFAULT_TPT\\B.TPT");
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class3", "A.TPT.D,B.TPT.D,");
    EXPECT_EQ(frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\A.TPT", "A", 3), 1) << "A is open";
    EXPECT_EQ(frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\B.TPT", "B", 3), 0);
    // The argument 3 and the key Class3 count from one, Section from zero, hence 2. The two tabs
    // are the pages listed under Class3, with B second at index 1.
    EXPECT_EQ(frame->PageBook().Section(), 2);
    ASSERT_EQ(TabCount(), 2);
    EXPECT_EQ(Tabs().GetCurSel(), 1);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "B.TPT");
}

TEST_F(RecentPagesTest, TheUserPageCommandsOpenTheNewestEntriesFirst) {
    WritePage("TPT\\CUSTOM_TPT\\OLD.TPT");
    WritePage("TPT\\CUSTOM_TPT\\NEW.TPT");
    WritePage("TPT\\defaultPage.dat");
    ASSERT_EQ(CPageBook::AddCusTptList("OLD", 1), 1);
    ASSERT_EQ(CPageBook::AddCusTptList("NEW", 1), 1);
    // Pushed directly because AddCusTptList refuses a page without a file. The list is now OLD,
    // NEW, GONE, and commands count back from its end: +0 is GONE, +1 NEW, +2 OLD.
    qxCusTptList.push_back({2, "GONE,TPT\\CUSTOM_TPT\\GONE.TPT,"});
    // The user-page menu as the page menus list it: newest first.
    frame->MenuBarWindow().SetMenu(Menu({MenuItem::Popup(
        "行情", {MenuItem::Popup("市场", {}),
                 MenuItem::Popup("用户页面", {MenuItem::Command(CPageBook::ID_QX_CUSTOM_PAGE_00, "gone"),
                                              MenuItem::Command(CPageBook::ID_QX_CUSTOM_PAGE_00 + 1, "new"),
                                              MenuItem::Command(CPageBook::ID_QX_CUSTOM_PAGE_00 + 2, "old")})})}));
    ASSERT_TRUE(PickFromMenuBar(CPageBook::ID_QX_CUSTOM_PAGE_00 + 2));
    ASSERT_EQ(TabCount(), 2);
    EXPECT_EQ(Tabs().GetItemText(1), "OLD");
    EXPECT_EQ(Tabs().GetItemParam(1), 1);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "OLD.TPT");
    // Opening OLD did not move it to the end of the list, so +1 still means NEW and, below, +2
    // still means OLD.
    ASSERT_TRUE(PickFromMenuBar(CPageBook::ID_QX_CUSTOM_PAGE_00 + 1));
    ASSERT_EQ(TabCount(), 3);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "NEW.TPT");
    ASSERT_TRUE(PickFromMenuBar(CPageBook::ID_QX_CUSTOM_PAGE_00 + 2));
    EXPECT_EQ(TabCount(), 3) << "OLD is shown again, not opened twice";
    EXPECT_EQ(Tabs().GetCurSel(), 1);
    // A listed page whose file is gone is named, with a page shown.
    Notices notices;
    {
        ScopedModalAnswer scoped(std::ref(notices));
        ASSERT_TRUE(PickFromMenuBar(CPageBook::ID_QX_CUSTOM_PAGE_00));
    }
    EXPECT_EQ(TabCount(), 3);
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_NE(notices.texts[0].find("该模板已损坏或不存在(GONE.TPT)!"), std::string::npos) << notices.texts[0];
    // While the pages cycle the commands wait.
    frame->PageBook().SetCycleRunning(1);
    // The pick itself succeeds, but OLD, shown since the earlier command, must stay in place of
    // NEW.
    ASSERT_TRUE(PickFromMenuBar(CPageBook::ID_QX_CUSTOM_PAGE_00 + 1));
    EXPECT_EQ(frame->PageBook().ShownPageName(), "OLD.TPT");
    frame->PageBook().SetCycleRunning(0);
    // No menu item at a position: nothing happens (no item sends this one).
    Command(CPageBook::ID_QX_CUSTOM_PAGE_00 + 9);
    EXPECT_EQ(TabCount(), 3);
    // With no page shown the frame itself takes them: the gone page opens a new one.
    ASSERT_TRUE(frame->PageBook().CloseSectionPages(frame->PageBook().Section()));
    ASSERT_EQ(frame->PageBook().ShownFrame(), nullptr);
    ASSERT_TRUE(PickFromMenuBar(CPageBook::ID_QX_CUSTOM_PAGE_00));
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(Tabs().GetItemText(0).substr(0, 4), "新建");
}
