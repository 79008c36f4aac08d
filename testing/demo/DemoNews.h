#pragma once
// The demo provider's news: titles of the last days for the history server,
// a live title now and then through the feed, in several categories, and
// an article of a few paragraphs for each on the news server.
#include <string>
#include <vector>

#include "market/NewsTitle.h"
#include "testing/demo/DemoMarket.h"

class CNewsFilePeer;

struct DemoNewsItem {
    std::string id;  // 17 digits: the title's time
    char category = 'A';
    char classKey = 'A';
    std::string title;
    std::vector<std::string> paragraphs;
};

// Four titles a day for the five days up to the opening's day, the last
// ones before its time, oldest first.
std::vector<DemoNewsItem> DemoHistoryNews(const DemoClock& opening);
// The n-th live title, stamped with the clock.
DemoNewsItem DemoLiveNews(int n, const DemoClock& clock);
// The history server's record of a title.
NEWS_TITLE DemoNewsRecord(const DemoNewsItem& item);
// The article file at NEWS/<id>.N.
// The item's article file, as the news server serves it.
std::string DemoArticleFile(const DemoNewsItem& item);
void ServeDemoArticle(CNewsFilePeer& server, const DemoNewsItem& item);
