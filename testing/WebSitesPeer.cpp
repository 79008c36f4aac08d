/*
 * Plays several web sites on one local HTTP peer. Requests reach Answer, which tests the path
 * against the known ones in turn, builds the page or data record as GBK text and hands it to Html,
 * NewsPage or Json for its headers and final form; a path that nothing claims ends in a 404 page.
 * Replies depend on the request alone, as no state changes between requests. WriteSettings is the
 * other half: it writes the ini entries that lead here, from the same path constants and list
 * names that Answer matches.
 */
#include "testing/WebSitesPeer.h"

#include <cstdio>
#include <map>

#include "common/NewsPageOrder.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

constexpr const char* kLoginStatusPath = "/Handler/UserCenterLoginStatus.ashx";
constexpr const char* kCalendarPagePath = "/tenvar_cms/hcn/tenvar_hcn_calendar.shtml";
constexpr const char* kOnlineServicePath = "/online_service";
// A prefix, unlike its neighbours, which are compared whole: the page's index in PageListNames
// follows it, as in "/html/2".
constexpr const char* kPageListPath = "/html/";
constexpr const char* kCalendarListPath = "/IDataPlatform/FinancialCalendarNew/IFinancialCalendarData.ashx";
constexpr const char* kHistoryPath = "/IDataPlatform/FinancialCalendarNew/IFinancialCalendarDetial.ashx";
constexpr const char* kLevelsPath = "/IDataPlatform/SupportResistance/IData.ashx";

// The community's pages by path, with their headings.
const std::map<std::string, std::string>& CommunityPages() {
    static const std::map<std::string, std::string> pages = {
        {"/strategy", "策略"},         {"/gamemacth/gameapply", "视频"}, {"/quant", "量化"},
        {"/match/list", "点评"},       {"/trader", "交易员"},            {"/geekforum", "社区"},
        {"/forxbar/barsedit", "实盘交易"}, {"/clientindex", "客户端首页"},
    };
    return pages;
}

// `top` keeps the heading clear of a band the body lays along the top.
std::string Page(const std::string& heading, const std::string& body, int top = 0) {
    return "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>" + heading +
           "</title></head><body style=\"background:#f4f1e8;font-family:sans-serif;padding-top:" + std::to_string(top) +
           "px\"><h1>" + heading + "</h1>" + body + "</body></html>";
}

HttpPeerResponse Html(const std::string& gbk) {
    HttpPeerResponse response;
    response.headers.emplace_back("Content-Type", "text/html; charset=gbk");
    response.body = gbk;
    return response;
}

// A news page of the partner site, rearranged as the site sends it (its
// items make it longer than the rearranged part, as the site's pages are).
HttpPeerResponse NewsPage(const std::string& heading, const std::vector<std::string>& items) {
    // The rearranging works on the finished page in place, so it comes after the last change to
    // the markup and just before the page is wrapped as a reply.
    std::string list;
    for (const std::string& item : items) list += "<li>" + item + "</li>";
    std::string page = Page(heading, "<ul style=\"margin:0\">" + list + "</ul>");
    RearrangeNewsPage(page);
    return Html(page);
}

// The literals in this file are GBK, so a record is put together in GBK and converted once here.
// Text that is already UTF-8 must not be passed in, or it would be converted twice.
HttpPeerResponse Json(const std::string& gbk) {
    HttpPeerResponse response;
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    response.body = platform::GbkToUtf8(gbk) + "\n";
    return response;
}

// A key that is absent and a key with an empty value both give an empty string, so callers cannot
// tell them apart.
std::string QueryValue(const std::string& query, const std::string& key) {
    const std::map<std::string, std::string> fields = DecodeFormFields(query);
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

// The community's two calls, as buttons in a band along the page's top.
std::string CommunityBody() {
    // The band is positioned absolutely and takes no room in the layout, which is why Answer
    // passes 48, its height, as the page's top padding. The buttons span x 8 to 128 and 140 to
    // 260, both at y 8 to 40. Their calls go through window.external, so they work only where the
    // browser's host offers these two names.
    return "<div style=\"position:absolute;left:0;top:0;right:0;height:48px;background:#30343c\">"
           "<button id=\"register\" style=\"position:absolute;left:8px;top:8px;width:120px;height:32px\" "
           "onclick=\"window.external.KVLAPI_REGISTER()\">注册</button>"
           "<button id=\"login\" style=\"position:absolute;left:140px;top:8px;width:120px;height:32px\" "
           "onclick=\"window.external.KVLAPI_LOGIN()\">登录</button></div>"
           "<p>澄岚社区的页面。</p>";
}

// The calendar's events of a country id, every member quoted and one more
// member after CurrentValue, as the service sends them.
std::string CalendarReply(const std::string& countries) {
    struct Event {
        const char* country;
        const char* name;
        const char* time;
        const char* weight;
        const char* content;
        const char* column;
        const char* previous;
        const char* predict;
        const char* current;
    };
    // The country id only selects rows and is not sent. The second row has an empty current value,
    // so a reply can also hold an event without a result.
    static const Event kEvents[] = {
        {"10001", "美国", "20:30", "3", "非农就业人数(万)", "US001", "22.3", "20.0", "24.5"},
        {"10001", "美国", "22:00", "2", "ISM制造业指数", "US002", "52.9", "53.0", ""},
        {"10011", "欧元区", "18:00", "2", "消费者物价指数年率", "EU001", "0.3", "0.4", "0.4"},
        {"10004", "英国", "17:30", "1", "制造业产出月率", "UK001", "0.5", "0.2", "0.1"},
        {"10002", "日本", "07:50", "2", "国内生产总值季率", "JP001", "0.6", "0.5", "0.5"},
        {"10003", "中国", "10:00", "3", "消费者物价指数年率", "CN001", "1.5", "1.6", "1.4"},
    };
    std::string records;
    int id = 0;
    for (const Event& event : kEvents) {
        // The ids are looked for as substrings, so the query may list several with any separator:
        // "10001,10003" keeps the two American rows and the Chinese one. An empty query keeps no
        // row, and the reply is then a Status of 1 with an empty array.
        if (countries.find(event.country) == std::string::npos) continue;
        char record[512];
        // The id is raised only for rows that passed the filter, so a reply's ids run from 1
        // without gaps: asking for "10003" alone gives its row Id 1, though it is last in the
        // table.
        std::snprintf(record, sizeof record,
                      "{\"Time\":\"%s\",\"Weightiness\":\"%s\",\"CountryName\":\"%s\",\"Content\":\"%s\","
                      "\"ColumnCode\":\"%s\",\"Previous\":\"%s\",\"Predict\":\"%s\",\"CurrentValue\":\"%s\","
                      "\"Id\":\"%d\"}",
                      event.time, event.weight, event.name, event.content, event.column, event.previous, event.predict,
                      event.current, ++id);
        if (!records.empty()) records += ',';
        records += record;
    }
    return "{\"Status\":\"1\",\"FinancialCalendarData\":[" + records + "]}";
}

// Any column gets the same ten values, dated the 5th of January to October 2015, and its code is
// echoed back. The object is wrapped in a SuccessCallback call, so a reader has to strip that
// before parsing JSON; the other two data replies are bare objects.
std::string HistoryReply(const std::string& column) {
    std::string records;
    static const char* kValues[] = {"1.2", "1.5", "1.1", "1.8", "2.4", "2.0", "1.9", "2.2", "2.6", "2.1"};
    int month = 1;
    for (const char* value : kValues) {
        char record[160];
        std::snprintf(record, sizeof record, "{\"DataPubTime\":\"2015-%02d-05 20:30:00\",\"DataValue\":\"%s\"}",
                      month++, value);
        if (!records.empty()) records += ',';
        records += record;
    }
    return "SuccessCallback({\"ColumnCode\":\"" + column + "\",\"DataHistory\":[" + records + "]})";
}

// Four levels at even steps around a middle price. "XAU" gets supports 1195, 1190, 1185 and 1180
// against resistances 1205 to 1220; any other code, an empty one included, gets 1.0775 down to
// 1.0700 against 1.0825 up to 1.0900.
std::string LevelsReply(const std::string& code) {
    std::string records;
    const bool gold = code == "XAU";
    for (int i = 0; i < 4; ++i) {
        char record[320];
        const double step = gold ? 5.0 : 0.0025;
        const double middle = gold ? 1200.0 : 1.08;
        std::snprintf(record, sizeof record,
                      "{\"SupportPrice\":\"%.4f\",\"SupportDescription\":\"第%d支撑\",\"ResistancePrice\":\"%.4f\","
                      "\"ResistanceDescription\":\"第%d阻力\",\"Id\":\"%d\"}",
                      middle - step * (i + 1), i + 1, middle + step * (i + 1), i + 1, i + 1);
        if (!records.empty()) records += ',';
        records += record;
    }
    return "{\"bCode\":\"" + code + "\",\"Datas\":[" + records + "]}";
}

}  // namespace

// A name's position is its page number: WriteSettings writes it into the address and Answer reads
// it back as an index, so reordering the names moves menu and pages together.
const std::vector<std::string>& CWebSitesPeer::PageListNames() {
    static const std::vector<std::string> names = {"业务介绍", "ＶＩＰ尊享", "我的服务", "评论", "视频", "直播"};
    return names;
}

// The handler keeps a pointer to this object, so the object has to stay at its address for as long
// as the peer answers requests.
CWebSitesPeer::CWebSitesPeer() : m_Http([this](const HttpPeerRequest& request) { return Answer(request); }) {}

bool CWebSitesPeer::Start() { return m_Http.Start(); }

std::string CWebSitesPeer::Host() const { return "127.0.0.1:" + std::to_string(m_Http.Port()); }

void CWebSitesPeer::WriteSettings(const std::string& serverIni, const std::string& menuIni) const {
    // These four entries take the bare host and port, without a scheme or path; the
    // customer-service entry below takes a full address.
    for (const char* site : {"PartnerNews", "Community", "CommunityEdu", "DataPlatform"})
        platform::ProfileWriteString(serverIni, "WEB SITES", site, Host());
    platform::ProfileWriteString(serverIni, "WEB SITES", "OnlineService", BaseUrl() + kOnlineServicePath);
    const std::vector<std::string>& names = PageListNames();
    // The list's last entry is the partner's rearranged news page.
    platform::ProfileWriteString(menuIni, "HTML LIST", "NUM", std::to_string(names.size() + 1));
    // Runs one step past the names on purpose: with six names, NUM is 7 and the keys are HTML00 to
    // HTML06. At i = 6 the conditional picks the news page and names[i] is not touched.
    for (size_t i = 0; i <= names.size(); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "HTML%02zu", i);
        platform::ProfileWriteString(menuIni, "HTML LIST", key,
                                     i < names.size() ? names[i] + "," + BaseUrl() + kPageListPath + std::to_string(i)
                                                      : std::string("火线速递,") + BaseUrl() + kBreakingNewsPath);
    }
}

HttpPeerResponse CWebSitesPeer::Answer(const HttpPeerRequest& request) const {
    if (request.path == kLoginStatusPath) {
        // The login is taken as it comes; the reply sends the browser on to
        // the return address, which is the rest of the query.
        const size_t at = request.query.find("returnUrl=");
        HttpPeerResponse response;
        // The return address is searched for in the raw query, while the user id is read from the
        // decoded fields. Lacking either one gives 400 instead of a redirect.
        if (at == std::string::npos || QueryValue(request.query, "UsercenterId").empty()) {
            response.status = 400;
            return response;
        }
        response.status = 302;
        // Skips the 10 characters of "returnUrl=" and takes everything after them undecoded, so
        // that parameter has to come last. From "UsercenterId=5&returnUrl=/quant?a=1&b=2" the
        // browser is sent to "/quant?a=1&b=2"; cutting at the next ampersand would lose "&b=2".
        response.headers.emplace_back("Location", request.query.substr(at + 10));
        return response;
    }
    if (const auto page = CommunityPages().find(request.path); page != CommunityPages().end())
        return Html(Page(page->second, CommunityBody(), 48));
    if (request.path == kCalendarPagePath)
        return Html(Page("财经日历", "<table border=\"1\"><tr><th>时间</th><th>事件</th></tr>"
                                     "<tr><td>20:30</td><td>美国 非农就业人数</td></tr>"
                                     "<tr><td>10:00</td><td>中国 消费者物价指数年率</td></tr></table>"));
    if (request.path == kBreakingNewsPath)
        return NewsPage("火线速递", {"10:02 欧元区制造业指数好于预期，欧元短线走高", "09:45 日本央行维持利率不变",
                                     "09:30 中国消费者物价指数年率1.4%", "09:15 澳洲联储会议纪要公布",
                                     "08:50 美元指数亚市窄幅震荡", "08:30 伦敦金开盘小幅走低",
                                     "08:10 原油库存数据前瞻：市场预期减少", "07:45 新西兰贸易帐逆差收窄",
                                     "07:30 隔夜美股三大股指收涨", "07:00 美国初请失业金人数低于预期"});
    if (request.path == kHeadlinesPath)
        return NewsPage("要闻", {"美联储官员：年内加息仍有可能", "国际油价连续第三日上涨",
                                 "黄金守住一千二百美元关口", "英国脱欧谈判进入第二阶段", "欧洲股市普遍收高",
                                 "亚洲货币兑美元涨跌互现", "铜价受需求前景支撑走强", "日元避险需求降温",
                                 "澳元随大宗商品价格回升", "欧洲央行会议纪要显示分歧", "加元在加拿大就业数据后走高",
                                 "瑞郎兑欧元维持区间震荡"});
    if (request.path == kOnlineServicePath)
        return Html(Page("在线客服", "<p>客服人员在线，工作日 9:00 至 17:00。</p>"));
    if (request.path.rfind(kPageListPath, 0) == 0) {
        const std::string index = request.path.substr(std::string(kPageListPath).size());
        const std::vector<std::string>& names = PageListNames();
        // An empty index becomes names.size(), one past the end, so "/html/" fails the range check
        // and falls through to the 404. A negative number turns into a huge size_t and ends the
        // same way.
        const size_t i = index.empty() ? names.size() : static_cast<size_t>(std::atoi(index.c_str()));
        if (i < names.size()) return Html(Page(names[i], "<p>网页列表第 " + index + " 页。</p>"));
    }
    // A query without the parameter still gets a well-formed reply: no events here, an empty
    // column code from the history, and the non-gold prices from the levels.
    if (request.path == kCalendarListPath) return Json(CalendarReply(QueryValue(request.query, "country")));
    if (request.path == kHistoryPath) return Json(HistoryReply(QueryValue(request.query, "columnCode")));
    if (request.path == kLevelsPath) return Json(LevelsReply(QueryValue(request.query, "bCode")));
    HttpPeerResponse missing;
    missing.status = 404;
    missing.headers.emplace_back("Content-Type", "text/html; charset=gbk");
    missing.body = Page("404", "<p>没有这个网页。</p>");
    return missing;
}
