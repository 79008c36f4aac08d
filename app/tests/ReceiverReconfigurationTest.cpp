// Another program asks the running terminal to re-configure its receiver:
// a real second process (deva-copydata) hands the copy-data message over the
// terminal's single-instance channel, the frame asks its question, and a
// person answers it with a held click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "common/controls/DlgWarn1.h"
#include "feed/FeedFlags.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The sender's exit status, run as a second process beside the test's loop.
std::future<int> SendCopyData(const std::string& arguments) {
    return std::async(std::launch::async, [arguments] {
        const int status = std::system((std::string(DEVA_COPYDATA_PROGRAM) + " " + arguments + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
}

}  // namespace

TEST_F(DevaAppTest, AnotherProgramsCopyDataAsksTheRunningTerminalToReinitialiseItsReceiver) {
    EXPECT_EQ(SendCopyData("60").get(), 1) << "nothing listens before the terminal runs";
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    WhenLoginDialogShows([](CNewLoginDlg& login) { EXPECT_TRUE(ClickButtonAsPerson(login, "游客登录")); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    std::vector<std::pair<uint32_t, bool>> runs;
    app.MainFrame()->FeedSession().SetReceiverReinitHook(
        [&runs](uint32_t kind, const void*) { runs.emplace_back(kind, g_bFeedPaused.load()); });

    struct Case {
        const char* arguments;
        uint32_t answer;
        const char* question;
        std::vector<std::pair<uint32_t, bool>> runs;  // kind, feed paused while it ran
    };
    const std::vector<Case> cases{
        {"60", IDCANCEL, "是否重新初始化网络配置", {}},
        {"60 settings", IDOK, "是否重新初始化网络配置", {{60, true}}},
        {"50", IDOK, "是否重新初始化通讯配置", {{50, false}}},
        {"70", IDOK, "是否重新初始化PC卡配置", {{70, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        runs.clear();
        std::string asked;
        const WindowWatch question = WhenShown<CDlgWarn1>([&](CDlgWarn1& box) {
            asked = box.m_strMessage;
            EXPECT_TRUE(ClickButtonAsPerson(box, c.answer));
        });
        std::future<int> sender = SendCopyData(c.arguments);
        EXPECT_TRUE(ProcessEventsUntil([&] { return question.Acted(); })) << "the question was asked";
        EXPECT_EQ(sender.get(), 0);
        EXPECT_EQ(asked, c.question);
        ProcessPendingEvents();
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(g_bFeedPaused);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}
