#pragma once
// The community service's addresses and the cutting of its replies into
// records. No JSON reader: the replies are cut by substring searches, so the
// service keeps its members in the order these functions search them.
#include <string>
#include <vector>

#include "chart/TradeMarkers.h"
#include "platform/Clock.h"
#include "webpanels/CommunityRecords.h"

struct CommunityRequest;

// How a sorted search ended: the last comparison of the element at `index`
// with the key, or Append for an empty array.
enum class SlotOrder { Append, ElementSmaller, ElementGreater, Equal };
struct Slot {
    SlotOrder order = SlotOrder::Append;
    int index = 0;
};

// Keys compare as texts (strcmp), not as the numbers they show.
Slot FindLiveReportSlot(const LiveReports& array, const std::string& key);
Slot FindTradeTrendSlot(const TradeTrends& array, const std::string& key);
Slot FindNewTradeInfoSlot(const NewTradeInfos& array, const std::string& key);
// 1 inserted, 2 an equal key is there (not inserted), -1 no key text.
int InsertLiveReport(LiveReports& array, const tagLiveReportData& record);
int InsertTradeTrend(TradeTrends& array, const tagTradeTrendData& record);
int InsertNewTradeInfo(NewTradeInfos& array, const tagNewTradeInfo& record);

// The reply's first member, unquoted: between the first ':' and the first ','.
std::string ReplyStatus(const std::string& reply);

// The parsers replace `out` with what the reply holds.
void ParseLiveReport(const std::string& reply, int decimals, LiveReports& out);
// Empty when one of the four members is missing.
std::string ParseCodeTradeInfo(const std::string& reply, const platform::LocalTime& now);
void ParseTradeTrends(const std::string& reply, const platform::LocalTime& now, TradeTrends& out);
void ParseNewTradeInfos(const std::string& reply, NewTradeInfos& out);

// "0.65" -> "65%".
std::string RatioPercentText(const std::string& ratio);
// A price text cut after its point plus `decimals` characters.
std::string CutPriceDecimals(const std::string& price, int decimals);
// False for a time text whose date is invalid or more than 4,320 hours old.
bool TradeDateIsRecent(const std::string& inputTime, const platform::LocalTime& now);

// One mark per trade: "(n)" and the direction and kind words.
std::vector<tagZbptPoint> TradePointsOf(const NewTradeInfos& trades);

// The live report's user filter: "&" and the chosen filter's parameters.
std::string BuildFilterQuery(const CommunityRequest& request);
// "&interfaceTimep=T&encryptTimeStr=MD5(T+word)&_type=json".
std::string SigningSuffix(const platform::LocalTime& now, const std::string& signWord);
// The four addresses: `base` then the path, the parameters and the suffix.
std::string LiveReportAddress(const std::string& base, const CommunityRequest& request,
                              const platform::LocalTime& now, const std::string& signWord);
std::string CodeTradeInfoAddress(const std::string& base, const CommunityRequest& request,
                                 const platform::LocalTime& now, const std::string& signWord);
std::string TradeTrendsAddress(const std::string& base, const CommunityRequest& request,
                               const platform::LocalTime& now, const std::string& signWord);
std::string NewTradeInfosAddress(const std::string& base, const CommunityRequest& request,
                                 const platform::LocalTime& now, const std::string& signWord);
// The address as the log shows it: the signature's value masked, so that the
// word cannot be found again from the logged time and digest.
std::string LoggedAddress(const std::string& address);
