// The running instance's beacon: a second start reaches it, or learns that
// nothing listens; a socket left by an ended instance does not stand in the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "platform/ui/InstanceBeacon.h"
#include "platform/ui/TestSupport.h"

using platform::ui::InstanceBeacon;

namespace {

// The beacon's socket goes to a runtime folder of the test's own.
class InstanceBeaconTest : public ::testing::Test {
protected:
    // Redirects the runtime folder before any beacon is made, because socket paths are derived
    // from it.
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // Copied into a string, since the pointer from getenv may not survive the setenv below.
        if (runtime) previous = runtime;
        // Kept apart from the value so that a variable set to nothing can be told from one not set
        // at all.
        hadRuntime = runtime != nullptr;
        setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    }
    // Puts the environment back as it was, or removes the variable if there was none. This runs
    // before the folder member is destroyed.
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
        // The inner block bounds the beacon's life, so the last check can ask after it has ended.
        InstanceBeacon beacon("beacon", [&] { ++heard; });
        ASSERT_TRUE(beacon.Listening());
        EXPECT_FALSE(InstanceBeacon::AskToComeForward("other")) << "another name reaches no one";
        ASSERT_TRUE(InstanceBeacon::AskToComeForward("beacon"));
        // Asking only delivers the request. The callback runs from this process's event loop,
        // which has to be turned before the count can change.
        EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return heard == 1; }));
        ASSERT_TRUE(InstanceBeacon::AskToComeForward("beacon"));
        EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return heard == 2; })) << "every request is heard";
    }
    EXPECT_FALSE(InstanceBeacon::AskToComeForward("beacon")) << "an ended instance is asked no more";
}

TEST_F(InstanceBeaconTest, AStaleSocketFileIsReplaced) {
    const std::string path = InstanceBeacon::SocketPath("beacon");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder.Path());
    // An ordinary file at the socket's path. Binding a Unix socket to a path that exists fails, so
    // the beacon can listen only once this is out of the way.
    std::ofstream(path) << "left behind";
    int heard = 0;
    InstanceBeacon beacon("beacon", [&] { ++heard; });
    ASSERT_TRUE(beacon.Listening());
    ASSERT_TRUE(InstanceBeacon::AskToComeForward("beacon"));
    EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return heard == 1; }));
}

namespace {

// Notes what the copy-data messages posted to it carry.
class CopyDataWindow : public platform::ui::Window {
public:
    // Each entry pairs the sender's number with a copy of the bytes.
    std::vector<std::pair<uintptr_t, std::string>> received;

protected:
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override {
        // The data travels in the payload of the message being dispatched, not in lParam. Messages
        // without one go to the base class.
        const platform::ui::Message* message = CurrentMessage();
        if (number != platform::ui::WM_COPYDATA || !message || !message->payload)
            return Window::OnMessage(number, wParam, lParam);
        const auto* copied = message->payload.As<const platform::ui::COPYDATASTRUCT>();
        // The length comes from cbData, so zero bytes inside the data are kept and nothing depends
        // on a terminator.
        received.emplace_back(copied->dwData, std::string(static_cast<const char*>(copied->lpData), copied->cbData));
        return 1;
    }
};

}  // namespace

TEST_F(InstanceBeaconTest, AnotherProgramsCopyDataReachesTheMainWindowWithItsBytesAndMalformedLinesAreDropped) {
    CopyDataWindow main;
    ASSERT_TRUE(main.Create(nullptr, platform::ui::Rect{0, 0, 10, 10}, platform::ui::WS_POPUP));
    // Copy data is delivered to the registered main window, so this must be set before anything is
    // sent.
    platform::ui::SetMainWindow(&main);
    InstanceBeacon beacon("beacon", [] {});
    // The explicit length of 13 is needed because the first byte is zero. The newline matters too:
    // requests are sent as lines, and one inside the data must not end the line early.
    const std::string binary("\0\x01\xFF settings\n", 13);
    // Covers no bytes at all, bytes that are not text, and a run of zeros.
    for (const std::string& bytes : {std::string(), binary, std::string(60, '\0')})
        ASSERT_TRUE(InstanceBeacon::SendCopyData("beacon", 7, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    // One byte over the limit is refused by the sender, so nothing of it may turn up below.
    EXPECT_FALSE(InstanceBeacon::SendCopyData("beacon", 7, std::vector<uint8_t>(InstanceBeacon::kMostCopyDataBytes + 1)));
    // Lines another client writes by hand: odd hex, no number, a third word.
    const int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = InstanceBeacon::SocketPath("beacon");
    // The structure was zeroed and the last byte is never written, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(raw, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The fourth line is well formed, and its hex 4142 is "AB". Its arrival shows that bad lines
    // are dropped one by one without giving up the connection.
    const std::string lines = "copy data 7 abc\ncopy data x 00\ncopy data 7 00 00\ncopy data 8 4142\n";
    EXPECT_EQ(::write(raw, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(raw);
    // Three sent by the helper and one good line written by hand make four.
    EXPECT_TRUE(platform::ui::ProcessEventsUntil([&] { return main.received.size() == 4; }));
    // One more turn of the loop, so that a malformed line delivered late would still show up as an
    // extra entry.
    platform::ui::ProcessPendingEvents();
    const std::vector<std::pair<uintptr_t, std::string>> expected{
        {7, ""}, {7, binary}, {7, std::string(60, '\0')}, {8, "AB"}};
    EXPECT_EQ(main.received, expected);
    // The registration is withdrawn before the window ends, so it does not point at a window that
    // is gone.
    platform::ui::SetMainWindow(nullptr);
    main.Destroy();
}
