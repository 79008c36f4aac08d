/*
 * Turns one request's parameters into the signed URLs to fetch. Each request type is described as
 * a list of queries, and a query as ordered pairs of a parameter name and a function that reads
 * its value from the parameters. BuildRequestUrls looks up the configured path and the local time,
 * and ComposeRequestUrls runs the value functions and appends the time and its signature. One
 * request can give several URLs or none, depending on its type and prices. A separate helper masks
 * identifying values in a URL.
 */
#include "plugin/model/RequestUrls.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "common/PercentEncode.h"
#include "plugin/model/Business.h"
#include "plugin/vq/Md5.h"

namespace plugin {

namespace {
using Value = std::function<std::string(const tagRequestParam&)>;
using Query = std::vector<std::pair<const char*, Value>>;

// Binds a member, not a value: the field is read when the URL is composed, so one constant such as
// kAccount serves any request.
template <class T>
Value Decimal(T tagRequestParam::*field) {
    return [field](const tagRequestParam& p) { return std::to_string(p.*field); };
}
Value Fixed(int value) {
    return [value](const tagRequestParam&) { return std::to_string(value); };
}
Value Price(double tagRequestParam::*field) {
    return [field](const tagRequestParam& p) { return WireNumber(p.*field); };
}
// New orders send hundredths of a lot: 0.07 lots becomes 7. The product may be 7.000000000000001
// in binary, which the six significant digits of %g round back to 7.
Value HundredLots() {
    return [](const tagRequestParam& p) { return WireNumber(p.lots * 100); };
}
template <size_t N>
Value Escaped(char (tagRequestParam::*field)[N]) {
    return [field](const tagRequestParam& p) {
        // One byte longer than the field, so a text that fills its whole width still ends in a NUL
        // before it is encoded.
        char copy[N + 1] = {};
        std::memcpy(copy, p.*field, N);
        return QueryText(copy);
    };
}

const Value kAccount = Decimal(&tagRequestParam::account);
const Value kRaceNo = Decimal(&tagRequestParam::raceNo);
const Value kLoginCode = Decimal(&tagRequestParam::loginCode);
const Value kItemflag = Decimal(&tagRequestParam::itemflag);
const Value kOrderType = Decimal(&tagRequestParam::orderType);
const Value kCode = Decimal(&tagRequestParam::code);
const Value kSymbol = Escaped(&tagRequestParam::symbol);
const Value kLimitPrice = Price(&tagRequestParam::limitPrice);
const Value kTakeProfit = Price(&tagRequestParam::takeProfit);
const Value kStopLoss = Price(&tagRequestParam::stopLoss);

// The head shared by the new-order forms (0x1130, 0x1140).
Query NewOrderHead() {
    return {{"loginCode", kLoginCode}, {"raceNo", kRaceNo}, {"account", kAccount}, {"itemflag", kItemflag},
            {"type", kOrderType},      {"lots", HundredLots()}, {"symbol", kSymbol}, {"code", kCode}};
}

// Takes the head by value, so the caller's copy stays unchanged and can be extended again for
// another query.
Query With(Query query, std::initializer_list<std::pair<const char*, Value>> more) {
    query.insert(query.end(), more.begin(), more.end());
    return query;
}

// The queries of one request, in fetch order.
std::vector<Query> QueriesOf(const tagRequestParam& p) {
    const Query positionHead = {{"raceNo", kRaceNo}, {"account", kAccount}, {"itemflag", kItemflag},
                                {"symbol", kSymbol}, {"ticket", Decimal(&tagRequestParam::positionTicket)}};
    switch (p.type) {
        case RequestAccountInfo:
            return {{{"account", kAccount}}};
        case RequestRaceAccounts:
            return {{{"loginCode", kLoginCode}, {"raceNo", kRaceNo}}};
        case RequestRaceList:
            return {{{"loginCode", kLoginCode}, {"status", Fixed(1)}}};
        case RequestQuotes:
            // Quotes are fetched per itemflag, so this one request gives four URLs; the itemflag
            // in the parameters is not used.
            return {{{"itemflag", Fixed(1)}}, {{"itemflag", Fixed(2)}}, {{"itemflag", Fixed(3)}}, {{"itemflag", Fixed(4)}}};
        case RequestClosedTrades:
            return {{{"loginCode", kLoginCode}, {"account", kAccount}, {"raceNo", kRaceNo}, {"size", Fixed(20)},
                     {"index", Decimal(&tagRequestParam::index)}}};
        case RequestPendingOrders:
        case RequestPositions:
            return {{{"account", kAccount}, {"raceNo", kRaceNo}}};
        case RequestModifyOrder:
            return {{{"raceNo", kRaceNo}, {"account", kAccount}, {"itemflag", kItemflag}, {"symbol", kSymbol},
                     {"ticket", Decimal(&tagRequestParam::orderTicket)}, {"limitprice", kLimitPrice},
                     {"zjlimitPrice", kTakeProfit}, {"zjstopPrice", kStopLoss}}};
        case RequestModifyPosition: {
            // A negative price leaves that price alone; zero is sent.
            if (p.takeProfit > 0 && p.stopLoss > 0)
                return {With(positionHead, {{"zJLimitPrice", kTakeProfit}, {"zJStopPrice", kStopLoss}})};
            // Reached when at least one price is zero or negative, and each price to be sent then
            // gets its own URL, take profit first. A take profit of 0 with a stop loss of 5 gives
            // two URLs, -1 with 5 gives one, and two negative prices give none.
            std::vector<Query> queries;
            if (p.takeProfit >= 0) queries.push_back(With(positionHead, {{"zJLimitPrice", kTakeProfit}}));
            if (p.stopLoss >= 0) queries.push_back(With(positionHead, {{"zJStopPrice", kStopLoss}}));
            return queries;
        }
        case RequestClosePosition:
            // The lots go out as they are here, unlike the new-order forms, which multiply them by
            // 100.
            return {{{"loginCode", kLoginCode}, {"raceNo", kRaceNo}, {"account", kAccount}, {"itemflag", kItemflag},
                     {"type", kOrderType}, {"lots", Price(&tagRequestParam::lots)}, {"symbol", kSymbol},
                     {"code", kCode}, {"ticket", Decimal(&tagRequestParam::positionTicket)}}};
        case RequestCancelOrder:
            return {{{"loginCode", kLoginCode}, {"raceNo", kRaceNo}, {"account", kAccount}, {"itemflag", kItemflag},
                     {"symbol", kSymbol}, {"ticket", Decimal(&tagRequestParam::orderTicket)}}};
        case RequestPlacePendingOrder: {
            Query head = With(NewOrderHead(), {{"limitprice", kLimitPrice},
                                               {"disabledDate", Escaped(&tagRequestParam::disabledDate)}});
            // For a new order a price of zero or less means none, and its parameter is left out;
            // in a position change zero is sent.
            if (p.stopLoss > 0 && p.takeProfit > 0)
                return {With(head, {{"zjstopPrice", kStopLoss}, {"zjlimitPrice", kTakeProfit}})};
            if (p.stopLoss > 0) return {With(head, {{"zjstopPrice", kStopLoss}})};
            if (p.takeProfit > 0) return {With(head, {{"zjlimitPrice", kTakeProfit}})};
            return {head};
        }
        case RequestPlaceMarketOrder: {
            Query head = NewOrderHead();
            // The names are spelled zJStopPrice and zJLimitPrice here, but zjstopPrice and
            // zjlimitPrice for a pending order. They go on the wire as written, so the two
            // branches cannot share one list.
            if (p.stopLoss > 0 && p.takeProfit > 0)
                return {With(head, {{"zJStopPrice", kStopLoss}, {"zJLimitPrice", kTakeProfit}})};
            if (p.stopLoss > 0) return {With(head, {{"zJStopPrice", kStopLoss}})};
            if (p.takeProfit > 0) return {With(head, {{"zJLimitPrice", kTakeProfit}})};
            return {head};
        }
        case RequestSymbols:
            return {{{"raceNo", kRaceNo}}};
        default:
            return {};
    }
}
}  // namespace

// Fourteen digits without separators: 10:02:03 on 1 May 2024 gives 20240501100203. tm counts years
// from 1900 and months from 0, hence the additions. A failed format gives an empty text.
std::string RequestTimeText(const std::tm& local) {
    char buffer[vq::kBoundedBufferSize];
    if (vq::FormatBounded(buffer, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec) < 0)
        return {};
    return buffer;
}

std::string RequestSignature(long long timeStamp, const std::string& signWord) {
    return vq::Md5Hex((std::to_string(timeStamp) + signWord).c_str());
}

std::vector<std::string> ComposeRequestUrls(const tagRequestParam& param, const std::string& base,
                                            const std::string& path, const std::string& signWord,
                                            const std::tm& local) {
    // Read back as a number, which needs 64 bits for its fourteen digits. The same number is sent
    // and signed, so the time in the URL and the time under the signature cannot differ.
    long long timeStamp = std::strtoll(RequestTimeText(local).c_str(), nullptr, 10);
    std::string tail = "interfaceTimep=" + std::to_string(timeStamp) +
                       "&encryptTimeStr=" + RequestSignature(timeStamp, signWord) + "&_type=json";
    std::vector<std::string> urls;
    for (const Query& query : QueriesOf(param)) {
        // No question mark is inserted, so the configured path must bring its own, as in "/a?".
        // Each pair ends with an ampersand, to which the tail joins directly.
        std::string url = base + path;
        for (const auto& [key, value] : query) url += std::string(key) + "=" + value(param) + "&";
        urls.push_back(url + tail);
    }
    return urls;
}

std::string MaskRequestUrl(const std::string& url) {
    static constexpr const char* kSecret[] = {"loginCode=", "account=", "encryptTimeStr="};
    std::string masked = url;
    for (const char* key : kSecret) {
        size_t at = 0;
        while ((at = masked.find(key, at)) != std::string::npos) {
            // The name must start a parameter, so "subaccount=" is passed over when looking for
            // "account=".
            bool whole = at == 0 || masked[at - 1] == '?' || masked[at - 1] == '&';
            // Stepping past the name first guarantees progress, whether or not the value is then
            // masked.
            at += std::strlen(key);
            if (!whole) continue;
            // Blanks and line ends also close a value, so a URL inside a longer text loses only
            // the value: "?account=12&size=20" becomes "?account=***&size=20".
            size_t end = masked.find_first_of("& \r\n", at);
            masked.replace(at, (end == std::string::npos ? masked.size() : end) - at, "***");
        }
    }
    return masked;
}

std::string WireNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string QueryText(const char* text) { return PercentEncode(text); }

// Returns -1, leaving the list untouched, when the configuration has no path for the type.
// Otherwise the URLs are appended to what the caller's list already holds, and 0 is returned even
// if the parameters gave no URL.
int Business::BuildRequestUrls(const tagRequestParam& param, std::vector<std::string>& urls) {
    std::string path;
    bool known = setup.requestTypes.visit(param.type, [&](const int64_t&, tagSetupBusiness::node_request_type& entry) {
        path = entry.value;
    });
    if (!known) return -1;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    for (std::string& url : ComposeRequestUrls(param, setup.url, path, setup.signWord, local))
        urls.push_back(std::move(url));
    return 0;
}

}  // namespace plugin
