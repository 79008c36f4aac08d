// The control object's start-up wiring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"

namespace {

// Logs the wiring calls by name in the order they arrive, with "null" for a null pointer, so one
// vector comparison checks order and arguments together.
class RecordingClient : public HistoryClientWiring {
public:
    void SetManageMemory(void* store) override { calls.push_back(store ? "store" : "null"); }
    void SetViewOfCode(void* codeSets) override { calls.push_back(codeSets ? "codes" : "null"); }
    void SetHistoryServer() override { calls.push_back("servers"); }
    std::vector<std::string> calls;
};

}  // namespace

TEST(ControlData, ConstructionRaisesTheRequestVersionAndWiringRunsBeforeTheLoad) {
    platform::ScopedInstallFolder folder;
    CGB_ControlData control;
    EXPECT_EQ(HistoryRequestVersion.load(), 2);
    RecordingClient client;
    // Just an address to hand over; the recorder tests it for null and does not read it.
    int codeSets = 0;
    control.AttachHistoryClient(&client);
    control.AttachViewCodeSets(&codeSets);
    // Without a market source the load ends with -16, yet the wiring calls must still have been
    // made.
    SetAllowedMarketsSource(nullptr);
    control.InitControlData();
    EXPECT_EQ(client.calls, (std::vector<std::string>{"store", "codes", "servers"}));
    EXPECT_EQ(control.LastLoadResult(), -16) << "no allowed markets";
}
