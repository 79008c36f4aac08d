#pragma once
// The contest's trading service for tests and the demo provider: the HTTP
// GET API of the trading panel (paths "/api/<type in hex>?"), every request
// checked (its keys exactly as the request's form names them, its signature,
// its login code and account), a small book of races, accounts, symbols,
// orders, positions and trades that the order requests change, and replies
// or faults scripted per request type.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/HttpPeer.h"

struct TradingSymbol {
    std::string mtName;        // the host's instrument code
    std::string currencyName;  // UTF-8
    std::string showcode;      // the service's symbol
    int currencyCode = 0;
    int itemflag = 1;
    int showNum = 2;
    double points = 0.01;
    int exchangeType = 1;
    int contractSize = 100;
    double bid = 0;
    double ask = 0;
};

struct TradingRequestRecord {
    int type = 0;
    std::map<std::string, std::string> fields;  // the query, percent-decoded
    std::string fault;                          // what the check refused; empty when it passed
};

struct TradingOrder {
    uint64_t ticket = 0;
    std::string symbol;
    int type = 0;
    double volume = 0;  // lots
    double price = 0;
    double sl = 0;
    double tp = 0;
    std::string expiration;
};

class CTradingServicePeer {
public:
    // A login code of 0 takes every login code (the demo's).
    CTradingServicePeer(std::string signWord, int64_t loginCode, std::vector<TradingSymbol> symbols);
    ~CTradingServicePeer();
    CTradingServicePeer(const CTradingServicePeer&) = delete;
    CTradingServicePeer& operator=(const CTradingServicePeer&) = delete;

    bool Start();
    std::string BaseUrl() const { return m_Http.BaseUrl(); }
    // The PluginBusiness.xml that points the plug-in at this peer.
    std::string Configuration() const;

    // The next request of the type gets this reply instead of the book's.
    void Script(int type, HttpPeerResponse response);
    void SetPrices(const std::string& showcode, double bid, double ask);
    // A stalling service: requests of the type are recorded at once and
    // answered only after ReleaseReplies (or the peer's end).
    void HoldReplies(int type);
    void ReleaseReplies();

    std::vector<TradingRequestRecord> Requests() const;
    std::vector<TradingOrder> Orders() const;
    std::vector<TradingOrder> Positions() const;

    static constexpr int64_t kRaceNo = 7;
    static constexpr int64_t kAccount = 8'800'000'001;     // above 2^32
    static constexpr uint64_t kFirstTicket = 5'000'000'001;  // above 2^32
    static constexpr int kRefusedStatus = -99;

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);
    std::string Check(int type, const std::map<std::string, std::string>& fields) const;
    std::string Reply(int type, const std::map<std::string, std::string>& fields);
    const TradingSymbol* SymbolOf(const std::string& showcode) const;

    std::string m_SignWord;
    int64_t m_LoginCode;
    mutable std::mutex m_Lock;
    std::vector<TradingSymbol> m_Symbols;
    std::map<int, std::deque<HttpPeerResponse>> m_Scripts;
    std::vector<TradingRequestRecord> m_Requests;
    std::map<uint64_t, TradingOrder> m_Orders;
    std::map<uint64_t, TradingOrder> m_Positions;
    std::vector<std::pair<TradingOrder, double>> m_Trades;  // with the close price
    uint64_t m_NextTicket = kFirstTicket;
    int m_HeldType = -1;
    std::condition_variable m_Released;
    CHttpPeer m_Http;
};
