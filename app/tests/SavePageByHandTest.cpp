// "页面另存" and "保存页面" as a person uses them: picked from the chart's
// context menu, the name typed key by key into the dialog's box, the default
// page's question answered, each with a held click.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "OnePageFixture.h"
#include "app/DlgRenameTpt.h"
#include "app/DlgSaveDefaultTpt.h"
#include "app/SavePage.h"
#include "chart/DrawGraphView.h"
#include "pages/WindowTabCtrl.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// What the writer makes of the shown page now.
std::string ShownImage(CMainFrame& frame) {
    frame.PageBook().ShownFrame()->UpdateRectInfo();
    return *SavePageTemplate(*frame.PageBook().ShownRoot(), frame.PageBook().ShownFrame()->PageBlock());
}

// The item of the active chart's context menu picked by its texts.
bool ChooseInChartMenu(CMainFrame& frame, const std::vector<std::string>& texts) {
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    if (!chart) return false;
    const Point at{chart->ClientRect().Width() / 3, chart->ClientRect().Height() / 3};
    const bool picked = ChooseFromContextMenu(*chart, at, texts);
    ProcessPendingEvents();
    return picked;
}

// The name typed into the save dialog, then a held click on OK.
void SaveUnderTypedName(CSavePage& save, const char* name) {
    EXPECT_TRUE(ClickPlaceOfAsPerson(save, CSavePage::IDC_NAME));
    TypeAsPerson(name);
    EXPECT_TRUE(ClickButtonAsPerson(save, IDOK));
    if (!IsModalEnded(save)) {
        ADD_FAILURE() << "the held click on OK left the save dialog open";
        save.EndDialog(IDCANCEL);
    }
}

// A refusal's notice, closed so that the test fails instead of waiting for a
// person; its text is kept.
WindowWatch CloseNotice(std::string& notice) {
    return WhenShown<CDlgWarn1>([&notice](CDlgWarn1& box) {
        notice = box.m_strMessage;
        box.EndDialog(IDOK);
    });
}

class SavePageByHand : public OnePageFrameTest {
protected:
    void SetUp() override {
        OnePageFrameTest::SetUp();
        // On the screen, as a person has it: the window system takes the clicks.
        frame->Show(ShowCommand::Show);
        ProcessPendingEvents();
    }
};

// The terminal on its shipped start page, a default page.
class SaveDefaultPageByHand : public GuestTerminalTest {};

}  // namespace

TEST_F(SavePageByHand, TheNameTypedIntoTheBoxIsThePagesFileAndTabAfterAHeldClickOnOk) {
    std::string notice;
    const WindowWatch refusal = CloseNotice(notice);
    const WindowWatch watch = WhenShown<CSavePage>([](CSavePage& save) { SaveUnderTypedName(save, "mine"); });
    ASSERT_TRUE(ChooseInChartMenu(*frame, {"最近浏览", "页面另存"}));
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(notice, "") << "the typed name was refused";
    const std::optional<std::string> file = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT");
    ASSERT_TRUE(file.has_value()) << "the page was written under the typed name";
    EXPECT_EQ(*file, ShownImage(*frame));
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemText(0), "MINE");
}

TEST_F(SavePageByHand, ThePageRenamedFromItsTabsMenuWithATypedNameShowsItOnTheTabWithoutWriting) {
    CWindowTabCtrl& tabs = frame->PageTabs().Tabs();
    const Rect tab = tabs.GetItemRect(0);
    ASSERT_FALSE(tab.IsEmpty());
    std::string notice;
    const WindowWatch refusal = CloseNotice(notice);
    bool ended = false;
    const WindowWatch watch = WhenShown<CDlgRenameTpt>([&](CDlgRenameTpt& rename) {
        EXPECT_TRUE(ClickPlaceOfAsPerson(rename, CDlgRenameTpt::IDC_NAME));
        TypeAsPerson("new");
        EXPECT_TRUE(ClickButtonAsPerson(rename, IDOK));
        ended = IsModalEnded(rename);
        if (!ended) rename.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromContextMenu(tabs, Point{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2}, {"重命名"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(notice, "");
    EXPECT_EQ(frame->PageBook().ShownPageName(), "NEW.TPT");
    EXPECT_EQ(tabs.GetItemText(0), " NEW") << "a 3-byte name gets one blank before it";
    EXPECT_FALSE(platform::FileExists("TPT\\CUSTOM_TPT\\NEW.TPT")) << "a rename writes nothing";
}

TEST_F(SaveDefaultPageByHand, TheDefaultPagesQuestionKeepsWritesOrSavesItAsANewPageAtAHeldClick) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    const std::string page = "TPT\\DEFAULT_TPT\\" + frame->PageBook().ShownPageName();
    // A change to save: the chart turned to weeks from its menu.
    const std::string shipped = ShownImage(*frame);
    ASSERT_TRUE(ChooseInChartMenu(*frame, {"分析周期", "周线"}));
    ASSERT_NE(ShownImage(*frame), shipped);
    struct Case {
        uint32_t button;
        const char* typedName;  // into the save dialog the button opens; null: none opens
        bool defaultWritten;
    };
    // 否 keeps the file, 是 writes it, 另存为 writes a new page of the same
    // bytes (and the shown page is that one then).
    const Case cases[] = {
        {IDCANCEL, nullptr, false},
        {IDOK, nullptr, true},
        {CDlgSaveDefaultTpt::IDC_SAVE_AS, "weeks", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string before = platform::ReadWholeFile(page).value_or("");
        bool asked = false, saveShown = false;
        std::string notice;
        const WindowWatch refusal = CloseNotice(notice);
        const WindowWatch save = WhenShown<CSavePage>([&](CSavePage& dialog) {
            saveShown = true;
            SaveUnderTypedName(dialog, c.typedName ? c.typedName : "");
        });
        const WindowWatch question = WhenShown<CDlgSaveDefaultTpt>([&](CDlgSaveDefaultTpt& dialog) {
            asked = true;
            EXPECT_TRUE(ClickButtonAsPerson(dialog, c.button));
            if (!IsModalEnded(dialog)) {
                ADD_FAILURE() << "the held click left the question open";
                dialog.EndDialog(IDCANCEL);
            }
        });
        ASSERT_TRUE(ChooseInChartMenu(*frame, {"最近浏览", "保存页面"}));
        EXPECT_TRUE(asked) << "a default page asks first";
        EXPECT_EQ(saveShown, c.typedName != nullptr);
        EXPECT_EQ(notice, "");
        const std::string after = platform::ReadWholeFile(page).value_or("");
        if (c.defaultWritten)
            EXPECT_NE(after, before) << "the default page holds the changed page";
        else
            EXPECT_EQ(after, before) << "the default page is left as it was";
    }
    EXPECT_EQ(platform::ReadWholeFile("TPT\\CUSTOM_TPT\\WEEKS.TPT").value_or(""), platform::ReadWholeFile(page).value_or("-"));
    EXPECT_EQ(frame->PageBook().ShownPageName(), "WEEKS.TPT");
}
