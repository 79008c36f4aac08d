#pragma once
// The requests of the agent protocol: one table of one record of texts.
#include <string>
#include <vector>

#include "feed/Message.h"

class CLoginAgentReq : public CMessage {
public:
    CLoginAgentReq() : CMessage("2") {}
    void Reset() override {}
    void Encode(std::string& message) const override;
    void Decode(std::string_view message) override;

    std::string m_strUserName;        // upper case
    std::string m_strPasswordDigest;  // SHA-1, 40 lower-case hex digits
    std::string m_strLoginKind = "1";
    std::string m_strClientTag = "cllt";
    std::string m_strMachineId;
};

class CRegisterAgentReq : public CMessage {
public:
    CRegisterAgentReq() : CMessage("1") {}
    void Reset() override {}
    void Encode(std::string& message) const override;
    void Decode(std::string_view message) override;

    std::string m_strFirst;
    std::string m_strSecond;
    std::string m_strThird;
};

class CLogoutAgentReq : public CMessage {
public:
    CLogoutAgentReq() : CMessage("3") {}
    void Reset() override {}
    void Encode(std::string& message) const override;
    void Decode(std::string_view message) override;

    std::string m_strFirst;
    std::string m_strSecond;
};

// The SHA-1 digest of the password's bytes as 40 lower-case hex digits.
std::string PasswordDigest(const std::string& password);
