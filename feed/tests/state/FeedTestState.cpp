// The feed's process-wide flags, counters and lists the tests change.
#include <string>
#include <vector>

#include "cmake/TestProcessState.h"
#include "feed/AgentConnection.h"
#include "feed/AgentServerList.h"
#include "feed/ConverterStartup.h"
#include "feed/FeedConverter.h"
#include "feed/FeedDecoderState.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/NewsFeedHandlers.h"
#include "feed/PluginCodeList.h"

namespace {

// Plain variables are handed over directly, while the lists and the converter below need code of
// their own to be put back. g_bStopThreads is not in this group; the data thread's stress test
// sets it back to false itself.
const teststate::Kept flags{g_bFeedPaused,   g_nLinkState,    g_bLoggedIn,          g_bConnectWanted,
                            g_bDataReady,    g_bAutoReconnect, g_bRotateServers,    g_bCodeFilesReloading,
                            g_bNewsArrived,  g_bDataArrived,  g_bBusyWindowClosed, g_bOfflineMode,
                            g_bFrameReady,   g_nReceiverMode, g_nTitlePending,     g_nNewsCodeNumber,
                            g_bNewsLoaded,   g_bStoreLoaded,  g_dwLastDataTick};
// Struct members are listed one by one, so a member added to one of these structs is not covered
// until it is named here too.
const teststate::Kept counters{g_nBytesReceived,
                               g_nBytesRead,
                               g_nBytesSkipped,
                               g_nBytesWaiting,
                               g_ShareBufMarks.high,
                               g_ShareBufMarks.low,
                               g_FeedPacketCounters.packets,
                               g_FeedPacketCounters.failedChecks,
                               g_FeedPacketCounters.unknownLetters,
                               g_FeedPacketCounters.packetsResetOffset,
                               g_FeedPacketCounters.failedChecksResetOffset,
                               g_QuoteDecoderState.mark,
                               g_QuoteDecoderState.twoDigitValue,
                               g_RecordDecoderState.mark,
                               g_RecordDecoderState.twoDigitValue};

// The outer function copies the entries into the closure it returns, so clearing the list cannot
// touch the copy, and appending them in turn keeps their order.
const teststate::Custom agentServers([] {
    return [entries = g_AgentServers.Entries()] {
        g_AgentServers.Clear();
        for (const std::string& entry : entries) g_AgentServers.Append(entry);
    };
});
// A converter a test shut down is started afresh, as the next run would find it.
const teststate::Custom converter([] {
    // Start is called only if the converter was running at the capture and is stopped now; one
    // that was already stopped then stays stopped.
    return [stopped = TheConverter().IsStopped()] {
        if (!stopped && TheConverter().IsStopped()) TheConverter().Start();
    };
});
// Covers the global list, to which the plugin link's stress test adds a code; tests with a
// CPluginCodeList of their own do not touch it.
const teststate::Custom pluginCodes([] {
    return [codes = PluginCodeList.Codes()] {
        PluginCodeList.Clear();
        for (const std::string& code : codes) PluginCodeList.Add(code);
    };
});

}  // namespace
