#pragma once
// The running terminal with the guest logged in and the start page's chart
// (腾讯控股) shown; the program exits at the end of each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/ModalAnswer.h"
#include "testing/LoginPeers.h"

class GuestTerminalTest : public DevaAppTest {
protected:
    // The guest logged in with the peers granting `markets`, the frame up.
    void StartTerminal(std::vector<std::string> markets = {"HKEX", "SHSE"}) {
        peers = StartPeers(std::move(markets));
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void StartApp() {
        ASSERT_NO_FATAL_FAILURE(StartTerminal());
        chart = frame->PageBook().ActiveChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->ViewInfo()->m_strCode, "00700");
    }
    // The program's exit as its menu asks it, answered yes; what the
    // program returns.
    int ExitApp() {
        platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return platform::ui::IDOK; });
        app->OnAppExit();
        const int result = app->ExitInstance();
        app.reset();
        frame = nullptr;
        chart = nullptr;
        return result;
    }
    void TearDown() override {
        if (app) ExitApp();
        DevaAppTest::TearDown();
    }

    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
    CDrawGraphView* chart = nullptr;
};
