// 自动换页 as a person sets it: picked from the 页面 menu by its text, the box
// ticked, the seconds typed key by key and stepped up with the arrow, each
// with a held click; the pages then turn at that interval.
#include <gtest/gtest.h>

#include <string>

#include "GuestTerminalFixture.h"
#include "app/MyCycle.h"
#include "common/controls/DlgWarn1.h"
#include "platform/IniFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

class PageCycleByHand : public GuestTerminalTest {};

// The field's text erased and `text` typed, key by key, as a person does.
void RetypeField(Dialog& dialog, uint32_t field, const std::string& text) {
    EXPECT_TRUE(ClickPlaceOfAsPerson(dialog, field));
    TypeAsPerson("", VK_END);
    for (size_t i = dialog.ItemText(field).size(); i > 0; --i) TypeAsPerson("", VK_BACK);
    TypeAsPerson(text);
}

}  // namespace

TEST_F(PageCycleByHand, TheIntervalTypedAndSteppedWithHeldClicksTurnsThePages) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    ASSERT_GE(frame->PageTabs().Tabs().GetItemCount(), 2);
    std::string notice;
    const WindowWatch refusal = WhenShown<CDlgWarn1>([&](CDlgWarn1& box) {
        notice = box.m_strMessage;
        box.EndDialog(IDOK);
    });
    bool ended = false;
    const WindowWatch watch = WhenShown<CMyCycle>([&](CMyCycle& cycle) {
        if (cycle.m_wndAuto.GetCheck() == 0) EXPECT_TRUE(ClickButtonAsPerson(cycle, CMyCycle::IDC_AUTO));
        RetypeField(cycle, CMyCycle::IDC_MINUTES, "0");
        RetypeField(cycle, CMyCycle::IDC_SECONDS, "14");
        EXPECT_TRUE(ClickButtonAsPerson(cycle, CMyCycle::IDC_SECONDS_UP));
        EXPECT_EQ(cycle.ItemText(CMyCycle::IDC_SECONDS), "15");
        EXPECT_TRUE(ClickButtonAsPerson(cycle, IDOK));
        ended = IsModalEnded(cycle);
        if (!ended) cycle.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "自动换页"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(notice, "");
    EXPECT_EQ(frame->PageBook().AutoCycle(), 1);
    EXPECT_EQ(frame->PageBook().CycleSeconds(), 15);
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "bAuto", 0), 1);
    const int shown = frame->PageTabs().Tabs().GetCurSel();
    // The cycle's timer ticks once a second.
    for (int i = 0; i < 15; ++i) frame->SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame->PageTabs().Tabs().GetCurSel(), shown) << "not before the fifteenth second is over";
    frame->SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_NE(frame->PageTabs().Tabs().GetCurSel(), shown) << "the next page shows";
}
