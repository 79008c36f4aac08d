// Windows from skin files: the named controls and their kinds, the caption
// drag, the notifications each control kind tells, posting from another
// thread, the modal run and the menus.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/skin/SkinWindow.h"

using namespace platform::skin;

namespace {

// The tests run in the folder of this library.
const std::string kSkins = "tests/skins";

// Each test gets its own window built from Sample.xml, and the notify handler turns every
// notification it hears into one string in heard, so a test can compare the whole sequence at
// once. A test that sets its own handlers replaces this recorder and checks something other than
// heard.
class SkinWindowTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplicationForTests();
        // A fatal failure here keeps the test body from running, so no test works on a window that
        // was not made.
        ASSERT_TRUE(window.Create(kSkins, "Sample.xml", "sample", true));
        SkinWindow::Handlers handlers;
        handlers.notify = [this](const Notification& n) {
            // The four parts are type, sender, item name and index. Choosing the second entry of
            // the symbols combo, which has no item name, gives "itemselect:symbols::1".
            heard.push_back(n.type + ":" + n.sender + ":" + n.item + ":" + std::to_string(n.index));
        };
        window.SetHandlers(handlers);
    }
    void TearDown() override {
        // The menu answer is set outside the window and can hold a reference to a local of the
        // test that set it, so it must not stay for the next test.
        SetMenuAnswerForTests(nullptr);
        ProcessQueued();
    }
    Control& Named(const char* name) {
        Control* control = window.Find(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    SkinWindow window;
    std::vector<std::string> heard;
};

}  // namespace

// Three ways to fail: no file, a file that does not parse, and Menu.xml, which serves ShowMenu
// below but is refused as a window.
TEST(SkinWindowFiles, AMissingOrMalformedFileMakesNoWindow) {
    EnsureApplicationForTests();
    for (const char* file : {"Missing.xml", "Broken.xml", "Menu.xml"}) {
        SkinWindow window;
        EXPECT_FALSE(window.Create(kSkins, file, "x", false)) << file;
        EXPECT_FALSE(window.Exists()) << file;
        // An id of 0 stands for no window; the modal test checks the same after a close.
        EXPECT_EQ(window.Id(), 0u) << file;
    }
}

TEST_F(SkinWindowTest, FindsEveryNamedControlWithItsKind) {
    const struct {
        const char* name;
        const char* className;
    } cases[] = {{"root", "ContainerUI"}, {"title", "LabelUI"},   {"note", "TextUI"},     {"buy", "OptionUI"},
                 {"closebtn", "ButtonUI"}, {"symbols", "ComboUI"}, {"lots", "EditUI"},     {"bar", "ProgressUI"},
                 {"tabs", "ListUI"},       {"pages", "TabLayoutUI"}, {"rows", "ListUI"}};
    // Both sides are C strings, so STREQ compares their characters; EXPECT_EQ would compare the
    // pointers.
    for (const auto& c : cases) EXPECT_STREQ(Named(c.name).ClassName(), c.className) << c.name;
    // Find is called directly because Named counts a null result as a failure.
    EXPECT_EQ(window.Find("nothing"), nullptr);
    EXPECT_NE(window.Id(), 0u);
    // The test has set none of these values: the text, the progress of 5 out of 100 and the
    // selected option come with the window as created.
    EXPECT_EQ(Named("lots").Text(), "1.0");
    EXPECT_EQ(Named("bar").Value(), 5);
    EXPECT_EQ(Named("bar").Maximum(), 100);
    EXPECT_TRUE(Named("buy").IsSelected());
}

TEST_F(SkinWindowTest, OnlyAPlainLabelInTheCaptionDragsTheWindow) {
    ProcessQueued();
    auto centre = [this](const char* name) {
        const Rect b = Named(name).Bounds();
        return Point{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    };
    // The title is a LabelUI, while the note is a TextUI: showing text in the caption is not
    // enough to drag. The option, the button and the combo keep the mouse for themselves.
    const struct {
        const char* name;
        bool drags;
    } cases[] = {{"title", true}, {"note", false}, {"buy", false}, {"closebtn", false}, {"symbols", false}};
    for (const auto& c : cases) EXPECT_EQ(window.IsCaptionAt(centre(c.name)), c.drags) << c.name;
}

TEST_F(SkinWindowTest, SelectionsTellTheirNotificationsOnceForEachChange) {
    Control& combo = Named("symbols");
    // An item is given as text, tag and user data, and all three are read back below for the item
    // at index 1.
    combo.Add({"EURUSD", 7, "EURUSD.m"});
    combo.Add({"XAUUSD", 9, "XAUUSD.m"});
    EXPECT_EQ(combo.CurrentSelection(), -1) << "adding selects nothing";
    EXPECT_TRUE(combo.SelectItem(1));
    // Selecting what is already selected still succeeds, but it adds nothing to heard; the
    // expected list below holds a single entry for symbols.
    EXPECT_TRUE(combo.SelectItem(1));
    // With two items the valid indexes are 0 and 1. The refused call leaves the selection alone,
    // so the text is still that of item 1.
    EXPECT_FALSE(combo.SelectItem(2));
    EXPECT_EQ(combo.Text(), "XAUUSD");
    EXPECT_EQ(combo.ItemAt(1).tag, 9u);
    EXPECT_EQ(combo.ItemAt(1).userData, "XAUUSD.m");

    Control& tabs = Named("tabs");
    EXPECT_EQ(tabs.IndexOfItemName("tab1"), 1);
    tabs.SelectItem(1);
    Control& pages = Named("pages");
    EXPECT_TRUE(pages.SelectPage(1));
    EXPECT_TRUE(pages.SelectPage(1));
    EXPECT_FALSE(pages.SelectPage(5));
    EXPECT_EQ(pages.CurrentPage(), 1);
    // The buy option starts selected, so this also clears it. Only sell is heard: losing the
    // selection tells nothing of its own.
    Named("sell").Select(true);

    // The whole list is compared, so a repeated or extra notification fails as surely as a missing
    // one. An option has neither item nor index, hence the empty part and -1.
    const std::vector<std::string> expected = {"itemselect:symbols::1", "itemselect:tabs:tab1:1", "tabselect:pages::1",
                                               "selectchanged:sell::-1"};
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(Named("buy").IsSelected()) << "options of a group exclude each other";
}

TEST_F(SkinWindowTest, ListRowsKeepNumberedCellsTagAndUserData) {
    Control& rows = Named("rows");
    const int row = rows.Add({"", 42, "EURUSD.m"});
    rows.SetCellText(row, 0, "EURUSD");
    rows.SetCellText(row, 2, "1.10000");
    // Cells 3 and 4 were never set. The row keeps cell 5 all the same, and reading the gap at cell
    // 4 gives an empty string.
    rows.SetCellText(row, 5, "kept unseen");
    // Writing to a row that does not exist is ignored and does not create it: the count stays 1.
    rows.SetCellText(9, 0, "no such row");
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.CellText(row, 2), "1.10000");
    EXPECT_EQ(rows.CellText(row, 5), "kept unseen");
    EXPECT_EQ(rows.CellText(row, 4), "");
    EXPECT_EQ(rows.ItemAt(row).tag, 42u);
    EXPECT_EQ(rows.ItemAt(row).userData, "EURUSD.m");
    rows.RemoveAll();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_TRUE(heard.empty()) << "filling and emptying a list tells nothing";
}

TEST_F(SkinWindowTest, WorkPostedFromAnotherThreadRunsOnTheWindowsThreadInOrder) {
    std::vector<int> order;
    // It starts true and is only ever combined with and, so one run on a wrong thread leaves it
    // false for good.
    std::atomic<bool> onUi{true};
    std::thread poster([&] {
        // The loop counter is captured by value, since the work runs after the loop has moved on.
        for (int i = 0; i < 5; ++i)
            window.Post([&, i] {
                onUi = onUi && IsUiThread();
                order.push_back(i);
            });
    });
    // After the join all five pieces are queued, so one pass through the queue must run them all.
    poster.join();
    ProcessQueued();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(onUi);

    // Posted while the window is open but still queued when it closes. If it ran, the last entry
    // would be 99 and not 4.
    window.Post([&] { order.push_back(99); });
    window.Close();
    ProcessQueued();
    EXPECT_EQ(order.back(), 4) << "work for a closed window is dropped";
}

TEST_F(SkinWindowTest, CloseEndsTheModalRunWithItsResultAndTheWindowIsGone) {
    bool destroyed = false;
    SkinWindow::Handlers handlers;
    handlers.destroyed = [&destroyed] { destroyed = true; };
    window.SetHandlers(handlers);
    // RunModal returns only when the window closes, so the close has to be queued beforehand and
    // run by the modal loop itself. Its argument, 2, becomes the result.
    PostToUi([this] { window.Close(2); });
    EXPECT_EQ(window.RunModal(), 2);
    EXPECT_FALSE(window.Exists());
    EXPECT_EQ(window.Id(), 0u);
    // The window counts as gone right after the modal run, but the destroyed handler is only sure
    // to have been called once the queue has run.
    ProcessQueued();
    EXPECT_TRUE(destroyed) << "the window tells its end once its widget is gone";
}

TEST_F(SkinWindowTest, TheSystemCloseAsksItsHandlerFirst) {
    int asked = 0;
    SkinWindow::Handlers handlers;
    // Returning true means the handler has dealt with the command. For Close the count goes from 0
    // to 1, which is true; any other command gives false and is not counted.
    handlers.systemCommand = [&asked](SystemCommand command) { return command == SystemCommand::Close && ++asked; };
    window.SetHandlers(handlers);
    window.RunSystemCommand(SystemCommand::Close);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.Exists()) << "the handler took the close";
    window.SetHandlers({});
    // The click is made by hand and passed to the standard handling, so no mouse input is needed.
    // With the handlers cleared nothing holds the close back.
    window.DefaultNotify({"click", "closebtn", {}, -1});
    EXPECT_FALSE(window.Exists()) << "the close button's standard work closes";
}

TEST_F(SkinWindowTest, AMenuChoiceComesBackAsAnItemClickWithTheItemsName) {
    std::vector<std::string> offered;
    // This stands in for the user: it gets the file and the item names and returns the name
    // chosen, here the last one.
    SetMenuAnswerForTests([&offered](const std::string& file, const std::vector<std::string>& items) {
        offered = items;
        return file == "Menu.xml" ? items.back() : std::string();
    });
    window.ShowMenu("Menu.xml", {10, 10});
    // A menu that cannot be loaded neither asks for an answer, which would overwrite offered, nor
    // adds a click to heard.
    window.ShowMenu("Missing.xml", {10, 10});
    EXPECT_EQ(offered, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"itemclick:second:second:-1"}));
}
