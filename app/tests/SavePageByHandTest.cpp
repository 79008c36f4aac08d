// "页面另存" as a person uses it: picked from the chart's context menu, the
// name typed key by key into the dialog's box, then a held click on OK.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "OnePageFixture.h"
#include "app/SavePage.h"
#include "chart/DrawGraphView.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class SavePageByHand : public OnePageFrameTest {
protected:
    void SetUp() override {
        OnePageFrameTest::SetUp();
        // On the screen, as a person has it: the window system takes the clicks.
        frame->Show(ShowCommand::Show);
        ProcessPendingEvents();
    }
    // A refusal's notice, closed so that the test fails instead of waiting
    // for a person; its text is kept.
    WindowWatch CloseNotice() {
        return WhenShown<CDlgWarn1>([this](CDlgWarn1& box) {
            notice = box.m_strMessage;
            box.EndDialog(IDOK);
        });
    }
    std::string notice;
};

}  // namespace

TEST_F(SavePageByHand, TheNameTypedIntoTheBoxIsThePagesFileAndTabAfterAHeldClickOnOk) {
    CDrawGraphView* chart = frame->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    bool ended = false;
    const WindowWatch refusal = CloseNotice();
    const WindowWatch watch = WhenShown<CSavePage>([&](CSavePage& save) {
        EXPECT_TRUE(ClickPlaceOfAsPerson(save, CSavePage::IDC_NAME));
        TypeAsPerson("mine");
        EXPECT_TRUE(ClickButtonAsPerson(save, IDOK));
        ended = IsModalEnded(save);
        if (!ended) save.EndDialog(IDCANCEL);
    });
    const Point middle{chart->ClientRect().Width() / 3, chart->ClientRect().Height() / 3};
    ASSERT_TRUE(ChooseFromContextMenu(*chart, middle, {"最近浏览", "页面另存"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(notice, "") << "the typed name was refused";
    const std::optional<std::string> file = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT");
    ASSERT_TRUE(file.has_value()) << "the page was written under the typed name";
    frame->PageBook().ShownFrame()->UpdateRectInfo();
    EXPECT_EQ(*file, *SavePageTemplate(*frame->PageBook().ShownRoot(), frame->PageBook().ShownFrame()->PageBlock()));
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemText(0), "MINE");
}
