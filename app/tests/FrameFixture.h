#pragma once
// A main frame in a fresh install folder with the shipped code books and
// skin images, its document and busy window, on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "account/LoginState.h"
#include "market/CodeBookMarkets.h"
#include "app/MainFrame.h"
#include "app/ShutdownFlags.h"
#include "common/StopFlag.h"
#include "common/controls/InvalidateWnd.h"
#include "feed/AgentConnection.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "market/GB_ControlData.h"
#include "market/StoreLinks.h"
#include "pages/DrawGraphDoc.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"
#include "testing/AgentServer.h"

inline std::filesystem::path ShippedInstallFolder() {
    if (const char* source = std::getenv("DEVA_SOURCE_DIR")) return std::filesystem::path(source) / "install";
    return std::filesystem::absolute("../install").lexically_normal();
}

// A feed update as the data thread posts it: the kind and a new block with the code.
inline FeedWindowMessage FeedUpdate(int32_t kind, std::string_view code) {
    FeedWindowMessage update;
    update.number = WM_FEED_UPDATE;
    update.lParam = kind;
    update.block = std::make_unique<FeedUpdateBlock>();
    update.block->SetCode(code);
    return update;
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        g_bStopThreads = false;
        ClosingFlag = false;
        g_bBusyWindowClosed = false;
        for (const char* folder : {"CODE", "RES", "IMAGE"})
            std::filesystem::copy(ShippedInstallFolder() / folder, install.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        const std::string allowed = EveryCodeBookMarket();
        SetAllowedMarketsSource([allowed] { return allowed; });
        store.InitNewTik();
        platform::SetRegistryKey("frame-test");
    }
    void TearDown() override {
        frame.reset();
        if (busy && busy->Exists()) busy->Destroy();
        platform::ui::SetMainWindow(nullptr);
        platform::ui::SetModalAnswerForTests(nullptr);
        SetAllowedMarketsSource(nullptr);
        g_bStopThreads = false;
        g_bBusyWindowClosed = false;
        platform::ui::ProcessPendingEvents();
    }

    // Makes the busy window and the frame as start-up does.
    void MakeFrame() {
        // The status bars' panes are made from the string table.
        std::filesystem::copy_file(ShippedInstallFolder() / "strings.txt", install.Path() / "strings.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::ui::ReloadStringTable();
        busy = std::make_unique<CInvalidateWnd>(g_bBusyWindowClosed, [this] {
            if (frame && frame->Exists()) frame->SendMessage(platform::ui::WM_SYSCOMMAND, platform::ui::SC_CLOSE);
        });
        ASSERT_TRUE(busy->CreateHidden());
        frame = std::make_unique<CMainFrame>();
        frame->SetDocument(&document);
        frame->SetBusyWindow(busy.get());
        ASSERT_TRUE(frame->LoadFrame("frame-test"));
        platform::ui::SetMainWindow(frame.get());
    }

    std::string Setup(const char* section, const char* key) {
        return platform::ProfileGetString("setup.ini", section, key, "<missing>");
    }

    platform::ScopedInstallFolder install;
    CManageHistoryData store;
    ScopedStoreForTests useStore{store};
    CDrawGraphDoc document;
    std::unique_ptr<CInvalidateWnd> busy;
    std::unique_ptr<CMainFrame> frame;
};

// The frame logged out with its data ready, its connection pointed at an
// agent server of its own; the tests drive the reconnection themselves.
class AgentFrameTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        ASSERT_TRUE(agent.Start());
        g_AgentServers.Clear();
        g_AgentServers.Append(agent.Entry());
        AgentLoginInputs inputs;
        inputs.userName = "demo";
        inputs.password = "demo";
        inputs.machineId = "machine-1";
        g_LoginIdentity.SetReconnectInputs(inputs);
        // The frame switches the automatic reconnection on and starts the
        // receive thread: logged in meanwhile, that thread asks for no
        // reconnect of its own before the test has switched it off.
        g_bLoggedIn = 1;
        MakeFrame();
        g_bAutoReconnect = 0;
        g_bDataReady = 1;
        g_bLoggedIn = 0;
    }
    void TearDown() override {
        frame.reset();
        g_bLoggedIn = 0;
        g_nLinkState = 0;
        g_AgentServers.Clear();
        g_LoginIdentity.SetReconnectInputs({});
        MainFrameTest::TearDown();
    }
    static LoginReplyContent Grants() {
        LoginReplyContent grants;
        grants.allowedMarkets = {"HKEX"};
        return grants;
    }

    CAgentServer agent{Grants()};
};
