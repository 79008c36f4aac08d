/*
 * Turns the community service's replies into sorted records and display text, and builds the
 * addresses those replies are asked for with. Replies are read by plain text search: each object
 * is cut out of the list, its members are taken in a fixed order while the text already read is
 * dropped, and the finished record goes through one binary search into its place. Inserting that
 * way keeps every list ordered by a text field and free of duplicate keys, which the searches rely
 * on. The address builders join the request, the given time and a signature. No state is kept
 * between calls; the time and the signing word come from the caller.
 */
#include "webpanels/CommunityReplies.h"

#include <cstdio>
#include <cstring>

#include "account/AccountService.h"
#include "common/PercentEncode.h"
#include "webpanels/CommunityService.h"

namespace {

constexpr size_t npos = std::string::npos;
constexpr const char* kQuoteComma = "\",";

// The text from `from` up to `to`; empty when `to` lies before `from`.
std::string Span(const std::string& text, size_t from, size_t to) {
    if (from >= text.size() || to <= from) return {};
    return text.substr(from, to - from);
}

void StripTrailingQuotes(std::string& text) {
    while (!text.empty() && text.back() == '"') text.pop_back();
}

// Trailing quotes go first, so a text made only of quotes is already empty when the leading ones
// are counted.
std::string StripQuotes(std::string text) {
    StripTrailingQuotes(text);
    size_t lead = 0;
    while (lead < text.size() && text[lead] == '"') ++lead;
    return text.substr(lead);
}

// The list between the first '[' and the first ']' handed out one object
// at a time: the text between the first '{' and the first '}' left.
template <typename EachObject>
void ForEachObject(const std::string& reply, EachObject each) {
    const size_t open = reply.find('[');
    const size_t close = reply.find(']');
    if (open == npos || close == npos) return;
    std::string list = Span(reply, open + 1, close);
    for (;;) {
        const size_t begin = list.find('{');
        const size_t end = list.find('}');
        if (begin == npos || end == npos) return;
        std::string object = Span(list, begin + 1, end);
        // Removed before the handler runs, and at least one character each time, so the loop ends.
        // The handler owns its copy of the object and may eat it up.
        list.erase(0, end + 1);
        each(object);
    }
}

// A quoted value ending before `"," searched from the key on; the object's
// text in front of that terminator is removed.
bool CutQuotedValue(std::string& object, const std::string& name, size_t skip, std::string& value) {
    const size_t key = object.find(name);
    if (key == npos) return false;
    const size_t end = object.find(kQuoteComma, key);
    // A terminator before the value's start means the name was met as something else, for instance
    // as a value: in `:"Price",` it comes after 5 characters, short of the 8 to skip.
    if (end == npos || end < key + skip) return false;
    value = object.substr(key + skip, end - key - skip);
    object.erase(0, end);
    return true;
}

// The last member: from `skip` after the key to the object's end, trailing
// quotes stripped.
bool CutLastValue(std::string& object, const std::string& name, size_t skip, std::string& value) {
    const size_t key = object.find(name);
    if (key == npos) return false;
    StripTrailingQuotes(object);
    // An empty last value loses both its quotes above: `code":""` shrinks to 6 characters while
    // the skip is 7, and substr past the end would throw.
    value = key + skip < object.size() ? object.substr(key + skip) : std::string();
    object.erase(0, std::min(object.size(), key + skip));
    return true;
}

// Binary search over an array already sorted by `field`, in byte order and not by number, so "9"
// comes after "10". Without a match the slot holds the last element probed and the side it lies
// on. For "20" in {"10", "30"}: element 0 is smaller, element 1 is greater, so the slot is index
// 1, ElementGreater.
template <typename Array>
Slot FindSlot(const Array& array, const std::string& key, std::string Array::value_type::*field) {
    Slot slot;
    // An empty array has no element to compare with, so the slot goes back as constructed.
    if (array.empty()) return slot;
    int lo = 0;
    int hi = static_cast<int>(array.size()) - 1;
    for (;;) {
        const int mid = (lo + hi) / 2;
        slot.index = mid;
        const int compared = std::strcmp((array[mid].*field).c_str(), key.c_str());
        if (compared > 0) {
            slot.order = SlotOrder::ElementGreater;
            if (mid == 0) break;
            hi = mid - 1;
        } else if (compared < 0) {
            slot.order = SlotOrder::ElementSmaller;
            lo = mid + 1;
        } else {
            slot.order = SlotOrder::Equal;
            break;
        }
        if (hi < lo) break;
    }
    return slot;
}

// Returns 1 when the record was added, 2 when its key is already there and the record is left out,
// and -1 for an empty key. The first record with a key therefore wins over later ones.
template <typename Array>
int InsertSorted(Array& array, const typename Array::value_type& record, std::string Array::value_type::*field) {
    const std::string& key = record.*field;
    if (key.empty()) return -1;
    const Slot slot = FindSlot(array, key, field);
    switch (slot.order) {
    case SlotOrder::Equal: return 2;
    // The slot names a neighbour of the gap: a smaller one needs the record behind it, a greater
    // one needs it in its own place. Either way the array stays sorted for the next search.
    case SlotOrder::ElementSmaller: array.insert(array.begin() + slot.index + 1, record); break;
    case SlotOrder::ElementGreater: array.insert(array.begin() + slot.index, record); break;
    case SlotOrder::Append: array.push_back(record); break;
    }
    return 1;
}

std::string DateText(const platform::LocalTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}
// Fixed width without separators: 5 March 2024, 09:07:02 gives "20240305090702".
std::string StampText(const platform::LocalTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}
std::string MinuteText(const platform::LocalTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

// The local date `days` before `now`, taken at noon so that a change of
// summer time never moves it a day.
std::string DateDaysBefore(const platform::LocalTime& now, int days) {
    platform::LocalTime noon = now;
    noon.hour = 12;
    noon.minute = noon.second = 0;
    // A clock change within the span moves noon to about 11:00 or 13:00, still on the wanted date.
    return DateText(platform::ToLocal(platform::FromLocal(noon) - int64_t{days} * 86400));
}

// Reads exactly `count` digits at a fixed place; a shorter text or any other character fails. On
// failure `value` may hold the digits read so far.
bool ReadDigits(const std::string& text, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

// The public searches and inserts below only choose the sort field: the price text for the live
// report, the time text for both kinds of trade.
Slot FindLiveReportSlot(const LiveReports& array, const std::string& key) {
    return FindSlot(array, key, &tagLiveReportData::strPrice);
}
Slot FindTradeTrendSlot(const TradeTrends& array, const std::string& key) {
    return FindSlot(array, key, &tagTradeTrendData::strInputTime);
}
Slot FindNewTradeInfoSlot(const NewTradeInfos& array, const std::string& key) {
    return FindSlot(array, key, &tagNewTradeInfo::strInputTime);
}
int InsertLiveReport(LiveReports& array, const tagLiveReportData& record) {
    return InsertSorted(array, record, &tagLiveReportData::strPrice);
}
int InsertTradeTrend(TradeTrends& array, const tagTradeTrendData& record) {
    return InsertSorted(array, record, &tagTradeTrendData::strInputTime);
}
int InsertNewTradeInfo(NewTradeInfos& array, const tagNewTradeInfo& record) {
    return InsertSorted(array, record, &tagNewTradeInfo::strInputTime);
}

// The raw text between the first colon and the first comma, with any quotes kept: `{"a":1,` gives
// `1`. Empty when either mark is absent or the comma comes first.
std::string ReplyStatus(const std::string& reply) {
    const size_t colon = reply.find(':');
    const size_t comma = reply.find(',');
    if (colon == npos || comma == npos) return {};
    return Span(reply, colon + 1, comma);
}

// Cuts without rounding or padding: "1234.567" with 2 decimals gives "1234.56". With 0 or fewer
// the point itself stays; a price without a point is returned unchanged.
std::string CutPriceDecimals(const std::string& price, int decimals) {
    const size_t point = price.find('.');
    if (point == npos) return price;
    return price.substr(0, point + 1 + static_cast<size_t>(std::max(decimals, 0)));
}

// Members are expected in the order sellLots, Price, buyLots, code; an object lacking one adds
// nothing.
void ParseLiveReport(const std::string& reply, int decimals, LiveReports& out) {
    out.clear();
    ForEachObject(reply, [&](std::string& object) {
        // After a full pass only the code's text is left in the object, so the loop normally ends
        // after one record.
        while (object.find("sellLots\":") != npos) {
            tagLiveReportData record;
            if (!CutQuotedValue(object, "sellLots\":", 11, record.strSellLots)) return;
            if (!CutQuotedValue(object, "Price", 8, record.strPrice)) return;
            // Cut before the insert, because the price is the sort key: levels that become equal
            // at this precision count as one, and the first is kept.
            record.strPrice = CutPriceDecimals(record.strPrice, decimals);
            if (!CutQuotedValue(object, "buyLots", 10, record.strBuyLots)) return;
            if (!CutLastValue(object, "code", 7, record.strCode)) return;
            InsertLiveReport(out, record);
        }
    });
}

std::string RatioPercentText(const std::string& ratio) {
    // NOTE: the percentage is the whole part and the first two decimals, so
    // "0.65" is 65% and "1.00" 100% as the point's removal gives, and a
    // ratio with one decimal or none is not shown ten or a hundred times
    // too small ("0.5" 50%, "1" 100%).
    const size_t point = ratio.find('.');
    // Without a point, `point` is npos and substr takes the whole text.
    const std::string whole = ratio.substr(0, point);
    std::string fraction = point == npos ? std::string() : ratio.substr(point + 1);
    // Padded before it is cut: "5" becomes "500" and then "50", while "657" becomes "65", dropped
    // and not rounded.
    fraction = (fraction + "00").substr(0, 2);
    int percent = 0;
    for (char c : whole + fraction) {
        // Anything but a digit ends the number, so "null" or an empty ratio comes out as "0%".
        if (c < '0' || c > '9') break;
        // Keeps the next step within an int: from at most 100,000,000 it reaches no more than
        // 1,000,000,009.
        if (percent > 100'000'000) break;
        percent = percent * 10 + (c - '0');
    }
    char text[24];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

// Values here are unquoted and found by their neighbours: each starts after its name, quote and
// colon (16 + 2 for submit_num_ratio) and ends 2 characters before the next name, in front of the
// comma and opening quote. `submit_num_ratio":0.65,"trade_num` gives 0.65. A missing name yields
// an empty text instead of a partial report.
std::string ParseCodeTradeInfo(const std::string& reply, const platform::LocalTime& now) {
    const size_t submit = reply.find("submit_num_ratio");
    const size_t trade = reply.find("trade_num");
    if (submit == npos || trade == npos) return {};
    const std::string submitRatio = trade >= 2 ? Span(reply, submit + 18, trade - 2) : std::string();
    // Searching from trade_num on keeps a "code" earlier in the reply from being taken for the one
    // that ends the count.
    std::string rest = reply.substr(trade);
    const size_t code = rest.find("code");
    if (code == npos) return {};
    const std::string count = code >= 2 ? Span(rest, 11, code - 2) : std::string();
    rest.erase(0, code);
    const size_t hold = rest.find("hold_num_ratio");
    if (hold == npos) return {};
    const std::string holdRatio = Span(rest, hold + 16, rest.find("}}", hold));
    return "成交状况 " + MinuteText(now) + "\n\n多单（挂单）占比" + RatioPercentText(submitRatio) +
           "\n\n多单（持仓）占比" + RatioPercentText(holdRatio) + "\n\n成交量（笔数）" + count;
}

// Reads year, month and day at positions 0, 5 and 8, whatever the separators are. A text that does
// not give a plausible date counts as not recent.
bool TradeDateIsRecent(const std::string& inputTime, const platform::LocalTime& now) {
    platform::LocalTime day;
    if (!ReadDigits(inputTime, 0, 4, day.year) || !ReadDigits(inputTime, 5, 2, day.month) ||
        !ReadDigits(inputTime, 8, 2, day.day))
        return false;
    if (day.year < 1900 || day.month < 1 || day.month > 12 || day.day < 1 || day.day > 31) return false;
    const int64_t midnight = platform::FromLocal(day);
    if (midnight == -1) return false;
    // 4320 hours are 180 days of 24 hours; the division drops a part hour. A date ahead of `now`
    // gives a negative difference and passes.
    return (platform::FromLocal(now) - midnight) / 3600 <= 4320;
}

// Fills `out` with the recent trades in time order. An object that lacks a member or is too old is
// dropped whole, and reading goes on with the next.
void ParseTradeTrends(const std::string& reply, const platform::LocalTime& now, TradeTrends& out) {
    struct Member {
        const char* name;
        std::string tagTradeTrendData::*field;
        bool removeInFront;
        bool nullAsDashes;
    };
    // The order of the rows matters. "Type" is also the end of "TradeType", and "Price" the end of
    // "ZJLimitPrice" and "ZJStopPrice", so the text in front must be gone before the shorter name
    // is searched. ZJLimitPrice removes nothing, so CName is found on either side of it.
    static const Member kMembers[] = {
        {"dearName", &tagTradeTrendData::strDearName, true, false},
        {"lots", &tagTradeTrendData::strLots, true, false},
        {"Type", &tagTradeTrendData::strType, true, false},
        {"ZJLimitPrice", &tagTradeTrendData::strLimitPrice, false, true},
        {"CName", &tagTradeTrendData::strCName, true, false},
        {"TradeType", &tagTradeTrendData::strTradeType, true, false},
        {"input_time", &tagTradeTrendData::strInputTime, true, false},
        {"Price", &tagTradeTrendData::strPrice, true, false},
        {"ZJStopPrice", &tagTradeTrendData::strStopPrice, true, true},
    };
    out.clear();
    ForEachObject(reply, [&](std::string& object) {
        tagTradeTrendData record;
        for (const Member& member : kMembers) {
            const std::string key = std::string(member.name) + "\":";
            const size_t at = object.find(key);
            if (at == npos) return;
            const size_t comma = object.find(',', at);
            if (comma == npos) return;
            std::string value = StripQuotes(Span(object, at + key.size(), comma));
            if (member.nullAsDashes && value == "null") value = "--";
            record.*member.field = value;
            if (member.removeInFront) object.erase(0, comma);
            // Checked as soon as the time is read, so an old trade leaves before the remaining
            // members are searched.
            if (member.field == &tagTradeTrendData::strInputTime && !TradeDateIsRecent(value, now)) return;
        }
        if (!CutLastValue(object, "loginCode\":", 12, record.strLoginCode)) return;
        InsertTradeTrend(out, record);
    });
}

// Reads one trader's trades, then links closings to openings in a second pass, which needs the
// complete sorted list.
void ParseNewTradeInfos(const std::string& reply, NewTradeInfos& out) {
    struct Member {
        const char* key;
        size_t skip;
        std::string tagNewTradeInfo::*field;
    };
    // y_trade_ticket has to come first: its name ends in "ticket", and only once it is cut off
    // does the next row find the trade's own ticket.
    static const Member kMembers[] = {
        {"y_trade_ticket\":", 17, &tagNewTradeInfo::strRefTicket},
        {"ticket\":", 9, &tagNewTradeInfo::strTicket},
        {"input_Time\":", 13, &tagNewTradeInfo::strInputTime},
        {"tradeprice\":", 13, &tagNewTradeInfo::strTradePrice},
        {"type\":", 7, &tagNewTradeInfo::strType},
    };
    out.clear();
    int openings = 0;
    ForEachObject(reply, [&](std::string& object) {
        tagNewTradeInfo record;
        for (const Member& member : kMembers)
            if (!CutQuotedValue(object, member.key, member.skip, record.*member.field)) return;
        if (!CutLastValue(object, "tradekind\":", 12, record.strTradeKind)) return;
        // Openings are numbered from 1 in the order of the reply, not of time; other trades start
        // at 0.
        record.nSeq = record.strTradeKind == "1" ? ++openings : 0;
        InsertNewTradeInfo(out, record);
    });
    // A closing trade carries the number of the trade it closes.
    for (int i = static_cast<int>(out.size()) - 1; i >= 0; --i) {
        // Looks only at this trade and earlier ones. With openings numbered 1 and 2, a closing
        // whose strRefTicket is the second's ticket also gets 2; if no ticket matches, it stays 0.
        if (out[i].strTradeKind == "1") continue;
        for (int j = i; j >= 0; --j) {
            if (out[j].strTicket == out[i].strRefTicket) {
                out[i].nSeq = out[j].nSeq;
                break;
            }
        }
    }
}

// Makes one chart point per trade in the same order. An opening buy numbered 1 is labelled "(1)买开
// ", and its closing shares the number, so the pair can be matched on the chart. An unknown
// strType adds no side.
std::vector<tagZbptPoint> TradePointsOf(const NewTradeInfos& trades) {
    std::vector<tagZbptPoint> points;
    points.reserve(trades.size());
    for (const tagNewTradeInfo& trade : trades) {
        char number[24];
        std::snprintf(number, sizeof number, "(%d)", trade.nSeq);
        std::string label = number;
        if (trade.strType == "1") label += "买";
        if (trade.strType == "0") label += "卖";
        label += trade.strTradeKind == "1" ? "开 " : trade.strTradeKind == "2" ? "平 " : "未知类型";
        points.push_back({trade.strInputTime, trade.strTradePrice, label});
    }
    return points;
}

// Starts with "&" because it is appended to a finished address. Kind 2 with choice 1 and period 0
// gives "&profitTop=10&staticType=oneweek"; kind 3 with choice 2 gives
// "&startRRatio=20&endRRatio=30". The range checks keep a choice outside the tables from indexing
// them.
std::string BuildFilterQuery(const CommunityRequest& request) {
    static const char* const kProfitTops[] = {"5", "10", "20"};
    static const char* const kRatioRanges[][2] = {{"0", "10"},  {"10", "20"}, {"20", "30"},
                                                  {"30", "40"}, {"40", "50"}, {"50", "100"}};
    const int choice = request.filterChoice;
    std::string query = "&";
    switch (request.filterKind) {
    case 1:
        // NOTE: the nickname is typed by the user: encoded, it cannot add
        // parameters of its own to the address.
        query += "dearName=" + PercentEncode(request.dearName);
        break;
    case 2:
        query += "profitTop=";
        if (choice >= 0 && choice < 3) query += kProfitTops[choice];
        query += std::string("&staticType=") + (request.period == 0 ? "oneweek" : "onemonth");
        break;
    case 3:
        if (choice >= 0 && choice < 6)
            query += std::string("startRRatio=") + kRatioRanges[choice][0] + "&endRRatio=" + kRatioRanges[choice][1];
        break;
    default: break;
    }
    return query;
}

// The stamp sent and the stamp hashed must be the same text, so it is made once. The signing word
// enters only the hash and never appears in the address.
std::string SigningSuffix(const platform::LocalTime& now, const std::string& signWord) {
    const std::string stamp = StampText(now);
    return "&interfaceTimep=" + stamp + "&encryptTimeStr=" + GetMD5String(stamp + signWord) + "&_type=json";
}

// Covers the last 7 days for period 0, otherwise 30, up to today. The filters can follow the
// signature because it is made from the stamp and the signing word alone.
std::string LiveReportAddress(const std::string& base, const CommunityRequest& request,
                              const platform::LocalTime& now, const std::string& signWord) {
    std::string address = base + "getLiveReport?code=" + request.code + "&startTime=" +
                          DateDaysBefore(now, request.period == 0 ? 7 : 30) + "&endTime=" + DateText(now) +
                          "&tradeType=" + std::string(1, request.tradeType) + SigningSuffix(now, signWord);
    if (request.userFilter) address += BuildFilterQuery(request);
    if (request.priceFilter) address += "&startPrice=" + request.startPrice + "&endPrice=" + request.endPrice;
    return address;
}

std::string CodeTradeInfoAddress(const std::string& base, const CommunityRequest& request,
                                 const platform::LocalTime& now, const std::string& signWord) {
    return base + "getCodeTradeInfo?code=" + request.code + SigningSuffix(now, signWord);
}

std::string TradeTrendsAddress(const std::string& base, const CommunityRequest& request,
                               const platform::LocalTime& now, const std::string& signWord) {
    return base + "getTradeTrends?code=" + request.code + "&number=200" + SigningSuffix(now, signWord);
}

std::string NewTradeInfosAddress(const std::string& base, const CommunityRequest& request,
                                 const platform::LocalTime& now, const std::string& signWord) {
    // NOTE: the login code comes from a reply: encoded like the nickname.
    return base + "getNewTradeInfos?code=" + request.code + "&loginCode=" + PercentEncode(request.loginCode) +
           SigningSuffix(now, signWord);
}

// The form of an address meant for the log: the signature's value becomes eight asterisks, and the
// parameters around it stay readable. An address without a signature is returned unchanged.
std::string LoggedAddress(const std::string& address) {
    static const std::string kSignature = "&encryptTimeStr=";
    const size_t at = address.find(kSignature);
    if (at == npos) return address;
    const size_t from = at + kSignature.size();
    const size_t to = address.find('&', from);
    return address.substr(0, from) + "********" + (to == npos ? std::string() : address.substr(to));
}
