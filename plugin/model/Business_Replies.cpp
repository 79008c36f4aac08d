// Reading the trading service's replies into the business object's tables:
// the envelope check into text tables, then the typed record tables.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "plugin/model/Business.h"
#include "plugin/model/ReplyDocument.h"
#include "plugin/vq/Log.h"
#include "plugin/vq/Utility.h"

namespace plugin {

namespace {
// Narrowing a double beyond float's range is undefined in C++, so ValueText leaves larger
// magnitudes as doubles.
constexpr double kFloatMax = 3.4028234e38;

// Flattens one JSON value to the text that rows hold and the typed setters later parse. Null,
// arrays and objects come out as empty text.
std::string ValueText(const rapidjson::Value& value) {
    // Enough for the longest "%f" result: the largest double has 309 digits before the point, and
    // sign, point and six decimals bring it to 317 characters.
    char buffer[512];
    if (value.IsBool()) return value.GetBool() ? "1" : "0";
    if (value.IsString()) return std::string(value.GetString());  // up to the first NUL
    // Integers are tested before the general number case, because a double would lose digits of
    // tickets above 2^53.
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsUint64()) return std::to_string(value.GetUint64());
    if (value.IsNumber()) {
        double real = value.GetDouble();
        // NOTE: the service's reals travel narrowed to single precision, as
        // the records were always filled; the values computed from them are
        // doubles from here on.
        if (std::abs(real) <= kFloatMax) real = static_cast<float>(real);
        // For example 1234.56789 narrows to the nearest float and is written as "1234.567871".
        std::snprintf(buffer, sizeof buffer, "%f", real);
        return buffer;
    }
    return {};
}

// The status of the envelope; false when it is unusable.
bool ReadStatus(const rapidjson::Value& envelope, int& status) {
    // The envelope must already be known to be an object, which CheckReply tests first. A real
    // such as 1.0 is neither an int nor a string and is therefore refused.
    auto found = envelope.FindMember("status");
    if (found == envelope.MemberEnd()) return false;
    const rapidjson::Value& value = found->value;
    if (value.IsInt()) {
        status = value.GetInt();
        return true;
    }
    if (!value.IsString()) return false;
    // NOTE: a status text without leading digits is an unreadable reply, not
    // a success.
    const char* text = value.GetString();
    // The scan accepts what atoi accepts: leading blanks, one sign, then a digit. " 12x" reads as
    // 12, while "abc" is refused here because atoi would turn it into 0, the status that lets
    // CheckReply go on to the results.
    const char* digits = text;
    while (std::isspace(static_cast<unsigned char>(*digits))) ++digits;
    if (*digits == '+' || *digits == '-') ++digits;
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    status = std::atoi(text);
    return true;
}

void FillRow(const rapidjson::Value& object, ReplyRow& row) {
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
        row.set(member->name.GetString(), ValueText(member->value));
}

// Finds the key member whatever its letter case in the reply. Only the row's names are lowered, so
// keyMember must be given in lower case. A missing or non-numeric member gives 0, which CheckReply
// takes as no key.
int64_t RowKey(ReplyRow& row, const std::string& keyMember) {
    int64_t key = 0;
    row.for_each([&](const std::string& name, std::string& value, const int&, bool& stop) {
        std::string lower = name;
        vq::ToLowerInPlace(lower);
        if (lower != keyMember) return;
        key = std::strtoll(value.c_str(), nullptr, 10);
        stop = true;
    });
    return key;
}

bool DroppedRace(const rapidjson::Value& object) {
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        std::string name = member->name.GetString();
        vq::ToLowerInPlace(name);
        // ValueText brings true, 1 and "1" to the same text, so all three drop the race; a real
        // 1.0 becomes "1.000000" and does not.
        if (name == "is_sp" && ValueText(member->value) == "1") return true;
    }
    return false;
}

// Asked only when a successful reply has no results member. A null return leaves the caller's
// message as it was.
const char* SuccessText(int64_t type) {
    static const std::map<int64_t, const char*> kTexts = {
        {RequestModifyOrder, "设置完成"},       {RequestModifyPosition, "设置完成"},
        {RequestCancelOrder, "撤单完成"},       {RequestPlacePendingOrder, "挂单完成"},
        {RequestPlaceMarketOrder, "下单完成"},
    };
    auto found = kTexts.find(type);
    return found == kTexts.end() ? nullptr : found->second;
}

// The member that identifies a row in an array of results, in lower case as RowKey needs it. For a
// type without an entry CheckReply skips the array's elements.
const char* RowKeyMember(int64_t type) {
    static const std::map<int64_t, const char*> kKeys = {
        {RequestAccountInfo, "ticket"},    {RequestRaceAccounts, "account"}, {RequestRaceList, "raceno"},
        {RequestQuotes, "code"},           {RequestClosedTrades, "ticket"},  {RequestPendingOrders, "ticket"},
        {RequestPositions, "ticket"},      {RequestSymbols, "currencycode"},
    };
    auto found = kKeys.find(type);
    return found == kKeys.end() ? nullptr : found->second;
}

// Copies the text into a fixed field, cut to fit.
template <size_t N>
void SetText(char (&field)[N], const std::string& value) {
    // One byte is kept for the terminator, so a field of 32 holds at most 31 bytes of the value.
    size_t n = std::min(value.size(), N - 1);
    std::memcpy(field, value.data(), n);
    field[n] = '\0';
}

// Maps a reply member's name to the setter that parses its text into the record.
template <class Record>
using Keys = std::map<std::string, std::function<void(Record&, const std::string&)>>;

// This and the next three helpers give 0 for text without a number, the same value a member
// missing from the reply leaves in the record.
double Real(const std::string& v) { return std::strtod(v.c_str(), nullptr); }
int32_t Int(const std::string& v) { return std::atoi(v.c_str()); }
int32_t Long(const std::string& v) { return static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10)); }
int64_t Int64(const std::string& v) { return std::strtoll(v.c_str(), nullptr, 10); }

// The field's name is also turned into the member name looked for in the reply, so renaming a
// struct field changes what is read from the service.
#define TEXT_KEY(R, f) {#f, [](R& r, const std::string& v) { SetText(r.f, v); }}
#define REAL_KEY(R, f) {#f, [](R& r, const std::string& v) { r.f = Real(v); }}
#define INT_KEY(R, f) {#f, [](R& r, const std::string& v) { r.f = Int(v); }}
#define LONG_KEY(R, f) {#f, [](R& r, const std::string& v) { r.f = Long(v); }}
#define INT64_KEY(R, f) {#f, [](R& r, const std::string& v) { r.f = Int64(v); }}

const Keys<tagBusinessInterFaceQuote> kQuoteKeys = {
    LONG_KEY(tagBusinessInterFaceQuote, code),       REAL_KEY(tagBusinessInterFaceQuote, inPrice),
    REAL_KEY(tagBusinessInterFaceQuote, outPrice),   REAL_KEY(tagBusinessInterFaceQuote, tradePrice),
    TEXT_KEY(tagBusinessInterFaceQuote, symbol),     TEXT_KEY(tagBusinessInterFaceQuote, time),
};
// mtName is not listed here, nor for orders and positions: LookUpHostCode fills it from the symbol
// tables after the row is read.
const Keys<tagTradeField> kTradeKeys = {
    TEXT_KEY(tagTradeField, close_time), TEXT_KEY(tagTradeField, open_time), TEXT_KEY(tagTradeField, symbol),
    REAL_KEY(tagTradeField, open_price), REAL_KEY(tagTradeField, close_price), REAL_KEY(tagTradeField, point),
    REAL_KEY(tagTradeField, profit),     REAL_KEY(tagTradeField, sl),          REAL_KEY(tagTradeField, tp),
    REAL_KEY(tagTradeField, volume),     INT_KEY(tagTradeField, type),         INT64_KEY(tagTradeField, ticket),
};
const Keys<tagOrderField> kOrderKeys = {
    TEXT_KEY(tagOrderField, expiration), TEXT_KEY(tagOrderField, open_time), TEXT_KEY(tagOrderField, symbol),
    REAL_KEY(tagOrderField, open_price), REAL_KEY(tagOrderField, profit),   REAL_KEY(tagOrderField, sl),
    REAL_KEY(tagOrderField, tp),         REAL_KEY(tagOrderField, volume),   INT_KEY(tagOrderField, type),
    INT64_KEY(tagOrderField, ticket),
};
const Keys<tagPositionField> kPositionKeys = {
    TEXT_KEY(tagPositionField, open_time), TEXT_KEY(tagPositionField, symbol), REAL_KEY(tagPositionField, open_price),
    REAL_KEY(tagPositionField, profit),    REAL_KEY(tagPositionField, sl),     REAL_KEY(tagPositionField, tp),
    REAL_KEY(tagPositionField, volume),    INT_KEY(tagPositionField, type),    INT64_KEY(tagPositionField, ticket),
};
// Here mtName does come from the reply. ConvertSymbols uses it as the source for the host code
// lookup of the other records.
const Keys<tagStockInfo> kSymbolKeys = {
    TEXT_KEY(tagStockInfo, mtName),       TEXT_KEY(tagStockInfo, currencyName), TEXT_KEY(tagStockInfo, showcode),
    TEXT_KEY(tagStockInfo, tradeorg),     LONG_KEY(tagStockInfo, currencyCode), LONG_KEY(tagStockInfo, HYDX),
    INT_KEY(tagStockInfo, itemflag),      INT_KEY(tagStockInfo, ShowNum),       INT_KEY(tagStockInfo, Exchangetype),
    REAL_KEY(tagStockInfo, points),
};

// Starts from a zeroed record and lets each known member set its field; unknown members are
// ignored. Names must match exactly here, unlike in RowKey, which folds case.
template <class Record>
Record RecordOf(ReplyRow& row, const Keys<Record>& keys) {
    Record record{};
    row.for_each([&](const std::string& name, std::string& value) {
        auto found = keys.find(name);
        if (found != keys.end()) found->second(record, value);
    });
    return record;
}

// The record's symbol is looked up among the showcodes that ConvertSymbols stored. Symbols
// therefore have to be processed before trades, orders or positions, or mtName stays empty.
template <class Record>
void LookUpHostCode(vq::container::map<std::string, std::string>& hostCodes, Record& record) {
    hostCodes.visit(record.symbol, [&](const std::string&, std::string& mtName) { SetText(record.mtName, mtName); });
}

// Rebuilds each group's record table from its reply group.
template <class Record, class Table, class KeyOf>
void ConvertRecords(ReplyTable& replies, vq::container::map<int64_t, Table>& into, const Keys<Record>& keys,
                    vq::container::map<std::string, std::string>& hostCodes, KeyOf keyOf) {
    // Every group held is converted again, not just the one the last reply changed. Groups absent
    // from the replies are not removed from the record table, which is why ProcessReply erases
    // there itself.
    replies.for_each([&](const int64_t& group, ReplyGroup& rows) {
        Table fresh;
        rows.for_each([&](const int64_t&, ReplyRow& row) {
            Record record = RecordOf(row, keys);
            LookUpHostCode(hostCodes, record);
            // Trades are keyed by their close time, which two trades can share, so they go in
            // through insert; orders and positions have a ticket and use set.
            if constexpr (std::is_same_v<Table, TradeTable>)
                fresh.insert(keyOf(record), record);
            else
                fresh.set(keyOf(record), record);
        });
        into.set(group, fresh);
    });
}
}  // namespace

// Picks the text table a reply is stored in. Symbols share actionReplies with the order actions. A
// null return means the type has no table, and ProcessReply then leaves the reply unread.
ReplyTable* Business::ReplyTableOf(int64_t type) {
    switch (type) {
        case RequestAccountInfo: return &accountInfoReplies;
        case RequestRaceAccounts: return &raceAccountReplies;
        case RequestRaceList: return &raceReplies;
        case RequestQuotes: return &quoteReplies;
        case RequestClosedTrades: return &tradeReplies;
        case RequestPendingOrders: return &orderReplies;
        case RequestPositions: return &positionReplies;
        case RequestSymbols: return &actionReplies;
        default: return IsOrderAction(type) ? &actionReplies : nullptr;
    }
}

// Returns 0 for an accepted reply, -2 for an unreadable one and -3 for a status that refuses the
// request. Only -2 fills fault. The target is changed only by the set calls near the end, so on
// the other paths its groups stay as they were.
int Business::CheckReply(int64_t type, const std::string& reply, ReplyTable& target, std::string& message,
                         std::string* fault) {
    auto unreadable = [fault](std::string what) {
        if (fault) *fault = std::move(what);
        return -2;
    };
    rapidjson::Document document;
    if (std::string what = ReadReplyDocument(reply, document); !what.empty()) return unreadable(what);
    if (!document.IsObject()) return unreadable("应答不是JSON对象");
    int status = 0;
    if (!ReadStatus(document, status)) return unreadable("应答没有可读的状态");
    // Status 1 is accepted without looking at results: no rows are stored and no message is given.
    if (status == 1) return 0;
    if (status != 0) {
        std::string text;
        // The codes come from the response types that ReadConfiguration loaded. A code not listed
        // there is neither logged nor shown, and the result is -3 all the same.
        bool known = setup.responseTypes.visit(status, [&](const int64_t&, tagSetupBusiness::node_response_type& e) {
            text = e.value;
        });
        if (known) {
            vq::log::Log::Instance()->Write("error", "{}", text);
            // Only order actions pass the text on to the user; for other types it goes to the log
            // alone.
            if (IsOrderAction(type)) message = text;
        }
        return -3;
    }
    // Closing a position is finished here, before results is looked for, so its reply stores no
    // rows.
    if (type == RequestClosePosition) {
        message = "平仓完成";
        return 0;
    }
    auto results = document.FindMember("results");
    if (results == document.MemberEnd()) {
        if (const char* text = SuccessText(type)) message = text;
        return 0;
    }
    const rapidjson::Value& value = results->value;
    const int64_t currentAccount = account;
    // An empty array, like null or plain text, matches neither this branch nor the object branch
    // and ends at the last return with the stored group kept.
    if (value.IsArray() && !value.Empty()) {
        ReplyGroup fresh;
        const char* keyMember = RowKeyMember(type);
        for (const rapidjson::Value& element : value.GetArray()) {
            if (!element.IsObject() || !keyMember) continue;
            if (type == RequestRaceList && DroppedRace(element)) continue;
            ReplyRow row;
            FillRow(element, row);
            int64_t key = RowKey(row, keyMember);
            // Key 0 stands for a missing or unreadable key, so such a row is left out.
            if (key != 0) fresh.set(key, row);
        }
        int64_t group = 0;
        switch (type) {
            case RequestRaceAccounts: group = raceNo; break;
            case RequestRaceList: group = loginCode; break;
            case RequestQuotes: {
                // NOTE: numbered after the newest group, the oldest dropped past the bound.
                int64_t last = -1;
                quoteReplies.for_each_reverse([&](const int64_t& key, ReplyGroup&, const int&, bool& stop) {
                    last = key;
                    stop = true;
                });
                group = last + 1;
                // Room is made before the new group is set, so the table ends at the limit, not
                // above it. If the limit were 4 and groups 4 to 7 were held, the new group would
                // be 8 and group 4 would go, leaving 5 to 8.
                while (quoteReplies.size() >= kQuoteReplyGroupLimit) {
                    int64_t oldest = 0;
                    quoteReplies.for_each([&](const int64_t& key, ReplyGroup&, const int&, bool& stop) {
                        oldest = key;
                        stop = true;
                    });
                    // The oldest key is carried out of the walk first, so the table is not changed
                    // while it is being walked.
                    quoteReplies.take(oldest);
                }
                break;
            }
            default: group = IsOrderAction(type) ? 0 : currentAccount; break;
        }
        // The new rows replace the whole group at once, so rows missing from this reply disappear.
        // The group may be empty if every element was skipped.
        target.set(group, fresh);
        return 0;
    }
    if (value.IsObject()) {
        ReplyRow row;
        FillRow(value, row);
        // An empty object brings nothing to store, so the earlier group is kept.
        if (row.size() == 0) return 0;
        // A single object becomes one row. Account info is grouped under the current account and
        // keyed by the reply's own "account" member, falling back to the current account; other
        // types go to group 0 under the current account.
        int64_t group = type == RequestAccountInfo ? currentAccount : 0;
        int64_t key = currentAccount;
        if (type == RequestAccountInfo) {
            key = RowKey(row, "account");
            if (key == 0) key = currentAccount;
        }
        ReplyGroup fresh;
        if (key != 0) fresh.set(key, row);
        target.set(group, fresh);
    }
    return 0;
}

// Stores one reply and brings the typed tables up to date. The return is the fault text, empty
// when there is none; message is what the user should be told. PerformRequest ends the batch on a
// fault.
std::string Business::ProcessReply(int64_t type, const std::string& reply, std::string& message) {
    ReplyTable* target = ReplyTableOf(type);
    if (!target) return {};
    const int64_t currentAccount = account;
    auto nothing = [](const int64_t&, auto&) {};
    // The current account's orders or positions are erased from both tables before the reply is
    // read. Otherwise an accepted reply without rows would leave the old ones standing, and
    // erasing only the records would let the conversion rebuild them from the old text rows.
    if (type == RequestPendingOrders) {
        orderReplies.visit_and_erase(currentAccount, nothing);
        orders.visit_and_erase(currentAccount, nothing);
    } else if (type == RequestPositions) {
        positionReplies.visit_and_erase(currentAccount, nothing);
        positions.visit_and_erase(currentAccount, nothing);
    }
    std::string fault;
    // The return code is not needed: a fault is carried in the text, and after a refusal the
    // conversion works on what the reply tables still hold.
    CheckReply(type, reply, *target, message, &fault);
    switch (type) {
        case RequestQuotes: ConvertQuotes(); break;
        case RequestClosedTrades: ConvertTrades(); break;
        case RequestPendingOrders: ConvertOrders(); break;
        case RequestPositions: ConvertPositions(); break;
        case RequestSymbols:
            if (actionReplies.size() > 0) ConvertSymbols();
            break;
        default: break;
    }
    return fault;
}

// Walks the groups from the oldest number to the newest, so for a code in several groups the
// latest quote remains. Codes absent from the newest reply keep their last quote.
void Business::ConvertQuotes() {
    quoteReplies.for_each([&](const int64_t&, ReplyGroup& rows) {
        rows.for_each([&](const int64_t&, ReplyRow& row) {
            tagBusinessInterFaceQuote quote = RecordOf(row, kQuoteKeys);
            // Going through 32 bits first avoids sign extension: code -1 becomes key 4294967295,
            // not 18446744073709551615.
            apiQuotes.set(static_cast<uint64_t>(static_cast<uint32_t>(quote.code)), quote);
        });
    });
}

void Business::ConvertTrades() {
    ConvertRecords(tradeReplies, trades, kTradeKeys, hostCodeByShowcode,
                   [](const tagTradeField& r) { return std::string(r.close_time); });
}

// Orders, like positions below, are keyed by the ticket parsed into the record.
void Business::ConvertOrders() {
    ConvertRecords(orderReplies, orders, kOrderKeys, hostCodeByShowcode,
                   [](const tagOrderField& r) { return static_cast<uint64_t>(r.ticket); });
}

void Business::ConvertPositions() {
    ConvertRecords(positionReplies, positions, kPositionKeys, hostCodeByShowcode,
                   [](const tagPositionField& r) { return static_cast<uint64_t>(r.ticket); });
}

// Fills two tables from each row: symbols by mtName, and the showcode to mtName map that
// LookUpHostCode reads. Records converted earlier get a changed host code only at their next
// conversion.
void Business::ConvertSymbols() {
    actionReplies.for_each([&](const int64_t&, ReplyGroup& rows) {
        rows.for_each([&](const int64_t&, ReplyRow& row) {
            tagStockInfo symbol = RecordOf(row, kSymbolKeys);
            symbols.set(symbol.mtName, symbol);
            hostCodeByShowcode.set(symbol.showcode, symbol.mtName);
        });
    });
}

}  // namespace plugin
