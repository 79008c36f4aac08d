#pragma once
// What the agent-login tests share: a port that refuses, a login request,
// and a fixture with a fresh install folder, an empty server list and a
// closed connection.
#include <gtest/gtest.h>

#include <string>

#include "feed/AgentConnection.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TcpSocket.h"
#include "platform/TestSupport.h"

// A port nothing listens on: one the system gave and took back.
inline std::string RefusingEntry() {
    platform::TcpListener listener;
    EXPECT_TRUE(listener.Listen());
    const std::string entry = "127.0.0.1:" + std::to_string(listener.Port());
    listener.Close();
    return entry;
}

inline CLoginAgentReq Request() {
    CLoginAgentReq request;
    request.m_strUserName = "TRADER";
    request.m_strPasswordDigest = PasswordDigest("secret");
    request.m_strMachineId = "0A1B2C3D4E5F";
    return request;
}

class AgentConnectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_AgentServers.Clear();
        g_bRotateServers = 0;
        g_bLoggedIn = 0;
        connection.idleTimeout = 2;
    }
    void TearDown() override {
        TCP_Close(&connection);
        g_AgentServers.Clear();
        g_bLoggedIn = 0;
    }
    std::string ReadInstallFile(const char* name) {
        return platform::ReadWholeFile(platform::InstallPath(name).string()).value_or("<missing>");
    }
    platform::ScopedInstallFolder folder;
    TCP_CONNECTION connection;
};
