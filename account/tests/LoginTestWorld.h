/*
 * Provides the fixture and the fake view on which login tests stand. SetUp moves the password key,
 * resets the shared login state and shortens the time-outs, in that order, and TearDown restores
 * the time-outs and the key path before deleting the key folder. The view turns each call into one
 * line of text under a lock, so a test can ask afterwards what was said and in which order.
 */
#pragma once
// What the login tests share: a fresh install folder with its own password
// key (kept outside the folder, as the user's is), the process-wide login
// state put back to its start, short time-outs so the stuck paths end
// quickly, and a view that records what the login did to the dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "account/LoginTimeouts.h"
#include "account/LoginView.h"
#include "account/StoredPassword.h"
#include "feed/AgentServerList.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"

// Each entry is either a fixed phrase or a prefix, a colon and the value: SetProgress(40) is
// recorded as "progress:40". Tests match these strings exactly, so changing a wording here breaks
// the tests that look for it.
class RecordingView : public ILoginView {
public:
    void ShowMessageLine(const std::string& text) override { Record("message:" + text); }
    void SetStatusLabel(const std::string& text) override { Record("status:" + text); }
    void EnableConfirm(bool enable) override { Record(enable ? "confirm on" : "confirm off"); }
    void EnableRegister(bool enable) override { Record(enable ? "register on" : "register off"); }
    void DisableCancelButton() override { Record("cancel off"); }
    void StopBusyAnimation() override { Record("animation stopped"); }
    void SetProgress(int position) override { Record("progress:" + std::to_string(position)); }
    void CloseWithOK() override { Record("closed with OK"); }
    void OpenMergeWindow(const std::string& address) override { Record("merge:" + address); }
    void ShowNotice(const std::string& text) override { Record("notice:" + text); }

    std::vector<std::string> Calls() const {
        // The list is copied out under the lock, so callers can walk their copy while another
        // thread goes on recording.
        std::lock_guard guard(m_Lock);
        return m_Calls;
    }
    bool Saw(const std::string& call) const {
        for (const std::string& seen : Calls())
            if (seen == call) return true;
        return false;
    }
    // The last call that begins with the prefix, or empty.
    std::string Last(const std::string& prefix) const {
        // The scan goes on past the first match, so a later call overwrites an earlier one and the
        // newest is returned.
        std::string found;
        for (const std::string& seen : Calls())
            if (seen.rfind(prefix, 0) == 0) found = seen;
        return found;
    }

private:
    void Record(std::string call) {
        std::lock_guard guard(m_Lock);
        m_Calls.push_back(std::move(call));
    }
    // Mutable because the const readers must lock it too.
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Calls;
};

class LoginTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The key folder is a sibling of the install folder, named after it with "-key" added, so
        // tests with different install folders do not share a key.
        keyFolder_ = install_.Path().parent_path() / (install_.Path().filename().string() + "-key");
        SetPasswordKeyFileForTests((keyFolder_ / "login.key").string());
        LoginSettings = LoginSettingsRecord{};
        g_bGuestLogin = 0;
        UserTypeFlag = 0;
        g_LoginOutcome = LoginOutcome::Pending;
        // An event still set by an earlier test would let a wait on it end at once.
        LoginDoneEvent.Clear();
        g_AgentServers.Clear();
        TCP_Close(&g_AgentConnection);
        // The time-outs are saved before the first of them is shortened, so TearDown can put the
        // former values back for tests outside this fixture.
        savedTimeouts_ = g_LoginTimeouts;
        g_LoginTimeouts.fileProbeConnectMs = 1000;
        g_LoginTimeouts.fileProbeReceiveMs = 1000;
        g_LoginTimeouts.syncConnectMs = 1000;
        g_LoginTimeouts.syncReceiveMs = 1000;
        // With no retries, a failed connection costs one time-out of 1000 ms and not several.
        g_LoginTimeouts.syncConnectRetries = 0;
        g_LoginTimeouts.serviceConnectMs = 300;
        g_LoginTimeouts.serviceReceiveMs = 500;
        g_LoginTimeouts.loginCodeMs = 1000;
        g_LoginTimeouts.stationProbeMs = 300;
        platform::CreateFolders("CODE");
    }
    void TearDown() override {
        g_LoginTimeouts = savedTimeouts_;
        SetPasswordKeyFileForTests({});
        // Taking an error code keeps remove_all from throwing when the folder cannot be removed;
        // one that was never created is no error either.
        std::error_code error;
        std::filesystem::remove_all(keyFolder_, error);
    }

    static void Write(const std::string& path, const std::string& bytes) { platform::WriteWholeFile(path, bytes); }
    // A file that cannot be read gives "<missing>", which a test can tell from a file that is
    // there but empty.
    static std::string Read(const std::string& path) { return platform::ReadWholeFile(path).value_or("<missing>"); }
    static std::string TodaysDownloadLog() {
        const platform::LocalTime now = platform::NowLocal();
        char name[32];
        // The log is named by the local date with zero-padded parts, for example
        // Log/2024-03-07.txt. With no such file the result is empty text.
        std::snprintf(name, sizeof name, "Log/%04d-%02d-%02d.txt", now.year, now.month, now.day);
        return platform::ReadWholeFile(name).value_or("");
    }
    static std::string Setup(const char* section, const char* key) {
        return platform::ProfileGetString("setup.ini", section, key, "<none>");
    }
    // A port nothing listens on.
    static std::string ClosedAddress() {
        // Listening lets the system pick a port that is free at that moment; once the listener is
        // closed, a connection to it should be refused.
        platform::TcpListener listener;
        listener.Listen();
        const std::string address = "127.0.0.1:" + std::to_string(listener.Port());
        listener.Close();
        return address;
    }

    platform::ScopedInstallFolder install_;
    std::filesystem::path keyFolder_;
    LoginTimeoutsRecord savedTimeouts_;
};
