#include "testing/demo/DemoNews.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "feed/FeedDateTime.h"
#include "testing/NewsFeedPackets.h"
#include "testing/NewsFilePeer.h"

namespace {

struct Story {
    char category;
    const char* title;
    const char* lead;
};
// The categories of the shipped newsType.dat, each with its sub-category 'A'.
constexpr Story kStories[] = {
    {'A', "演示新闻：全球市场早盘综述", "亚洲主要股指早盘涨跌互现，投资者关注今晚公布的经济数据。"},
    {'B', "演示新闻：期货主力合约小幅走高", "主力合约早盘温和上行，成交量较前一交易日略有放大。"},
    {'C', "演示新闻：美元指数窄幅震荡", "美元指数在关键整数关口附近徘徊，非美货币表现分化。"},
    {'D', "演示新闻：黄金价格企稳回升", "现货黄金在前期低点附近获得支撑，避险需求有所升温。"},
    {'E', "演示新闻：港股恒指午后翻红", "恒生指数午后收复早盘失地，科技板块领涨大市。"},
    {'F', "演示新闻：原油库存意外下降", "最新数据显示原油库存下降，油价在亚市盘中获得提振。"},
    {'G', "演示新闻：制造业景气指数回升", "本月制造业景气指数回升至扩张区间，新订单分项表现亮眼。"},
    {'H', "演示新闻：交易所调整部分合约保证金", "交易所发布通知，自下一交易日起调整部分合约的保证金比例。"},
};
constexpr int kHistoryDays = 5;
constexpr int kTitlesPerDay = 4;

std::vector<std::string> Paragraphs(const Story& story) {
    return {story.lead, "分析人士指出，短期内市场仍将以区间震荡为主，建议投资者控制仓位，关注风险。",
            "以上内容由演示行情服务生成，仅用于功能展示，不构成任何投资建议。"};
}

DemoNewsItem ItemOf(int n, const std::string& date, int hour, int minute, int second, int millisecond) {
    const Story& story = kStories[static_cast<size_t>(n) % std::size(kStories)];
    char id[32];
    std::snprintf(id, sizeof id, "%s%02d%02d%02d%03d", date.c_str(), hour % 100, minute % 100, second % 100,
                  millisecond % 1000);
    return {id, story.category, 'A', story.title, Paragraphs(story)};
}

std::string DateOf(const WallFields& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

}  // namespace

std::vector<DemoNewsItem> DemoHistoryNews(const DemoClock& opening) {
    WallFields today{};
    today.year = std::atoi(opening.date.substr(0, 4).c_str());
    today.month = std::atoi(opening.date.substr(4, 2).c_str());
    today.day = std::atoi(opening.date.substr(6, 2).c_str());
    std::vector<DemoNewsItem> items;
    int n = 0;
    for (int back = kHistoryDays - 1; back >= 0; --back) {
        const std::string date = DateOf(AddDays(today, -back));
        for (int k = 0; k < kTitlesPerDay; ++k, ++n) {
            // Today's titles stand in the hours before the opening's time.
            const int minute = back == 0 ? opening.minuteOfDay * (k + 1) / (kTitlesPerDay + 1) : 8 * 60 + 150 * k;
            items.push_back(ItemOf(n, date, minute / 60, minute % 60, 0, n));
        }
    }
    return items;
}

DemoNewsItem DemoLiveNews(int n, const DemoClock& clock) {
    return ItemOf(n + 3, clock.date, clock.minuteOfDay / 60, clock.minuteOfDay % 60, clock.second, n);
}

NEWS_TITLE DemoNewsRecord(const DemoNewsItem& item) {
    NEWS_TITLE record{};
    record.category = item.category;
    record.classKey = item.classKey;
    std::memcpy(record.id, item.id.data(), std::min(item.id.size(), sizeof record.id));
    std::memcpy(record.time, item.id.data(), std::min(item.id.size(), sizeof record.time));
    std::string title = item.title;
    title.resize(sizeof record.title, '\0');
    const std::string stored = StoredTitleForm(title);
    std::memcpy(record.title, stored.data(), sizeof record.title);
    return record;
}

// NOTE: the title and each paragraph end with the text's own line end, as an
// article written on the news desk's side does: the article window takes its
// title and paragraphs up to a control character, so without them the title
// would run into the body. The stored lines themselves carry no separator.
std::string DemoArticleFile(const DemoNewsItem& item) {
    std::vector<std::string> paragraphs;
    for (const std::string& paragraph : item.paragraphs) paragraphs.push_back(paragraph + "\r\n");
    return StoredArticleFile(item.title + "\r\n", paragraphs);
}

void ServeDemoArticle(CNewsFilePeer& server, const DemoNewsItem& item) {
    server.Serve("NEWS/" + item.id + ".N", DemoArticleFile(item));
}
