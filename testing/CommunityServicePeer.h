#pragma once
// The trading community's service for tests and the demo provider: answers
// getLiveReport (within the price range asked for), getCodeTradeInfo,
// getTradeTrends and getNewTradeInfos with
// one line of JSON (UTF-8), the status first and every object's members in
// the order the terminal cuts them; "trader" answers a small page of a
// trader (the detail address). Every request's signature is checked against
// the sign word; a wrong one is answered with a failed status. Values are
// written as given (UTF-8) and so may hold no quote, comma, brace or bracket.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/HttpPeer.h"

struct CommunityPeerLevel {
    std::string price;
    std::string sellLots;
    std::string buyLots;
};

// Ratios as sent: unquoted numbers such as "0.65".
struct CommunityPeerSummary {
    std::string submitRatio = "0.50";
    std::string holdRatio = "0.50";
    std::string tradeNum = "0";
};

// A community trade; an empty limit or stop price is sent as null.
struct CommunityPeerTrade {
    std::string dearName;
    std::string lots;
    std::string type;  // "1" buy, "0" sell
    std::string limitPrice;
    std::string cName;
    std::string tradeType;  // "1" open, "2" pending, "3" close, "4" cancel
    std::string inputTime;  // "YYYY-MM-DD hh:mm:ss"
    std::string price;
    std::string stopPrice;
    std::string loginCode;
};

// One trade of one trader; a closing trade names its opening trade's ticket.
struct CommunityPeerTraderTrade {
    std::string refTicket;
    std::string ticket;
    std::string inputTime;
    std::string tradePrice;
    std::string type;       // "1" buy, "0" sell
    std::string tradeKind;  // "1" open, "2" close
};

struct CommunityPeerRequest {
    std::string name;                           // "getLiveReport" ...
    std::map<std::string, std::string> fields;  // the query, percent-decoded
    bool signatureGood = false;
};

class CCommunityServicePeer {
public:
    explicit CCommunityServicePeer(std::string signWord);

    bool Start();
    // The base address the terminal's InterFace setting takes (ends with '/').
    std::string InterFace() const { return m_Http.BaseUrl() + "/"; }
    // The detail page's address, the login code to be appended.
    std::string DetailAddress() const { return m_Http.BaseUrl() + "/trader?loginCode="; }

    // The records served per instrument code (and per trader).
    void SetLevels(const std::string& code, std::vector<CommunityPeerLevel> levels);
    void SetSummary(const std::string& code, CommunityPeerSummary summary);
    void SetTrades(const std::string& code, std::vector<CommunityPeerTrade> trades);
    void SetTraderTrades(const std::string& code, const std::string& loginCode,
                         std::vector<CommunityPeerTraderTrade> trades);
    // The next request of that name gets this reply in place of the records.
    void Script(const std::string& name, HttpPeerResponse response);

    std::vector<CommunityPeerRequest> Requests() const;

    static constexpr int kRefusedStatus = -1;

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);
    std::string Reply(const std::string& name, const std::map<std::string, std::string>& fields) const;
    bool SignatureGood(const std::map<std::string, std::string>& fields) const;

    std::string m_SignWord;
    mutable std::mutex m_Lock;
    std::map<std::string, std::vector<CommunityPeerLevel>> m_Levels;
    std::map<std::string, CommunityPeerSummary> m_Summaries;
    std::map<std::string, std::vector<CommunityPeerTrade>> m_Trades;
    std::map<std::pair<std::string, std::string>, std::vector<CommunityPeerTraderTrade>> m_TraderTrades;
    std::map<std::string, std::deque<HttpPeerResponse>> m_Scripts;
    std::vector<CommunityPeerRequest> m_Requests;
    CHttpPeer m_Http;
};
