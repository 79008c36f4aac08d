/*
 * Answers the community's requests from records that a test stores per instrument code. m_Http
 * calls Answer, which notes the request and its signature check, then tries a scripted reply, then
 * the trader page, and last has Reply build the JSON from the stored records. The setters,
 * Requests and Answer share their data under m_Lock, so records may change between requests. The
 * small helpers put the JSON together as plain text.
 */
#include "testing/CommunityServicePeer.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Fields = std::map<std::string, std::string>;

// A missing field reads as empty text, so a missing number becomes 0 in atof and atol.
std::string Text(const Fields& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

// Members in the order given, which is the order the terminal cuts them.
std::string Object(std::initializer_list<std::pair<const char*, std::string>> members) {
    std::string text = "{";
    for (const auto& [key, value] : members) {
        if (text.size() > 1) text += ",";
        // The value goes in as it stands: callers quote strings themselves and pass numbers and
        // null bare.
        text += Quoted(key) + ":" + value;
    }
    return text + "}";
}

std::string Results(const std::string& results) { return "{\"status\":1,\"results\":" + results + "}"; }

std::string List(const std::vector<std::string>& objects) {
    std::string text = "[";
    // A length of 1 means only the opening bracket is there, so the first object gets no comma.
    for (const std::string& object : objects) text += (text.size() > 1 ? "," : "") + object;
    return text + "]";
}

// An empty price becomes the bare word null, not a pair of quotes.
std::string PriceOrNull(const std::string& price) { return price.empty() ? std::string("null") : Quoted(price); }

std::string LevelObject(const CommunityPeerLevel& level, const std::string& code) {
    return Object({{"sellLots", Quoted(level.sellLots)},
                   {"Price", Quoted(level.price)},
                   {"buyLots", Quoted(level.buyLots)},
                   {"code", Quoted(code)}});
}

std::string TradeObject(const CommunityPeerTrade& t) {
    return Object({{"dearName", Quoted(t.dearName)},
                   {"lots", Quoted(t.lots)},
                   {"Type", Quoted(t.type)},
                   {"ZJLimitPrice", PriceOrNull(t.limitPrice)},
                   {"CName", Quoted(t.cName)},
                   {"TradeType", Quoted(t.tradeType)},
                   {"input_time", Quoted(t.inputTime)},
                   {"Price", Quoted(t.price)},
                   {"ZJStopPrice", PriceOrNull(t.stopPrice)},
                   {"loginCode", Quoted(t.loginCode)}});
}

std::string TraderTradeObject(const CommunityPeerTraderTrade& t) {
    return Object({{"by_trade_ticket", Quoted(t.refTicket)},
                   {"ticket", Quoted(t.ticket)},
                   {"input_Time", Quoted(t.inputTime)},
                   {"tradeprice", Quoted(t.tradePrice)},
                   {"type", Quoted(t.type)},
                   {"tradekind", Quoted(t.tradeKind)}});
}

// The request's name: the last part of the path.
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// m_Http is declared last, so the members that Answer uses are built before it and destroyed after
// it.
CCommunityServicePeer::CCommunityServicePeer(std::string signWord)
    : m_SignWord(std::move(signWord)), m_Http([this](const HttpPeerRequest& request) { return Answer(request); }) {}

bool CCommunityServicePeer::Start() { return m_Http.Start(); }

void CCommunityServicePeer::SetLevels(const std::string& code, std::vector<CommunityPeerLevel> levels) {
    std::lock_guard guard(m_Lock);
    m_Levels[code] = std::move(levels);
}

void CCommunityServicePeer::SetSummary(const std::string& code, CommunityPeerSummary summary) {
    std::lock_guard guard(m_Lock);
    m_Summaries[code] = std::move(summary);
}

void CCommunityServicePeer::SetTrades(const std::string& code, std::vector<CommunityPeerTrade> trades) {
    std::lock_guard guard(m_Lock);
    m_Trades[code] = std::move(trades);
}

void CCommunityServicePeer::SetTraderTrades(const std::string& code, const std::string& loginCode,
                                            std::vector<CommunityPeerTraderTrade> trades) {
    std::lock_guard guard(m_Lock);
    m_TraderTrades[{code, loginCode}] = std::move(trades);
}

void CCommunityServicePeer::Script(const std::string& name, HttpPeerResponse response) {
    std::lock_guard guard(m_Lock);
    // Replies for one name queue up and are used once each in the order given; after the last, the
    // stored records answer again.
    m_Scripts[name].push_back(std::move(response));
}

std::vector<CommunityPeerRequest> CCommunityServicePeer::Requests() const {
    std::lock_guard guard(m_Lock);
    return m_Requests;
}

bool CCommunityServicePeer::SignatureGood(const Fields& fields) const {
    const std::string stamp = Text(fields, "interfaceTimep");
    // The stamp must be exactly 14 digits; the digest is then taken over the stamp with the sign
    // word straight after it. The only member read is m_SignWord, which is set once, so Answer can
    // call this before it locks.
    if (stamp.size() != 14 || stamp.find_first_not_of("0123456789") != std::string::npos) return false;
    return Text(fields, "_type") == "json" && Text(fields, "encryptTimeStr") == Md5Hex(stamp + m_SignWord);
}

HttpPeerResponse CCommunityServicePeer::Answer(const HttpPeerRequest& request) {
    CommunityPeerRequest record;
    record.name = NameOf(request.path);
    record.fields = DecodeFormFields(request.query);
    record.signatureGood = SignatureGood(record.fields);
    // Held until the return, since Reply reads the maps without locking. Reply must not lock
    // again, as one thread cannot take a std::mutex twice.
    std::lock_guard guard(m_Lock);
    m_Requests.push_back(record);
    HttpPeerResponse response;
    response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    // A script comes before the signature test and the trader page, and replaces the whole
    // response, headers included. A used-up queue stays in the map, hence the test for an empty
    // one.
    if (auto script = m_Scripts.find(record.name); script != m_Scripts.end() && !script->second.empty()) {
        response = std::move(script->second.front());
        script->second.pop_front();
        return response;
    }
    // The page is given whatever the signature; the result of the check shows only in the record.
    if (record.name == "trader") {
        response.body = "<html><body><h1>" + Text(record.fields, "loginCode") + "</h1></body></html>";
        return response;
    }
    response.headers[0].second = "application/json; charset=utf-8";
    response.body = record.signatureGood ? Reply(record.name, record.fields)
                                         : "{\"status\":" + std::to_string(kRefusedStatus) +
                                               ",\"message\":\"bad signature\",\"results\":[]}";
    response.body += "\r\n";
    return response;
}

std::string CCommunityServicePeer::Reply(const std::string& name, const Fields& fields) const {
    const std::string code = Text(fields, "code");
    if (name == "getLiveReport") {
        std::vector<std::string> objects;
        // A price range asked for leaves out the levels outside it, as the service does.
        const bool ranged = fields.count("startPrice") && fields.count("endPrice");
        const double low = std::atof(Text(fields, "startPrice").c_str());
        const double high = std::atof(Text(fields, "endPrice").c_str());
        if (auto levels = m_Levels.find(code); levels != m_Levels.end())
            for (const CommunityPeerLevel& level : levels->second) {
                const double price = std::atof(level.price.c_str());
                // Both ends belong to the range: 10 to 12 keeps levels at 10 and 12 and drops 9.5.
                // With only one end given, all levels go out.
                if (!ranged || (price >= low && price <= high)) objects.push_back(LevelObject(level, code));
            }
        return Results(List(objects));
    }
    if (name == "getCodeTradeInfo") {
        auto found = m_Summaries.find(code);
        // An unknown code gets the default summary rather than a refusal.
        const CommunityPeerSummary summary = found == m_Summaries.end() ? CommunityPeerSummary{} : found->second;
        return Results(Object({{"submit_num_ratio", summary.submitRatio},
                               {"trade_num", summary.tradeNum},
                               {"code", Quoted(code)},
                               {"hold_num_ratio", summary.holdRatio}}));
    }
    if (name == "getTradeTrends") {
        std::vector<std::string> objects;
        if (auto trades = m_Trades.find(code); trades != m_Trades.end()) {
            // A missing or negative number counts as 0 and gives an empty list.
            const size_t number = static_cast<size_t>(std::max(0L, std::atol(Text(fields, "number").c_str())));
            const auto& all = trades->second;
            // Sends the last trades in stored order: of 5 with number 2, i starts at 3. The
            // comparison keeps the unsigned subtraction from wrapping when fewer are stored.
            for (size_t i = all.size() > number ? all.size() - number : 0; i < all.size(); ++i)
                objects.push_back(TradeObject(all[i]));
        }
        return Results(List(objects));
    }
    if (name == "getNewTradeInfos") {
        std::vector<std::string> objects;
        // Code and login code must both match; a trader without records gets an empty list, not a
        // refusal.
        if (auto trades = m_TraderTrades.find({code, Text(fields, "loginCode")}); trades != m_TraderTrades.end())
            for (const CommunityPeerTraderTrade& trade : trades->second) objects.push_back(TraderTradeObject(trade));
        return Results(List(objects));
    }
    return "{\"status\":" + std::to_string(kRefusedStatus) + ",\"message\":\"unknown request\"}";
}
