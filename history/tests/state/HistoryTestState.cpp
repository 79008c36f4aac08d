// The history client, one for the process: jobs a test's frame queued and did
// not run would be taken, or dropped as repeats, in the next; a server found
// silent would be warned of there.
#include "cmake/TestProcessState.h"
#include "history/ToolOfNewHistoryServer.h"

namespace {

const teststate::Custom client([] {
    return [] {
        HistoryClient().m_TaskList.Clear();
        HistoryClient().ForgetSilentServers();
    };
});

}  // namespace
