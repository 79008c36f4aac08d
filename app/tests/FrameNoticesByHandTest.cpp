// The frame's notices as a person meets them: picked from the menu bar by
// their texts, the message box closed with a held click on its button, the
// notice window with the Escape key.
#include <gtest/gtest.h>

#include <string>

#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "app/Affiche.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

class FrameNoticesByHand : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
    }
};

}  // namespace

TEST_F(FrameNoticesByHand, TheCustomToolBarNoticeClosesWithAHeldClickOnItsButton) {
    std::string shown;
    bool ended = false;
    const WindowWatch box = WhenShown<CDlgWarn1>([&](CDlgWarn1& warning) {
        shown = warning.m_strMessage;
        EXPECT_TRUE(ClickButtonAsPerson(warning, IDOK));
        ended = IsModalEnded(warning);
        if (!ended) warning.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CMainFrame::ID_CUSTOM_TOOLBAR_NOTICE));
    EXPECT_TRUE(box.Acted());
    EXPECT_EQ(shown, "请自己建立自定义工具条");
    EXPECT_TRUE(ended) << "the held click closed the box";
}

TEST_F(FrameNoticesByHand, TheNoticeFromTheMenuShowsTheFileAndClosesWithEscape) {
    ASSERT_TRUE(platform::WriteWholeFile("Affiche.ini", "今日港股休市\r\n"));
    std::string shown;
    bool ended = false;
    const WindowWatch notice = WhenShown<CAffiche>([&](CAffiche& window) {
        shown = window.Lines().front();
        TypeAsPerson("", VK_ESCAPE);
        ended = IsModalEnded(window);
        if (!ended) window.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CFrameNotices::ID_AFFICHE));
    EXPECT_TRUE(notice.Acted());
    EXPECT_EQ(shown, "今日港股休市");
    EXPECT_TRUE(ended) << "Escape closed the notice";
}
