#pragma once
// What a page pane shows: the id of the view class its node names. The node
// keeps it as the 32-bit number of the page files; the enumerators compare
// with and assign to that number as they stand.
#include <cstdint>

namespace page_view_type {
enum PageViewType : int32_t {
    Blank = 1,
    QuoteList = 2,
    News = 3,
    Chart = 4,
    RealTime = 5,
    HistoryChart = 6,  // a chart that downloads its history
    QuoteBoard = 7,
    Intraday = 8,
    TeletextForm = 9,
    FullPageNews = 10,
    HistoryList = 11,
    WebPage = 12,
    SupportResistance = 15,
    EconomicCalendar = 16,
    HongKongScreen = 17,
    Tick = 18,
    TimeSharing = 19,
    Information = 20,
    MetalList = 21,
    OilList = 22,
    CompactNews = 23,
    TQRoot = 24,
    TQTimeSharingChart = 25,
    TQDayChart = 26,
    TQCodeList = 27,
    TQWeb = 28,
    // The lists' and real-time containers' own variants: no pane is made
    // for them, the views that set them treat them as their plain kin.
    QuoteListVariant = 30,
    TimeSharingVariant = 31,
    RealTimeVariant = 32,
};
}  // namespace page_view_type
using page_view_type::PageViewType;
