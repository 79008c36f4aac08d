#pragma once
// The terminal of a guest login with the shipped HK page opened as a user
// opens it, for the Hong Kong screen's end-to-end tests.
#include <functional>
#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "ShippedPageOpener.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/OpenPage.h"
#include "hkscreen/KelmView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"

// The terminal of a guest login, with the shipped HK page opened as a user
// opens it: Ctrl+O's "调入页面", "默认页面", "HK".
class HongKongScreenApp : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        peers = StartPeers({"HKEX", "SHSE"});
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
    }
    void TearDown() override {
        if (app) {
            platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return platform::ui::IDOK; });
            app->OnAppExit();
            EXPECT_EQ(app->ExitInstance(), 0);
            app.reset();
        }
        DevaAppTest::TearDown();
    }
    CKelmView* OpenShippedPage() { return dynamic_cast<CKelmView*>(OpenShippedPageView("HK")); }
    // The active pane's view of the shipped page `name`, opened from "默认页面".
    platform::ui::Window* OpenShippedPageView(const std::string& name) { return ::OpenShippedPageView(*frame, name); }

    // The page's active pane after `ask` runs on the shipped page's screen;
    // null when the screen did not open.
    CTree* SwitchedPane(const std::function<void(CKelmView&)>& ask) {
        CKelmView* screen = OpenShippedPage();
        if (!screen) return nullptr;
        ask(*screen);
        platform::ui::ProcessPendingEvents();
        return frame->PageBook().ShownRoot() ? SearchActive(frame->PageBook().ShownRoot()) : nullptr;
    }

    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
};
