/*
 * Runs a modal property sheet with two pages and checks its tabs, its layout, its buttons and the
 * handing over of the pages' values. A ScopedModalAnswer is set up before DoModal; its callback
 * works on the open sheet and returns the button that answers it. The pages count their
 * OnKillActive calls and keep the text they read, so a test can ask them after the sheet has
 * closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kNameEdit = 1001;

DialogTemplate PageTemplate(uint32_t id, const char* caption) {
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.width = 120;
    t.height = 60;
    t.style = WS_CHILD | WS_VISIBLE;
    // Adding the page's id gives the two edits different numbers, 1002 and 1003, so the sheet can
    // find either one without mixing them up.
    t.items = {{ControlKind::Edit, kNameEdit + id, "", 10, 10, 80, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP}};
    return t;
}

// Takes its edit's text on OK, and refuses an empty one when told to.
class NamePage : public PropertyPage {
public:
    NamePage(uint32_t id, const char* caption, bool needsName)
        : PropertyPage(PageTemplate(id, caption)), edit(kNameEdit + id), needsName_(needsName) {}
    // Reads the text before judging it, so `taken` is filled even when the page refuses. An empty
    // text is refused only by a page made with needsName.
    bool OnKillActive() override {
        ++killActiveCalls;
        taken = ItemText(edit);
        return !needsName_ || !taken.empty();
    }
    const uint32_t edit;
    int killActiveCalls = 0;
    std::string taken;

private:
    bool needsName_;
};

class Sheets : public ::testing::Test {
protected:
    void SetUp() override {
        sheet.AddPage(first);
        sheet.AddPage(second);
    }
    // Pages lay out in their fonts, which need the application first.
    struct Application {
        // Members are built in the order they are declared, so this one has to stay above the
        // sheet and the pages. SetUp would come too late, as the pages exist by then.
        Application() { EnsureTestApplication(); }
    } application;
    PropertySheet sheet{"设置"};
    NamePage first{1, "第一页", false};
    NamePage second{2, "第二页", true};
};

}  // namespace

TEST_F(Sheets, EachPageIsShownOnItsOwnTab) {
    ScopedModalAnswer answer([&](Window&) {
        EXPECT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(sheet.GetTabText(0), "第一页");
        EXPECT_EQ(sheet.GetTabText(1), "第二页");
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_TRUE(first.IsVisible());
        EXPECT_FALSE(second.IsVisible());
        sheet.SetActivePage(1);
        EXPECT_TRUE(second.IsVisible());
        EXPECT_FALSE(first.IsVisible());
        EXPECT_EQ(sheet.Item(second.edit), second.Item(second.edit)) << "the sheet finds its pages' controls";
        const Rect ok = sheet.Item(IDOK)->WindowRect(), cancel = sheet.Item(IDCANCEL)->WindowRect();
        const Rect tabs = second.WindowRect();
        EXPECT_LT(ok.right, cancel.left) << "OK stands left of Cancel";
        EXPECT_GE(ok.top, tabs.bottom) << "the buttons stand below the pages";
        EXPECT_LE(second.ClientRect().Width(), sheet.ClientRect().Width());
        return IDCANCEL;
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.GetActiveIndex(), -1);
}

TEST_F(Sheets, OkTakesEveryPagesValuesAndCancelTakesNone) {
    struct Case {
        int button;
        int result;
        int killActiveCalls;
    } cases[] = {{IDOK, IDOK, 1}, {IDCANCEL, IDCANCEL, 0}};
    for (const Case& c : cases) {
        // Both rounds use the same pages, so the counts start again from zero.
        first.killActiveCalls = second.killActiveCalls = 0;
        ScopedModalAnswer answer([&](Window&) {
            sheet.SetItemText(first.edit, "一");
            sheet.SetItemText(second.edit, "二");
            return c.button;
        });
        EXPECT_EQ(sheet.DoModal(), c.result);
        // OK asks both pages once, also the second one, which the callback did not switch to;
        // Cancel asks neither.
        EXPECT_EQ(first.killActiveCalls, c.killActiveCalls) << c.button;
        EXPECT_EQ(second.killActiveCalls, c.killActiveCalls) << c.button;
        if (c.result == IDOK) {
            EXPECT_EQ(second.taken, "二");
        }
    }
}

TEST_F(Sheets, APageThatRefusesKeepsTheSheetOpenOnItsTab) {
    int answers = 0;
    ScopedModalAnswer answer([&](Window&) {
        // The second page's edit starts empty, so the first OK is refused and the callback is
        // asked again. The name filled in then lets the second OK through, which makes two
        // answers.
        if (++answers == 2) {
            EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the refusing page is shown";
            sheet.SetItemText(second.edit, "名字");
        }
        return IDOK;
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(second.taken, "名字");
}

TEST_F(Sheets, ASecondShowingMakesThePagesAgain) {
    for (int round = 0; round < 2; ++round) {
        ScopedModalAnswer answer([&](Window&) {
            EXPECT_EQ(sheet.GetTabText(1), "第二页") << round;
            EXPECT_NE(sheet.Item(first.edit), nullptr) << round;
            return IDCANCEL;
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}
