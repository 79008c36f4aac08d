/*
 * Two reply types, told apart by the type string handed to the base class: "1" carries a head and
 * a list, "3" neither writes nor reads content.
 */
#pragma once
// The replies to registration and logout; the terminal sends neither request.
#include <string>
#include <vector>

#include "feed/Message.h"

class CRegisterAgentRep : public CResponseMessage {
public:
    CRegisterAgentRep() : CResponseMessage("1") {}
    void Encode(std::string& message) const override;
    void Decode(std::string_view message) override;

    int32_t m_nExtraNumber = kAbsentNumber;
    std::string m_strExtraText;
    std::string m_strSecondText;
    std::vector<std::string> m_List;
};

class CLogoutAgentRep : public CResponseMessage {
public:
    CLogoutAgentRep() : CResponseMessage("3") {}
    // Leaves the caller's string as it was, earlier content included.
    void Encode(std::string&) const override {}
    void Decode(std::string_view) override {}
};
