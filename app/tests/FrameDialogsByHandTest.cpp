// The frame's own dialogs as a person uses them, each picked from the menu
// bar by its text: the information boxes read and closed (a held click on
// 确定, or Escape where the box shows no button); 下单配置's path typed key
// by key; 通讯品质's counters zeroed and the window closed with held clicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuestTerminalFixture.h"
#include "RetypeBox.h"
#include "account/MySellInfo.h"
#include "app/AboutDlg.h"
#include "app/CommQualityDlg.h"
#include "app/RunOtherExe.h"
#include "app/ShowSeverInfo.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/LoginAgentRep.h"
#include "platform/IniFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

using FrameDialogsByHand = GuestTerminalTest;

// TypeAsPerson is given no window, so the dialog argument stays unused; it is there to fit the
// close field of the case table. The true it returns proves nothing, and the caller has to ask
// IsModalEnded whether Escape really ended the box.
bool CloseWithEscape(Dialog&) {
    TypeAsPerson("", VK_ESCAPE);
    return true;
}

}  // namespace

TEST_F(FrameDialogsByHand, EachInformationBoxShowsItsLineAndClosesAsAPersonClosesIt) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    ASSERT_FALSE(g_AgentServers.Entries().empty());
    CLoginAgentRep reply;
    reply.m_AccountManager = {"李经理", "010-12345678", "13900001111", "li@example.com", "li_msn", "12345"};
    g_AgentLogin.Store(reply, "");
    struct Case {
        const char* popup;
        const char* item;
        // Picks the box by its dynamic type, so some other window that shows does not start the
        // row's steps.
        std::function<bool(Window&)> isIt;
        uint32_t line;
        std::string shown;
        std::function<bool(Dialog&)> close;
    };
    const Case cases[] = {
        {"帮助", "关于本系统(&A)...", [](Window& w) { return dynamic_cast<CAboutDlg*>(&w) != nullptr; },
         CAboutDlg::kVersionLine, "TENVAR行情分析系统版本:3.013.001.20140613 Beta1",
         [](Dialog& d) { return ClickButtonAsPerson(d, IDOK); }},
        {"系统设置", "服务器设置", [](Window& w) { return dynamic_cast<CShowSeverInfo*>(&w) != nullptr; },
         CShowSeverInfo::kAgentLine, "服务器地址:" + g_AgentServers.Entries().front(), &CloseWithEscape},
        {"系统设置", "我的客户经理", [](Window& w) { return dynamic_cast<CMySellInfo*>(&w) != nullptr; },
         CMySellInfo::kName, "李经理", &CloseWithEscape},
    };
    for (const Case& c : cases) {
        std::string shown;
        bool ended = false;
        // The watch has to stand before the menu item is chosen, since its handler acts while the
        // box is open. The handler copies the line's text out first, because the comparison comes
        // after the box is gone.
        const WindowWatch watch = WhenWindowShows(c.isIt, [&](Window& window) {
            auto& box = dynamic_cast<Dialog&>(window);
            shown = box.ItemText(c.line);
            EXPECT_TRUE(c.close(box)) << c.item;
            ended = IsModalEnded(box);
            // A box that ignored the click or key is ended here, so that a failure does not leave
            // its modal loop waiting. The flag was taken one line earlier, so this forced end does
            // not count as a person's close.
            if (!ended) box.EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), c.popup, c.item)) << c.item;
        ProcessPendingEvents();
        EXPECT_TRUE(watch.Acted()) << c.item;
        EXPECT_EQ(shown, c.shown) << c.item;
        EXPECT_TRUE(ended) << c.item << ": closed as a person closes it";
    }
    // The login reply is global; an empty one takes its place so that the manager's texts do not
    // reach a later test.
    g_AgentLogin.Store(CLoginAgentRep{}, "");
}

TEST_F(FrameDialogsByHand, TheOrderProgramsPathTypedKeyByKeyIsKeptAfterAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    // Both slots get different paths, so a write to the wrong key would show: slot 1 must end as
    // the typed path while slot 2 keeps /opt/order/two.
    platform::WriteWholeFile("runexe.ini", "[SOFT]\r\n1=/opt/order/one\r\n2=/opt/order/two\r\n");
    std::string shown;
    bool ended = false;
    const WindowWatch watch = WhenShown<CCRunOtherExe>([&](CCRunOtherExe& program) {
        // Read before the retyping, which replaces the kept path in the same edit.
        shown = program.ItemText(CCRunOtherExe::kPathEdit);
        RetypeAsPerson(program, CCRunOtherExe::kPathEdit, "/opt/order/typed");
        EXPECT_TRUE(ClickButtonAsPerson(program, CCRunOtherExe::kOkButton));
        ended = IsModalEnded(program);
        if (!ended) program.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "下单配置"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(shown, "/opt/order/one") << "the slot's kept path";
    EXPECT_TRUE(ended) << "the held click on 确定 closed the dialog";
    EXPECT_EQ(platform::ProfileGetString("runexe.ini", "SOFT", "1", ""), "/opt/order/typed");
    EXPECT_EQ(platform::ProfileGetString("runexe.ini", "SOFT", "2", ""), "/opt/order/two") << "the other slot's";
    EXPECT_EQ(g_strLastConfirmedProgram, "/opt/order/typed");
}

TEST_F(FrameDialogsByHand, TheQualityWindowsCountsZeroAtAHeldClickOnItsButtonAndItsCloseButtonEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    // The counters stand still while the window is looked at.
    g_bFeedPaused = true;
    FeedPacketCounters& counters = g_FeedPacketCounters;
    counters.packets = 1200;
    counters.failedChecks = 3;
    counters.packetsResetOffset = 1000;
    counters.failedChecksResetOffset = 1;
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "通讯品质"));
    ProcessPendingEvents();
    CComunicationQuality* quality = frame->Dialogs().CommunicationDialog();
    ASSERT_NE(quality, nullptr);
    ASSERT_TRUE(quality->IsVisible());
    // Reads through the window's pointer, so it may be called only until the close click below.
    const auto shown = [quality] {
        return quality->ItemText(CComunicationQuality::kPacketsText) + "/" +
               quality->ItemText(CComunicationQuality::kFailuresText);
    };
    // Each count is the total less its offset: 1200 - 1000 = 200 packets and 3 - 1 = 2 failures.
    EXPECT_EQ(shown(), "200/2");
    EXPECT_TRUE(ClickButtonAsPerson(*quality, CComunicationQuality::kZeroButton));
    // No timer message is sent by hand here, so the test runs events until the window's own
    // refresh has replaced the old texts.
    EXPECT_TRUE(ProcessEventsUntil([&] { return shown() == "0/0"; })) << "its refresh shows the zeroed counts: " << shown();
    EXPECT_TRUE(ClickButtonAsPerson(*quality, IDOK));
    ProcessPendingEvents();
    EXPECT_EQ(frame->Dialogs().CommunicationDialog(), nullptr) << "关闭 ended the window";
    // The pause is global too and would otherwise hold for the tests that follow.
    g_bFeedPaused = false;
}
