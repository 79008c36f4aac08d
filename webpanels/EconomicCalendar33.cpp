/*
 * Fetches the service's two kinds of reply, cuts them up and keeps the results in the members the
 * view paints. RequestCalendar and RequestHistory join DataServiceBase with a path format, and
 * RequestDataLine turns the answer into one GBK line, or an empty text on failure. ParseCalendar
 * then replaces the rows with comma-joined texts made by BuildRowText, while ParseHistory adds
 * points to m_arHistory and widens the value range. Because ParseHistory adds to what it finds,
 * the history must be cleared and ResetValueRange called before it runs.
 */
#include "webpanels/EconomicCalendar33.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "account/HttpSession.h"
#include "common/LogWriters.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

// Indexed by country button: entry 0 joins the eight codes with '|', and entries 1 to 8 hold the
// same codes singly in the same order, so index 3 asks for 10004 alone.
constexpr const char* kCountryParameters[CEconomicCalendar33::kCountries] = {
    "10001|10011|10004|10002|10010|10007|10017|10003",
    "10001", "10011", "10004", "10002", "10010", "10007", "10017", "10003",
};
constexpr const char* kListPath =
    "IDataPlatform/FinancialCalendarNew/IFinancialCalendarData.ashx?user=tenvar&beginDate=%s&country=%s";
// The count of 10 matches the ten cells PaintChart divides its plot into, so the two must change
// together.
constexpr const char* kHistoryPath =
    "IDataPlatform/FinancialCalendarNew/IFinancialCalendarDetial.ashx?user=tenvar&columnCode=%s&dataCount=10&"
    "succ_callback=SuccessCallback";
constexpr int64_t kConnectTimeoutMs = 1000;

// Any other page has no name here, and the null makes ConvertCodePage return an empty text.
const char* CodePageName(int codePage) {
    switch (codePage) {
    case 65001: return "UTF-8";
    case 936: return "GBK";
    default: return nullptr;
    }
}

std::string Trimmed(std::string text, char quote) {
    while (!text.empty() && text.front() == quote) text.erase(text.begin());
    while (!text.empty() && text.back() == quote) text.pop_back();
    return text;
}

// printf ignores surplus arguments, so a format with a single %s, such as kHistoryPath, can leave
// `b` at its default. A result longer than 1023 bytes is cut.
std::string Format(const char* format, const std::string& a, const std::string& b = {}) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str());
    return buffer;
}

}  // namespace

std::string ConvertCodePage(std::string_view text, int sourceCodePage, int targetCodePage) {
    const char* from = CodePageName(sourceCodePage);
    const char* to = CodePageName(targetCodePage);
    if (!from || !to) return {};
    return platform::ConvertCodePage(text, from, to);
}

// For the record "Time":"08:30","Weightiness":"2" and the key Time, the key is found at 1, the
// slice starts at 1 + 4 + 2 = 7 and ends before the comma, and the text between its quotes is
// 08:30. The key is matched as a plain substring, so its first occurrence in the record decides.
std::optional<std::string> RecordValue(std::string_view record, std::string_view key) {
    const size_t at = record.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t comma = record.find(',', at);
    const size_t start = at + key.size() + 2;
    // The second test also keeps `comma - start` below from wrapping round when the comma follows
    // the key at once.
    if (comma == std::string_view::npos || start >= comma) return std::string();
    const std::string_view slice = record.substr(start, comma - start);
    const size_t first = slice.find('"');
    const size_t second = first == std::string_view::npos ? first : slice.find('"', first + 1);
    if (second == std::string_view::npos) return std::string();
    return std::string(slice.substr(first + 1, second - first - 1));
}

std::string DataServiceBase() {
    const std::string host = platform::ProfileGetString("server.ini", "WEB SITES", "DataPlatform", "", 256);
    // The closing slash is added here, so the path formats start without one.
    return host.empty() ? std::string() : "http://" + host + "/";
}

// Sets the failed-connection line alone, so a status other than 200 gives an empty text and no log
// line.
std::string RequestDataLine(const std::string& address, const char* failureLog) {
    DataLineLogs logs;
    logs.failed = failureLog;
    return RequestDataLine(address, logs);
}

// Each log format must fit the arguments passed here: one %s for opening and opened, two integers
// for badStatus and one integer for failed.
std::string RequestDataLine(const std::string& address, const DataLineLogs& logs) {
    char line[1200];
    if (logs.opening) {
        std::snprintf(line, sizeof line, logs.opening, address.c_str());
        WriteDownLoadLog(line);
    }
    HttpSessionOptions options;
    options.userAgent = "deva";
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.connectRetries = 1;
    std::string body;
    const HttpReply reply = CHttpSession(options).Get(address, [&body](std::string_view piece) {
        body.append(piece);
        // Only the first line is read.
        return body.find('\n') == std::string::npos;
    });
    // Read straight after the request, before the logging calls below can change errno.
    const int error = errno;
    if (reply.status == 0) {
        if (logs.failed) {
            std::snprintf(line, sizeof line, logs.failed, error);
            WriteDownLoadLog(line);
        }
        return {};
    }
    if (reply.status != 200) {
        if (logs.badStatus) {
            std::snprintf(line, sizeof line, logs.badStatus, static_cast<int>(reply.status), error);
            WriteDownLoadLog(line);
        }
        return {};
    }
    if (logs.opened) {
        std::snprintf(line, sizeof line, logs.opened, address.c_str());
        WriteDownLoadLog(line);
    }
    // Without a newline find gives npos and substr takes the whole body, so an unterminated reply
    // still counts as a line. The last piece may reach past the newline, and this cuts that off
    // too.
    const std::string first = body.substr(0, body.find('\n'));
    const std::string withoutReturn = !first.empty() && first.back() == '\r' ? first.substr(0, first.size() - 1) : first;
    return withoutReturn.empty() ? std::string() : ConvertCodePage(withoutReturn, 65001, 936);
}

// The minus sign follows the Windows font rule: a negative height is that of the characters, a
// positive one that of the whole cell.
platform::ui::Font CharacterFont(const char* face, int height, int weight) {
    platform::ui::Font font;
    font.height = -height;
    font.weight = weight;
    font.face = face;
    return font;
}

namespace {

CPanelPicture Star(const char* kind, int weight) {
    return CPanelPicture(std::string("IMAGE\\CEconomicCalendar33\\") + kind + std::to_string(weight) + ".bmp");
}

}  // namespace

// OnPaint picks a star by row parity times 3 plus weight minus 1, so the order of the six pictures
// must stay as it is.
CEconomicCalendar33::CEconomicCalendar33()
    : m_fontDate(CharacterFont("黑体", 11, platform::ui::FW_NORMAL)),
      m_fontTitle(CharacterFont("楷体", 14, 600)),
      m_fontList(CharacterFont("宋体", 12, platform::ui::FW_NORMAL)),
      m_fontChart(CharacterFont("黑体", 9, platform::ui::FW_NORMAL)),
      m_Stars{Star("lightStar", 1), Star("lightStar", 2), Star("lightStar", 3),
              Star("DeepStar", 1),  Star("DeepStar", 2),  Star("DeepStar", 3)} {
    // NOTE: the date starts as today's; the view's date picker changes it.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 arrives as 124, 2 and 5 and
    // becomes 20240305.
    std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    m_strDate = date;
    m_strToday = date;
}

CEconomicCalendar33::~CEconomicCalendar33() = default;

std::string CEconomicCalendar33::RequestCalendar(int country) const {
    // The length test comes first because the cuts below need all eight digits; 20240305 is sent
    // as 2024-03-05.
    if (country < 0 || country >= kCountries || m_strDate.size() < 8) return {};
    const std::string base = DataServiceBase();
    if (base.empty()) return {};
    const std::string date = m_strDate.substr(0, 4) + "-" + m_strDate.substr(4, 2) + "-" + m_strDate.substr(6, 2);
    return RequestDataLine(base + Format(kListPath, date, kCountryParameters[country]),
                           "CEconomicCalendar33中下载财经日历失败：%d");
}

// Returns the length of the line in bytes; on 0 `output` is left untouched.
int CEconomicCalendar33::RequestHistory(const std::string& columnCode, std::string& output) const {
    const std::string base = DataServiceBase();
    if (base.empty()) return 0;
    const std::string line =
        RequestDataLine(base + Format(kHistoryPath, columnCode), "CEconomicCalendar33中下载公布值历史下载失败：%d");
    if (line.empty()) return 0;
    output = line;
    return static_cast<int>(line.size());
}

// An empty reply keeps the current rows. Any other reply clears them first, so one without a list
// leaves the calendar empty.
void CEconomicCalendar33::ParseCalendar(const std::string& reply) {
    if (reply.empty()) return;
    m_arRowText.clear();
    m_nContentHeight = 0;
    const size_t name = reply.find("FinancialCalendarData");
    // The 21 is the length of the name just found. A failed search hands npos on to the next step,
    // so the one test of `close` covers all three.
    const size_t open = name == std::string::npos ? name : reply.find('[', name + 21);
    const size_t close = open == std::string::npos ? open : reply.find(']', open + 1);
    if (close == std::string::npos) return;
    const std::string array = reply.substr(open + 1, close - open - 1);
    size_t at = 0;
    while ((at = array.find('{', at)) != std::string::npos) {
        const size_t end = array.find('}', at);
        // NOTE: a record without its closing brace ends the list.
        if (end == std::string::npos) break;
        std::string record = array.substr(at + 1, end - at - 1);
        BuildRowText(record);
        m_arRowText.push_back(std::move(record));
        at = end + 1;
    }
    m_nContentHeight = static_cast<int>(m_arRowText.size()) * kRowHeight;
}

// Rewrites the record in place as "time,weight,country  content,previous,predict,current,column,".
// CountryName must come before Content in the key list, since the country is joined to the
// content, and the column code goes last because OpenHistory takes it from the end of the row.
int CEconomicCalendar33::BuildRowText(std::string& record) {
    std::string row, country, column;
    for (const char* key : {"Time", "Weightiness", "CountryName", "Content", "ColumnCode", "Previous", "Predict",
                            "CurrentValue"}) {
        const std::optional<std::string> value = RecordValue(record, key);
        if (!value) continue;
        if (std::strcmp(key, "CountryName") == 0)
            country = *value;
        else if (std::strcmp(key, "ColumnCode") == 0)
            column = *value;
        else if (std::strcmp(key, "Content") == 0)
            row += country + "  " + *value + ",";
        else
            row += *value + ",";
    }
    row += column + ",";
    record = row;
    return static_cast<int>(record.size());
}

// The sentinels are the wrong way round on purpose: the maximum starts low and the minimum high,
// so the first value lying between them replaces both.
void CEconomicCalendar33::ResetValueRange() {
    m_fMaxValue = kMaxSentinel;
    m_fMinValue = kMinSentinel;
}

int CEconomicCalendar33::ParseHistory(const std::string& reply) {
    if (!reply.empty() && reply.find("SuccessCallback") != std::string::npos) {
        const size_t name = reply.find("DataHistory");
        const size_t open = name == std::string::npos ? name : reply.find('[', name + 11);
        const size_t close = open == std::string::npos ? open : reply.find(']', open + 1);
        if (close != std::string::npos) {
            const std::string array = reply.substr(open + 1, close - open);
            std::string time, value;
            size_t at = 0;
            while ((at = array.find('{', at)) != std::string::npos) {
                const size_t end = array.find('}', at);
                if (end == std::string::npos) break;
                const std::string record = array.substr(at + 1, end - at - 1);
                at = end + 1;
                if (record.empty()) continue;
                const size_t comma = record.find(',');
                const std::string head = record.substr(0, comma);
                const std::string rest = comma == std::string::npos ? std::string() : record.substr(comma + 1);
                if (head.find("DataPubTime") != std::string::npos && head.find(':') != std::string::npos)
                    time = Trimmed(head.substr(head.find(':') + 1), '"');
                // In "DataValue":"3.2" the colon is at 11 and its opening quote at 12, so the
                // search from 13 finds the closing quote at 16. The cut then holds the opening
                // quote and 3.2, and Trimmed removes the quote.
                if (const size_t c = rest.find(':'); rest.find("DataValue") != std::string::npos && c != std::string::npos) {
                    const size_t q = rest.find('"', c + 2);
                    // An unquoted value has no closing quote and reads as empty.
                    value = q == std::string::npos ? std::string() : Trimmed(rest.substr(c + 1, q - c - 1), '"');
                }
                if (time.empty() || value.empty()) continue;
                tagHistoryPoint point;
                // szTime starts zeroed and its last byte is never written, so a longer time is cut
                // to 15 bytes and stays terminated.
                std::strncpy(point.szTime, time.c_str(), sizeof point.szTime - 1);
                point.dValue = std::strtod(value.c_str(), nullptr);
                const auto v = static_cast<float>(point.dValue);
                if (v > m_fMaxValue) m_fMaxValue = v;
                if (v < m_fMinValue) m_fMinValue = v;
                // Inserting at the front reverses the reply: its first record becomes the
                // rightmost point of the chart.
                m_arHistory.insert(m_arHistory.begin(), point);
            }
        }
    }
    // Leaves room above and below the curve. Values from 6 to 10 have a spread of 4, the maximum
    // becomes 10.8, the minimum 6 - 0.2 * 4.8 = 5.04, and rounding outwards gives 11 and 5. The
    // minimum uses the maximum already raised.
    const float spread = m_fMaxValue - m_fMinValue;
    m_fMaxValue += 0.2f * spread;
    m_fMinValue -= 0.2f * (m_fMaxValue - m_fMinValue);
    m_fMaxValue = std::ceil(m_fMaxValue);
    m_fMinValue = std::floor(m_fMinValue);
    return static_cast<int>(m_arHistory.size());
}
