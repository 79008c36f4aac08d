/*
 * Plays a trading service over HTTP with orders, positions and closed trades kept in memory.
 * Answer takes the request type from the path, lets Check look for a fault, records the request
 * and then sends a scripted response, a refusal or what Reply builds. Reply both carries out the
 * request and writes its JSON, so later requests see its effect. Answer, Check and Reply run under
 * m_Lock, which the public setters and getters also take; a held reply gives the lock up while it
 * waits.
 */
#include "testing/TradingServicePeer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using Fields = std::map<std::string, std::string>;

// The keys each request form carries before the common tail, exactly as
// the service reads them (the case differs between requests).
const std::map<int, std::vector<std::set<std::string>>>& Forms() {
    static const std::set<std::string> newOrder = {"loginCode", "raceNo", "account", "itemflag",
                                                   "type",      "lots",   "symbol",  "code"};
    // Takes the set by value, so extending it leaves the shared base sets unchanged.
    auto with = [](std::set<std::string> keys, std::initializer_list<const char*> more) {
        for (const char* key : more) keys.insert(key);
        return keys;
    };
    static const std::set<std::string> position = {"raceNo", "account", "itemflag", "symbol", "ticket"};
    static const std::set<std::string> pending = with(newOrder, {"limitprice", "disabledDate"});
    // Each inner set is one complete form, and a request must match one of them exactly. Type
    // 0x1100 needs at least one of its two price keys, whereas 0x1130 and 0x1140 may come with
    // both, either or neither.
    static const std::map<int, std::vector<std::set<std::string>>> forms = {
        {0x1010, {{"account"}}},
        {0x1020, {{"loginCode", "raceNo"}}},
        {0x1030, {{"loginCode", "status"}}},
        {0x1040, {{"itemflag"}}},
        {0x1060, {{"loginCode", "account", "raceNo", "size", "index"}}},
        {0x1070, {{"account", "raceNo"}}},
        {0x1080, {{"account", "raceNo"}}},
        {0x1090, {with(position, {"limitprice", "zjlimitPrice", "zjstopPrice"})}},
        {0x1100, {with(position, {"zJLimitPrice", "zJStopPrice"}), with(position, {"zJLimitPrice"}),
                  with(position, {"zJStopPrice"})}},
        {0x1110, {with(newOrder, {"ticket"})}},
        {0x1120, {{"loginCode", "raceNo", "account", "itemflag", "symbol", "ticket"}}},
        {0x1130, {with(pending, {"zjstopPrice", "zjlimitPrice"}), with(pending, {"zjstopPrice"}),
                  with(pending, {"zjlimitPrice"}), pending}},
        {0x1140, {with(newOrder, {"zJStopPrice", "zJLimitPrice"}), with(newOrder, {"zJStopPrice"}),
                  with(newOrder, {"zJLimitPrice"}), newOrder}},
        {0x1150, {{"raceNo"}}},
    };
    return forms;
}

// A u8 literal has its own character type in C++20 and does not convert to std::string; the bytes
// are already UTF-8, so only the pointer type changes.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void Key(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str());
}
void Key(Writer& w, const char* key, double value) {
    w.Key(key);
    w.Double(value);
}
// Has a name of its own because an integer passed to Key would pick the double overload and be
// written as 1.0 instead of 1.
void KeyInt(Writer& w, const char* key, int64_t value) {
    w.Key(key);
    w.Int64(value);
}

// The open time is the moment of the reply, not of the order, so it changes from one listing to
// the next. Only pending orders carry an expiration.
void WriteOrder(Writer& w, const TradingOrder& o, bool pending) {
    w.StartObject();
    KeyInt(w, "ticket", static_cast<int64_t>(o.ticket));
    Key(w, "symbol", o.symbol);
    KeyInt(w, "type", o.type);
    Key(w, "volume", o.volume);
    Key(w, "open_time", Now());
    Key(w, "open_price", o.price);
    if (pending) Key(w, "expiration", o.expiration);
    Key(w, "sl", o.sl);
    Key(w, "tp", o.tp);
    Key(w, "profit", 0.0);
    w.EndObject();
}

// A missing key and text that is not a number both give 0, so an order sent without a stop or
// limit price is stored with 0 for it.
double Number(const Fields& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
}
std::string Text(const Fields& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}
}  // namespace

CTradingServicePeer::CTradingServicePeer(std::string signWord, int64_t loginCode, std::vector<TradingSymbol> symbols)
    : m_SignWord(std::move(signWord)),
      m_LoginCode(loginCode),
      m_Symbols(std::move(symbols)),
      m_Http([this](const HttpPeerRequest& request) { return Answer(request); }) {}

// Wakes an answer that is still held, which could otherwise wait forever while the peer is torn
// down.
CTradingServicePeer::~CTradingServicePeer() { ReleaseReplies(); }

bool CTradingServicePeer::Start() { return m_Http.Start(); }

// Does not signal waiting answers. One that is already held goes on waiting until ReleaseReplies,
// even if another type is held now.
void CTradingServicePeer::HoldReplies(int type) {
    std::lock_guard lock(m_Lock);
    m_HeldType = type;
}

void CTradingServicePeer::ReleaseReplies() {
    {
        std::lock_guard lock(m_Lock);
        m_HeldType = -1;
    }
    // Wakes all waiting answers, as several requests of the held type may have arrived on
    // different connections.
    m_Released.notify_all();
}

std::string CTradingServicePeer::Configuration() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<setup>\n  <business>\n    <interface_http url=\"" +
                       BaseUrl() + "\" sign=\"" + m_SignWord + "\">\n      <interface_request_type>\n";
    // Builds the list from the table Check uses, so the configuration offers just the known types.
    // The key is the type in hexadecimal: 0x1010 gives "1010" and the address "/api/1010?", which
    // Answer reads back in base 16.
    for (const auto& [type, forms] : Forms()) {
        char key[8];
        std::snprintf(key, sizeof key, "%x", type);
        text += std::string("        <node key=\"") + key + "\" value=\"/api/" + key + "?\"/>\n";
    }
    text += "      </interface_request_type>\n      <interface_response_type>\n"
            "        <node key=\"-99\" value=\"请求被拒绝\"/>\n"
            "        <node key=\"-10\" value=\"保证金不足或单号不存在\"/>\n"
            "      </interface_response_type>\n    </interface_http>\n  </business>\n</setup>\n";
    return text;
}

// Responses queue up per type and are used once each, in the order they were added. When the queue
// is empty, the type is answered normally again.
void CTradingServicePeer::Script(int type, HttpPeerResponse response) {
    std::lock_guard lock(m_Lock);
    m_Scripts[type].push_back(std::move(response));
}

void CTradingServicePeer::SetPrices(const std::string& showcode, double bid, double ask) {
    // Affects later quotes, fills and closes. Prices already stored in orders, positions and
    // trades stay as they are, and an unknown showcode changes nothing.
    std::lock_guard lock(m_Lock);
    for (TradingSymbol& symbol : m_Symbols)
        if (symbol.showcode == showcode) {
            symbol.bid = bid;
            symbol.ask = ask;
        }
}

std::vector<TradingRequestRecord> CTradingServicePeer::Requests() const {
    std::lock_guard lock(m_Lock);
    return m_Requests;
}

std::vector<TradingOrder> CTradingServicePeer::Orders() const {
    std::lock_guard lock(m_Lock);
    std::vector<TradingOrder> orders;
    for (const auto& [ticket, order] : m_Orders) orders.push_back(order);
    return orders;
}

std::vector<TradingOrder> CTradingServicePeer::Positions() const {
    std::lock_guard lock(m_Lock);
    std::vector<TradingOrder> positions;
    for (const auto& [ticket, position] : m_Positions) positions.push_back(position);
    return positions;
}

// Takes no lock itself: Check and Reply call it while Answer holds m_Lock. The pointer leads into
// m_Symbols, so it shows the current prices.
const TradingSymbol* CTradingServicePeer::SymbolOf(const std::string& showcode) const {
    for (const TradingSymbol& symbol : m_Symbols)
        if (symbol.showcode == showcode) return &symbol;
    return nullptr;
}

HttpPeerResponse CTradingServicePeer::Answer(const HttpPeerRequest& request) {
    HttpPeerResponse response;
    response.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    const std::string prefix = "/api/";
    // "/api/1010" gives 0x1010. A path without the prefix gives 0, which is in no form and so ends
    // as an unknown request type.
    int type = request.path.rfind(prefix, 0) == 0
                   ? static_cast<int>(std::strtol(request.path.c_str() + prefix.size(), nullptr, 16))
                   : 0;
    TradingRequestRecord record;
    record.type = type;
    record.fields = DecodeFormFields(request.query);
    std::unique_lock lock(m_Lock);
    record.fault = request.method != "GET" ? "not a GET" : Check(type, record.fields);
    // Recorded before the wait, so a test can see that a request has arrived while its reply is
    // still held.
    m_Requests.push_back(record);
    // The wait releases the lock, so other requests and the setters go on meanwhile. The fault is
    // already decided here, but the reply is built afterwards and uses the prices and orders of
    // that later moment.
    m_Released.wait(lock, [&] { return m_HeldType != type; });
    auto scripted = m_Scripts.find(type);
    // A scripted response comes before the fault check and replaces the whole response, headers
    // included. Reply is not called, so a scripted success opens, changes or closes nothing.
    if (scripted != m_Scripts.end() && !scripted->second.empty()) {
        response = scripted->second.front();
        scripted->second.pop_front();
        return response;
    }
    if (!record.fault.empty()) {
        // The refusal is told in the JSON status alone; the HTTP status keeps its default. What
        // was wrong is found only in the recorded request.
        response.body = "{\"status\":" + std::to_string(kRefusedStatus) + "}";
        return response;
    }
    response.body = Reply(type, record.fields);
    return response;
}

std::string CTradingServicePeer::Check(int type, const Fields& fields) const {
    auto forms = Forms().find(type);
    if (forms == Forms().end()) return "unknown request type";
    std::set<std::string> keys;
    for (const auto& [key, value] : fields) keys.insert(key);
    // Removes the common keys as it checks them, so that what is left can be compared with the
    // forms. The first one missing is the one reported.
    for (const char* tail : {"interfaceTimep", "encryptTimeStr", "_type"}) {
        if (!keys.erase(tail)) return std::string("no ") + tail;
    }
    bool formKnown = false;
    // Whole sets are compared, so an extra key, a missing one or one in the wrong case is a fault.
    for (const auto& form : forms->second) formKnown = formKnown || form == keys;
    if (!formKnown) return "keys of no form of the request";
    if (Text(fields, "_type") != "json") return "_type is not json";
    const std::string stamp = Text(fields, "interfaceTimep");
    if (stamp.size() != 14 || stamp.find_first_not_of("0123456789") != std::string::npos) return "bad time stamp";
    // The signature covers the time stamp followed directly by the sign word, not the other
    // fields. The stamp must be 14 digits, but it is not checked against the clock.
    if (Text(fields, "encryptTimeStr") != Md5Hex(stamp + m_SignWord)) return "bad signature";
    // A login code of 0 in the constructor turns this check off. Like the next three, it applies
    // only to forms that have the key.
    if (m_LoginCode != 0 && keys.count("loginCode") && Text(fields, "loginCode") != std::to_string(m_LoginCode))
        return "bad login code";
    if (keys.count("account") && Text(fields, "account") != std::to_string(kAccount)) return "bad account";
    if (keys.count("raceNo") && Text(fields, "raceNo") != std::to_string(kRaceNo)) return "bad race";
    // Reply relies on this check: it uses the symbol of a new order without testing for null.
    if (keys.count("symbol") && !SymbolOf(Text(fields, "symbol"))) return "unknown symbol";
    // The values some forms fix.
    static const std::map<std::pair<int, std::string>, std::set<std::string>> kFixed = {
        {{0x1030, "status"}, {"1"}},
        {{0x1040, "itemflag"}, {"1", "2", "3", "4"}},
        {{0x1060, "size"}, {"20"}},
    };
    // The form check has already made sure that the key is present, so only its value can be wrong
    // here. An itemflag of "5" in a 0x1040 request gives "bad itemflag".
    for (const auto& [where, allowed] : kFixed)
        if (where.first == type && !allowed.count(Text(fields, where.second.c_str()))) return "bad " + where.second;
    return {};
}

// Expects fields that passed Check, and m_Lock held by the caller. Status 0 is written first; a
// case that fails returns a fixed text instead and drops the half-written buffer.
std::string CTradingServicePeer::Reply(int type, const Fields& fields) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    KeyInt(w, "status", 0);
    // Writes only the key, so the caller must write an object or array right after it. Requests
    // that change an order or position leave it out and answer with the status alone.
    auto results = [&] { w.Key("results"); };
    switch (type) {
        case 0x1010: {
            double margin = 0;
            // Each whole unit of volume ties up 1000: a position of 0.5 gives a margin of 500,
            // 99500 free and a level of 20000. Without positions the level is set to 0 to avoid
            // dividing by zero.
            for (const auto& [ticket, position] : m_Positions) margin += position.volume * 1000;
            results();
            w.StartObject();
            KeyInt(w, "account", kAccount);
            Key(w, "balance", 100000.0);
            Key(w, "equity", 100000.0);
            Key(w, "margin", margin);
            Key(w, "margin_free", 100000.0 - margin);
            Key(w, "margin_level", margin > 0 ? 100000.0 / margin * 100 : 0.0);
            w.EndObject();
            break;
        }
        case 0x1020:
            results();
            w.StartArray();
            w.StartObject();
            KeyInt(w, "account", kAccount);
            Key(w, "name", Utf8(u8"演示账户"));
            w.EndObject();
            w.EndArray();
            break;
        case 0x1030:
            results();
            w.StartArray();
            w.StartObject();
            KeyInt(w, "raceno", kRaceNo);
            Key(w, "raceName", Utf8(u8"演示擂台"));
            KeyInt(w, "is_sp", 0);
            w.EndObject();
            w.EndArray();
            break;
        case 0x1040: {
            int itemflag = std::atoi(Text(fields, "itemflag").c_str());
            results();
            w.StartArray();
            for (const TradingSymbol& s : m_Symbols) {
                if (s.itemflag != itemflag) continue;
                w.StartObject();
                KeyInt(w, "code", s.currencyCode);
                Key(w, "symbol", s.showcode);
                Key(w, "inPrice", s.bid);
                Key(w, "outPrice", s.ask);
                Key(w, "tradePrice", s.bid);
                Key(w, "time", Now());
                w.EndObject();
            }
            w.EndArray();
            break;
        }
        case 0x1060:
            results();
            w.StartArray();
            // Lists every closed trade in the order of closing; the size and index of the request
            // do not divide the list into pages.
            for (const auto& [trade, closePrice] : m_Trades) {
                w.StartObject();
                KeyInt(w, "ticket", static_cast<int64_t>(trade.ticket));
                Key(w, "symbol", trade.symbol);
                KeyInt(w, "type", trade.type);
                Key(w, "volume", trade.volume);
                Key(w, "open_time", Now());
                Key(w, "open_price", trade.price);
                Key(w, "close_time", Now());
                Key(w, "close_price", closePrice);
                Key(w, "sl", trade.sl);
                Key(w, "tp", trade.tp);
                Key(w, "point", 0.0);
                Key(w, "profit", 0.0);
                w.EndObject();
            }
            w.EndArray();
            break;
        case 0x1070:
        case 0x1080:
            results();
            w.StartArray();
            // Both types share the row layout: 0x1070 lists the pending orders and 0x1080 the open
            // positions.
            for (const auto& [ticket, order] : type == 0x1070 ? m_Orders : m_Positions) WriteOrder(w, order, type == 0x1070);
            w.EndArray();
            break;
        case 0x1090: {
            auto order = m_Orders.find(std::strtoull(Text(fields, "ticket").c_str(), nullptr, 10));
            // The same -10 answers any unknown ticket below, and Configuration lists a text for
            // it.
            if (order == m_Orders.end()) return "{\"status\":-10}";
            // The form demands all three prices, so all three are overwritten. The limit key sets
            // tp and the stop key sets sl.
            order->second.price = Number(fields, "limitprice");
            order->second.tp = Number(fields, "zjlimitPrice");
            order->second.sl = Number(fields, "zjstopPrice");
            break;
        }
        case 0x1100: {
            auto position = m_Positions.find(std::strtoull(Text(fields, "ticket").c_str(), nullptr, 10));
            if (position == m_Positions.end()) return "{\"status\":-10}";
            // Either price may be absent here, and the one not sent must keep its value; Number
            // alone would turn it into 0.
            if (fields.count("zJLimitPrice")) position->second.tp = Number(fields, "zJLimitPrice");
            if (fields.count("zJStopPrice")) position->second.sl = Number(fields, "zJStopPrice");
            break;
        }
        case 0x1110: {
            auto position = m_Positions.find(std::strtoull(Text(fields, "ticket").c_str(), nullptr, 10));
            if (position == m_Positions.end()) return "{\"status\":-10}";
            const TradingSymbol* symbol = SymbolOf(position->second.symbol);
            // Closes on the opposite side to the opening: with bid 1.10 and ask 1.12, a type 0
            // position opened at 1.12 closes at 1.10. The symbol is found because the position
            // took its name from m_Symbols, which keeps its entries.
            double closePrice = position->second.type == 0 ? symbol->bid : symbol->ask;
            // The position must be copied to the trades before the erase, which makes the iterator
            // invalid. It closes as a whole, whatever lots the request names.
            m_Trades.emplace_back(position->second, closePrice);
            m_Positions.erase(position);
            break;
        }
        case 0x1120:
            if (!m_Orders.erase(std::strtoull(Text(fields, "ticket").c_str(), nullptr, 10))) return "{\"status\":-10}";
            break;
        // Both kinds of new order are answered with the status only, so a client finds the ticket
        // by listing the orders or positions.
        case 0x1130:
        case 0x1140: {
            const TradingSymbol* symbol = SymbolOf(Text(fields, "symbol"));
            TradingOrder order;
            // Orders and positions draw from one counter, so a ticket number is not used in both
            // lists.
            order.ticket = m_NextTicket++;
            order.symbol = symbol->showcode;
            order.type = std::atoi(Text(fields, "type").c_str());
            // Lots arrive in hundredths: "50" is stored as a volume of 0.5.
            order.volume = Number(fields, "lots") / 100;
            // The two requests spell these keys in different case, and a lookup with the wrong one
            // would quietly give 0.
            order.sl = Number(fields, type == 0x1130 ? "zjstopPrice" : "zJStopPrice");
            order.tp = Number(fields, type == 0x1130 ? "zjlimitPrice" : "zJLimitPrice");
            if (type == 0x1130) {
                order.price = Number(fields, "limitprice");
                order.expiration = Text(fields, "disabledDate");
                // A pending order stays here until it is changed or deleted; a price that reaches
                // its limit does not turn it into a position.
                m_Orders[order.ticket] = order;
            } else {
                // Filled at once at the current price: type 0 pays the ask, other types get the
                // bid.
                order.price = order.type == 0 ? symbol->ask : symbol->bid;
                m_Positions[order.ticket] = order;
            }
            break;
        }
        case 0x1150:
            results();
            w.StartArray();
            for (const TradingSymbol& s : m_Symbols) {
                w.StartObject();
                Key(w, "mtName", s.mtName);
                Key(w, "currencyName", s.currencyName);
                KeyInt(w, "currencyCode", s.currencyCode);
                Key(w, "showcode", s.showcode);
                Key(w, "tradeorg", std::string("demo"));
                KeyInt(w, "itemflag", s.itemflag);
                KeyInt(w, "ShowNum", s.showNum);
                Key(w, "points", s.points);
                KeyInt(w, "Exchangetype", s.exchangeType);
                KeyInt(w, "HYDX", s.contractSize);
                w.EndObject();
            }
            w.EndArray();
            break;
        // Check refuses types that are not in Forms, so a new type needs an entry there as well as
        // a case here; with the entry alone it would be answered with a bare status 0.
        default:
            break;
    }
    w.EndObject();
    return buffer.GetString();
}
