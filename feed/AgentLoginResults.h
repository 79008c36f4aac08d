#pragma once
// What a successful agent login grants, kept until the next login: the
// account's expiry date, the allowed markets, the account manager and the
// answering server's label. Written by the login, read from any thread.
#include <string>
#include <vector>

#include "platform/Threads.h"

class CLoginAgentRep;

class CAgentLoginResults {
public:
    static constexpr size_t kMaxLoginDate = 1023;
    static constexpr size_t kMaxAllowedMarkets = 299;

    void Store(const CLoginAgentRep& reply, std::string allowedMarkets);
    void SetServerLabel(const std::string& host);

    std::string LoginDate() const;
    std::string AllowedMarkets() const;
    // Name, landline, mobile, e-mail, MSN, QQ.
    std::vector<std::string> AccountManager() const;
    std::string ServerLabel() const;

private:
    std::string m_LoginDate;
    std::string m_AllowedMarkets;
    std::vector<std::string> m_AccountManager = std::vector<std::string>(6);
    std::string m_ServerLabel;
    mutable platform::CriticalSection m_cs;
};

extern CAgentLoginResults g_AgentLogin;

// The exchange id (the last three characters) of the CODE\codebook.dat line
// whose first four characters, right-trimmed, are the exchange code; empty
// when there is none.
std::string LookupCodebookLine(const std::string& exchangeCode);
// The allowed-market text of a login: each allowed exchange's id and ";",
// then the markets every account may see; at most 299 characters.
std::string BuildAllowedMarkets(const std::vector<std::string>& exchangeCodes);
// Appends the exchange code of every id of the allowed-market text.
void GetUserInforCentury(std::vector<std::string>& exchangeCodes);
// A copy of the allowed-market text, at most 299 characters.
std::string GetAllowedMarkets();
