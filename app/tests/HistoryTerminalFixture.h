#pragma once
// The terminal of a guest login against a history server peer the test
// fills first, with the feed's clock set to a day and minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/ChartLinks.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HistoryServerPeer.h"

class HistoryTerminalTest : public DevaAppTest {
protected:
    // Starts the history server as filled, logs in and sets the feed's
    // clock to `date` ("YYYYMMDD") at `hour`:`minute`.
    void StartAt(const std::string& date, int hour, int minute) {
        ASSERT_TRUE(history.Start());
        peers = StartPeers({"HKEX", "SHSE"});
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList", history.Entry());
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
        char time[5];
        std::snprintf(time, sizeof time, "%02d%02d", hour, minute);
        peers->Agent().SendToClient(StuffFrame(ServerTimePacket(date, time, 0x25)));
        const int day = std::stoi(date.substr(6, 2));
        ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] {
            const platform::LocalTime now = ServerTimeNow();
            return now.day == day && now.hour == hour && now.minute == minute;
        }));
    }
    void TearDown() override {
        platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return platform::ui::IDOK; });
        app.OnAppExit();
        app.ExitInstance();
        history.Stop();
        DevaAppTest::TearDown();
    }
    static bool JobsDone() { return HistoryClient().m_TaskList.Count() == 0; }

    CDevaApp app;
    CHistoryServerPeer history;
    std::unique_ptr<CLoginPeers> peers;
};
