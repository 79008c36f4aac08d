// Every piece of process-wide state a test may change comes back when the
// test main puts its snapshot back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "app/LinkPageLists.h"
#include "app/ShutdownFlags.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "cmake/TestProcessState.h"
#include "common/StopFlag.h"
#include "feed/AgentServerList.h"
#include "feed/FeedConverter.h"
#include "feed/FeedFlags.h"
#include "feed/PluginCodeList.h"
#include "market/HistoryRecordLimits.h"
#include "market/ManageHistoryData.h"
#include "platform/Paths.h"

namespace {

// One piece of process-wide state: a name for the failure message, a way to read it and a way to
// change it. The reading is always a text, so that flags, numbers and lists can stand in one table
// and be compared alike.
struct Piece {
    const char* name;
    std::function<std::string()> read;
    std::function<void()> change;
};

// Ends each entry with a semicolon, so that the number of entries shows too: no entry gives "",
// one empty entry gives ";".
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + ";";
    return joined;
}

}  // namespace

TEST(ProcessState, EveryPieceATestChangesComesBack) {
    // Each change must give a value other than the one at the start, whatever that is, or the test
    // stops proving anything. That is why several flags are flipped and not set. A new piece of
    // state is covered once it has a row here.
    const Piece pieces[] = {
        {"install folder", [] { return platform::InstallFolder(); },
         [] { platform::SetInstallFolder("/tmp/elsewhere"); }},
        {"stop flag", [] { return std::to_string(g_bStopThreads.load()); }, [] { g_bStopThreads = !g_bStopThreads; }},
        {"code info", [] { return std::to_string(g_bCodeInfoReady.load()); }, [] { g_bCodeInfoReady = 7; }},
        {"history limit", [] { return std::to_string(g_HistoryRecordLimits[2].load()); },
         [] { g_HistoryRecordLimits[2] = 99; }},
        {"link state", [] { return std::to_string(g_nLinkState.load()); }, [] { g_nLinkState = 2; }},
        {"auto reconnect", [] { return std::to_string(g_bAutoReconnect.load()); }, [] { g_bAutoReconnect = 5; }},
        {"fill mark", [] { return std::to_string(g_ShareBufMarks.high.load()); }, [] { g_ShareBufMarks.high = 1; }},
        {"agent servers", [] { return Joined(g_AgentServers.Entries()); },
         [] { g_AgentServers.Append("10.0.0.1:1888"); }},
        {"plug-in codes", [] { return Joined(PluginCodeList.Codes()); }, [] { PluginCodeList.Add("AU1612"); }},
        {"converter", [] { return std::to_string(TheConverter().IsStopped()); }, [] { TheConverter().Stop(); }},
        {"bar style", [] { return std::to_string(g_nBarStyle); }, [] { g_nBarStyle = 3; }},
        {"chart services", [] { return std::to_string(bool(TheChartServices().writePaceLog)); },
         [] { TheChartServices().writePaceLog = [](const std::string&) {}; }},
        {"guest login", [] { return std::to_string(g_bGuestLogin.load()); }, [] { g_bGuestLogin = 1; }},
        {"login settings", [] { return LoginSettings.loginAccount; }, [] { LoginSettings.loginAccount = "someone"; }},
        {"login identity", [] { return g_LoginIdentity.LoginCode(); }, [] { g_LoginIdentity.SetLoginCode("4711"); }},
        {"closing flag", [] { return std::to_string(ClosingFlag.load()); }, [] { ClosingFlag = !ClosingFlag; }},
        {"trade links", [] { return std::to_string(qxTradeList.size()); }, [] { qxTradeList.emplace_back(); }},
    };
    // Has to be taken before the first change, since it is what Restore() goes back to.
    const teststate::Snapshot before;
    std::vector<std::string> values;
    // All values are read before anything is changed, so a change that also touches another piece
    // cannot spoil that piece's starting value.
    for (const Piece& piece : pieces) values.push_back(piece.read());
    for (const Piece& piece : pieces) {
        piece.change();
        // The pointer difference is the row's index, which finds the value read at the start. The
        // check guards against a change without effect, for which the comparison after Restore()
        // would pass by itself.
        EXPECT_NE(piece.read(), values[&piece - pieces]) << piece.name << ": the change shows";
    }
    // Puts everything back in one go after all changes, so the pieces are checked together and not
    // one at a time.
    before.Restore();
    for (const Piece& piece : pieces) EXPECT_EQ(piece.read(), values[&piece - pieces]) << piece.name;
}
