// The running instance's beacon: a second start reaches it, or learns that
// nothing listens; a socket left by an ended instance does not stand in the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TestSupport.h"
#include "platform/ui/InstanceBeacon.h"
#include "platform/ui/TestSupport.h"

using platform::ui::InstanceBeacon;

namespace {

// The beacon's socket goes to a runtime folder of the test's own.
class InstanceBeaconTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime) previous = runtime;
        hadRuntime = runtime != nullptr;
        setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    }
    void TearDown() override {
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    platform::ScopedInstallFolder folder;
    std::string previous;
    bool hadRuntime = false;
};

}  // namespace

TEST_F(InstanceBeaconTest, ASecondStartReachesTheListeningInstanceOnly) {
    EXPECT_FALSE(InstanceBeacon::AskToComeForward("beacon")) << "nothing listens yet";
    int heard = 0;
    {
        InstanceBeacon beacon("beacon", [&] { ++heard; });
        ASSERT_TRUE(beacon.Listening());
        EXPECT_FALSE(InstanceBeacon::AskToComeForward("other")) << "another name reaches no one";
        ASSERT_TRUE(InstanceBeacon::AskToComeForward("beacon"));
        EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return heard == 1; }));
        ASSERT_TRUE(InstanceBeacon::AskToComeForward("beacon"));
        EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return heard == 2; })) << "every request is heard";
    }
    EXPECT_FALSE(InstanceBeacon::AskToComeForward("beacon")) << "an ended instance is asked no more";
}

TEST_F(InstanceBeaconTest, AStaleSocketFileIsReplaced) {
    const std::string path = InstanceBeacon::SocketPath("beacon");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder.Path());
    std::ofstream(path) << "left behind";
    int heard = 0;
    InstanceBeacon beacon("beacon", [&] { ++heard; });
    ASSERT_TRUE(beacon.Listening());
    ASSERT_TRUE(InstanceBeacon::AskToComeForward("beacon"));
    EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return heard == 1; }));
}
