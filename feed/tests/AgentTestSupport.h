#pragma once
// What the agent-login tests share: a port that refuses and a login request.
#include <gtest/gtest.h>

#include <string>

#include "feed/AgentRequests.h"
#include "platform/TcpSocket.h"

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
