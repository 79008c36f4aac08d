#pragma once
// The agent's reply to a login: the result, the account's expiry, markets,
// notices, account manager and news categories.
#include <string>
#include <vector>

#include "feed/Message.h"

class CLoginAgentRep : public CResponseMessage {
public:
    CLoginAgentRep() : CResponseMessage("2") {}
    void Encode(std::string& message) const override;
    void Decode(std::string_view message) override;

    std::vector<std::string> m_ListA;
    int32_t m_nExtraNumber = kAbsentNumber;
    std::string m_strExtraText;
    std::string m_strExpiryDate;
    std::vector<std::string> m_AllowedMarkets;
    std::vector<std::string> m_NoticeLines;
    std::vector<std::string> m_NewsCategories;
    // Name, landline, mobile, e-mail, MSN, QQ.
    std::vector<std::string> m_AccountManager;
};

// Return codes of the login reply.
constexpr int32_t kLoginSucceeded = 1;

// Field 0 of every record of the table.
std::vector<std::string> FirstFields(const class CParse& parse, int table);
// An integer field as atol reads it.
int32_t FieldNumber(const std::string& field);
