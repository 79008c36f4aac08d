// F9 and the chart menu's "屏幕天数" in the running terminal: the bars-on-screen
// dialog opens only while 系统设置 → 手动调整屏幕天数 is on; the count typed
// into it key by key and confirmed with a click on 确定 becomes the chart's
// window, which still ends on the latest bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ChartMenuPick.h"
#include "DevaAppFixture.h"
#include "StartChartDays.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DisplayNum.h"
#include "chart/DrawGraphView.h"
#include "platform/Files.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kDays = 600;

// The start chart on 600 days of its own, the switch as the test gives it.
class BarsOnScreenApp : public DevaAppTest {
protected:
    void Start(bool manualCount) {
        peers = StartPeers({"HKEX", "SHSE"});
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        if ((g_bManualDisplayCount != 0) != manualCount) ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "手动调整屏幕天数"));
        ASSERT_EQ(g_bManualDisplayCount != 0, manualCount);
        chart = frame->PageBook().ActiveChart();
        ASSERT_NE(chart, nullptr);
        info = chart->ViewInfo();
        GiveTheChartDays(*chart, kDays);
    }
    // The dialog's field emptied, `digits` typed into it key by key and 确定
    // clicked; the number of dialogs that showed.
    int AnswerDialogs(const std::string& digits) {
        answer = std::make_unique<ScopedModalAnswer>([this, digits](Window& window) {
            auto* dialog = dynamic_cast<CDisplayNum*>(&window);
            if (!dialog) return IDCANCEL;
            ++dialogs;
            picture = RenderClientArea(*dialog);
            Window* edit = dialog->Item(CDisplayNum::kBarsEdit);
            edit->SetText("");
            TypeIntoWindow(*edit, digits);
            const Rect ok = dialog->Item(IDOK)->WindowRect();
            ClickAsPerson(*dialog, dialog->ScreenToClient(Point{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2}));
            return 0;
        });
        return dialogs;
    }
    int LastShownBar() const { return info->m_nView4 + info->m_nView6; }
    static std::string Trail() { return platform::ReadWholeFile("Log\\pacelog.txt").value_or(""); }

    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
    CDrawGraphView* chart = nullptr;
    CDrawViewInfo* info = nullptr;
    std::unique_ptr<ScopedModalAnswer> answer;
    int dialogs = 0;
    Bitmap picture;  // the dialog as it first showed
};

}  // namespace

TEST_F(BarsOnScreenApp, F9TakesTheTypedCountAndTheChartStillEndsOnItsLatestBar) {
    Start(true);
    ASSERT_EQ(LastShownBar(), kDays) << "the chart opens on its latest bar";
    AnswerDialogs("60");
    TypeIntoWindow(*chart, "", VK_F9);
    ProcessPendingEvents();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(info->m_nView7, 60) << "the requested count";
    EXPECT_EQ(info->m_nView6, 60) << "the bars shown";
    EXPECT_EQ(LastShownBar(), kDays) << "the latest bar stays in view";
    // The shipped pictures: the bottom bar and the title band, not the white body.
    ASSERT_GT(picture.Height(), 60);
    const ColorRef white = Rgb(255, 255, 255);
    EXPECT_NE(picture.GetPixel(4, picture.Height() - 3), white) << "the bottom bar";
    EXPECT_NE(picture.GetPixel(picture.Width() / 2, 10), white) << "the title band";
    EXPECT_EQ(picture.GetPixel(picture.Width() / 2, 40), white) << "the body between them";
}

TEST_F(BarsOnScreenApp, TheMenusCommandWritesItsTrailAndKeepsTheLatestBar) {
    Start(true);
    AnswerDialogs("90");
    ASSERT_TRUE(PickFromChartMenu(*chart, ID_DISPLAY_NUM));
    ProcessPendingEvents();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(info->m_nView6, 90);
    EXPECT_EQ(LastShownBar(), kDays);
    EXPECT_NE(Trail().find("设置屏幕天数"), std::string::npos) << "the command's trail";
}

TEST_F(BarsOnScreenApp, WithTheManualSwitchOffF9OpensNoDialogAndLeavesTheWindow) {
    Start(false);
    const int first = info->m_nView4, shown = info->m_nView6;
    AnswerDialogs("60");
    TypeIntoWindow(*chart, "", VK_F9);
    ProcessPendingEvents();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(info->m_nView4, first);
    EXPECT_EQ(info->m_nView6, shown);
}
