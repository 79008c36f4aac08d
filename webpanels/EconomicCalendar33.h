#pragma once
// The calendar of the partner's data service: the day's events of a country
// and the published values of one indicator, each one GET whose reply is
// one line of UTF-8 JSON or JSON-P, cut by substring searches (the service's
// replies are cut this way, not read as JSON).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One published value of an indicator.
struct tagHistoryPoint {
    char szTime[16] = {};
    double dValue = 0;
    struct {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } rcDot;
};
static_assert(sizeof(tagHistoryPoint) == 40);

// The text converted between two code pages (65001 UTF-8, 936 GBK); an
// empty text when it does not convert.
std::string ConvertCodePage(std::string_view text, int sourceCodePage, int targetCodePage);
// The quoted value of `key` in a record by the service's rule: the slice
// from after the key's closing quote and colon up to the next comma, between
// its first two quotes. nullopt when the key is missing; an empty value for
// a bare number, a value holding a comma or the record's last member.
std::optional<std::string> RecordValue(std::string_view record, std::string_view key);
// The data service's address, "http://host/" from server.ini [WEB SITES]
// DataPlatform; empty when none is set.
std::string DataServiceBase();
// The log lines of one request, each a format or null for none: before it
// (the address), on status 200 (the address), on another status (the status
// and the error code) and on a failed connection (the error code).
struct DataLineLogs {
    const char* opening = nullptr;
    const char* opened = nullptr;
    const char* badStatus = nullptr;
    const char* failed = nullptr;
};
// The first line of the reply to a GET of `address`, in GBK; empty on any
// failure, which is logged as `failureLog` with the error code when the
// connection fails.
std::string RequestDataLine(const std::string& address, const char* failureLog);
std::string RequestDataLine(const std::string& address, const DataLineLogs& logs);

class CEconomicCalendar33 {
public:
    static constexpr int kRowHeight = 19;
    static constexpr int kCountries = 9;
    static constexpr float kMaxSentinel = -999999.0f;
    static constexpr float kMinSentinel = 999999.0f;

    CEconomicCalendar33();

    std::string RequestCalendar(int country) const;
    int RequestHistory(const std::string& columnCode, std::string& output) const;
    void ParseCalendar(const std::string& reply);
    static int BuildRowText(std::string& record);
    int ParseHistory(const std::string& reply);
    void ResetValueRange();

    std::string m_strDate;  // yyyymmdd
    std::vector<std::string> m_arRowText;
    std::vector<tagHistoryPoint> m_arHistory;
    float m_fMaxValue = kMaxSentinel;
    float m_fMinValue = kMinSentinel;
    int m_nContentHeight = 0;
};
