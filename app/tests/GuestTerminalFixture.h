#pragma once
// The running terminal with the guest logged in and the start page's chart
// (腾讯控股) shown; the program exits at the end of each test.
#include <gtest/gtest.h>

#include <memory>

#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/ModalAnswer.h"
#include "testing/LoginPeers.h"

class GuestTerminalTest : public DevaAppTest {
protected:
    void StartApp() {
        peers = StartPeers({"HKEX", "SHSE"});
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
        chart = frame->PageBook().ActiveChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->ViewInfo()->m_strCode, "00700");
    }
    void TearDown() override {
        if (app) {
            platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return platform::ui::IDOK; });
            app->OnAppExit();
            app->ExitInstance();
            app.reset();
        }
        DevaAppTest::TearDown();
    }

    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
    CDrawGraphView* chart = nullptr;
};
