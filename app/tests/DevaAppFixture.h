#pragma once
// The application started for real in an install folder of its own, with
// the shipped files and the login's peers on the loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameFixture.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "account/StoredPassword.h"
#include "feed/AgentConnection.h"
#include "news/NewsWebShow.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/WindowRegistry.h"
#include "testing/LoginPeers.h"

// Each test has its own lock folder, so that tests never see each other's
// instance, and an install folder with the shipped files.
class DevaAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        ++pollerGeneration;
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        previousRuntime = previous ? previous : "";
        setenv("XDG_RUNTIME_DIR", install.Path().c_str(), 1);
        for (const char* folder : {"CODE", "RES", "IMAGE", "TPT", "COLOR"})
            std::filesystem::copy(ShippedInstallFolder() / folder, install.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        for (const char* file : {"strings.txt", "TextInfo.ini", "newstype.dat", "server.ini", "setup.ini", "menu.ini", "dtime.ini",
                                 "MetalCode.txt", "OilCode.txt"})
            std::filesystem::copy_file(ShippedInstallFolder() / file, install.Path() / file);
        g_bStopThreads = false;
        ClosingFlag = false;
        g_bBusyWindowClosed = false;
        g_bGuestLogin = 0;
        StartupDone = 0;
        keyFolder = install.Path().parent_path() / (install.Path().filename().string() + "-key");
        SetPasswordKeyFileForTests((keyFolder / "login.key").string());
    }
    void TearDown() override {
        SetPasswordKeyFileForTests({});
        std::error_code error;
        std::filesystem::remove_all(keyFolder, error);
        platform::ui::SetModalAnswerForTests(nullptr);
        platform::ui::SetMainWindow(nullptr);
        SetAllowedMarketsSource(nullptr);
        if (previousRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", previousRuntime.c_str(), 1);
        g_bStopThreads = false;
        g_bBusyWindowClosed = false;
        platform::ui::ProcessPendingEvents();
    }

    // Starts the login's services on the loopback, pointed at by server.ini.
    std::unique_ptr<CLoginPeers> StartPeers(std::vector<std::string> markets = {"HKEX", "SHFE"},
                                            std::vector<std::string> noticeLines = {}) {
        LoginReplyContent grants;
        grants.allowedMarkets = std::move(markets);
        grants.noticeLines = std::move(noticeLines);
        auto peers = std::make_unique<CLoginPeers>(install.Path(), grants, DemoAccounts(install.Path()));
        EXPECT_TRUE(peers->Start());
        peers->WriteServerIni();
        platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
        return peers;
    }
    // Once the login dialog is up, does to it what a person would.
    // NOTE: a poller ends with its test: one left by a test whose dialog
    // never showed would answer the next test's login.
    static void WhenLoginDialogShows(std::function<void(CNewLoginDlg&)> act) {
        WhenLoginDialogShows(std::move(act), pollerGeneration);
    }
    static void WhenLoginDialogShows(std::function<void(CNewLoginDlg&)> act, int generation) {
        platform::ui::PostToUiThread([act = std::move(act), generation]() mutable {
            if (generation != pollerGeneration) return;
            for (platform::ui::Window* window : platform::ui::WindowRegistry::Instance().Windows())
                if (auto* dialog = dynamic_cast<CNewLoginDlg*>(window); dialog && dialog->IsVisible()) {
                    act(*dialog);
                    return;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            WhenLoginDialogShows(std::move(act), generation);
        });
    }
    // Polls on the user-interface thread until `ready` holds, then acts; acts
    // anyway after five seconds, so that a test fails instead of hanging.
    static void WhenTrue(std::function<bool()> ready, std::function<void()> act, int pollsLeft = 1000) {
        WhenTrue(std::move(ready), std::move(act), pollsLeft, pollerGeneration);
    }
    static void WhenTrue(std::function<bool()> ready, std::function<void()> act, int pollsLeft, int generation) {
        platform::ui::PostToUiThread([ready = std::move(ready), act = std::move(act), pollsLeft, generation]() mutable {
            if (generation != pollerGeneration) return;
            if (pollsLeft == 0 || ready()) {
                act();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            WhenTrue(std::move(ready), std::move(act), pollsLeft - 1, generation);
        });
    }
    static std::vector<CNewsWebShow*> WebPageWindows() {
        std::vector<CNewsWebShow*> windows;
        for (platform::ui::Window* window : platform::ui::WindowRegistry::Instance().Windows())
            if (auto* page = dynamic_cast<CNewsWebShow*>(window); page && page->Exists()) windows.push_back(page);
        return windows;
    }
    static std::string TodaysLog() {
        const platform::LocalTime now = platform::NowLocal();
        char name[32];
        std::snprintf(name, sizeof name, "Log/%04d-%02d-%02d.txt", now.year, now.month, now.day);
        return platform::ReadWholeFile(name).value_or("");
    }

    // Counts the tests begun; a poller acts only within its own test.
    static inline int pollerGeneration = 0;
    platform::ScopedInstallFolder install;
    std::filesystem::path keyFolder;
    std::string previousRuntime;
};

