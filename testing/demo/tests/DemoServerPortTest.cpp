// A restarted provider's history server answers where the terminal, which
// read the list at login, still looks: on the port server.ini names.
#include <gtest/gtest.h>

#include <string>

#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "testing/HistoryServerPeer.h"
#include "testing/NewsFilePeer.h"
#include "testing/demo/DemoServerPort.h"

TEST(DemoServerPort, OnlyALocalEntryWithAPortNamesOne) {
    const struct {
        const char* entry;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1:8001", 8001}, {"10.0.0.1:8001", 0},     {"127.0.0.1:", 0},  {"127.0.0.1:0", 0},
        {"127.0.0.1:70000", 0},   {"127.0.0.1:80x1", 0},     {"", 0},            {"127.0.0.1:65535", 65535},
        {"http://127.0.0.1:8002/", 8002}, {"http://127.0.0.1:8002", 8002}, {"http://10.0.0.1:8002/", 0},
        {"https://127.0.0.1:8002/", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalEntryPort(c.entry), c.port) << c.entry;
}

TEST(DemoServerPort, ARestartedHistoryServerKeepsTheListedPortUnlessItIsTaken) {
    platform::ScopedInstallFolder install;
    const std::string ini = (install.Path() / "server.ini").string();
    uint16_t port = 0;
    {
        // The inner scope ends this server before the restart, since the test needs its port free
        // to be bound again.
        CHistoryServerPeer first;
        ASSERT_TRUE(StartOnListedPort(first, ini)) << "no server.ini yet: a free port";
        port = first.Port();
        ASSERT_NE(port, 0);
        // The entry can be written only after the start, once the port is known.
        platform::ProfileWriteString(ini, "HISTORY SERVER", "HistoryList", first.Entry());
    }
    CHistoryServerPeer restarted;
    ASSERT_TRUE(StartOnListedPort(restarted, ini));
    EXPECT_EQ(restarted.Port(), port) << "the port the terminal was given";

    // The restarted server is still alive and holds the listed port, so this start has to fall
    // back to another.
    CHistoryServerPeer another;
    ASSERT_TRUE(StartOnListedPort(another, ini)) << "the listed port is held: a free one";
    EXPECT_NE(another.Port(), port);
    EXPECT_NE(another.Port(), 0);
}

TEST(DemoServerPort, ARestartedNewsFileServerKeepsTheListedPort) {
    platform::ScopedInstallFolder install;
    const std::string ini = (install.Path() / "server.ini").string();
    uint16_t port = 0;
    {
        CNewsFilePeer first;
        ASSERT_TRUE(StartOnListedPort(first, ini));
        port = first.Port();
        ASSERT_NE(port, 0);
        // The news server's entry goes under its own key, NewsList, in the section that also holds
        // HistoryList.
        platform::ProfileWriteString(ini, "HISTORY SERVER", "NewsList", first.Entry());
    }
    CNewsFilePeer restarted;
    ASSERT_TRUE(StartOnListedPort(restarted, ini));
    EXPECT_EQ(restarted.Port(), port) << "the address the terminal read at login";
}
