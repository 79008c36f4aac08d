#pragma once
// The trading community's records as its service sends them. Every field is
// a text cut from the reply as sent; nothing is converted to a number.
#include <string>
#include <vector>

// One price level of the live report; sorted by the price text.
struct tagLiveReportData {
    std::string strPrice;
    std::string strCode;
    std::string strSellLots;
    std::string strBuyLots;
};

// One trade of the community; sorted by the time text.
struct tagTradeTrendData {
    std::string strDearName;
    std::string strLots;
    std::string strType;  // "1" buy, "0" sell
    std::string strLimitPrice;
    std::string strCName;
    std::string strTradeType;  // "1" open, "2" pending, "3" close, "4" cancel
    std::string strInputTime;
    std::string strPrice;
    std::string strStopPrice;
    std::string strLoginCode;
};

// One trade of one trader; sorted by the time text.
struct tagNewTradeInfo {
    std::string strRefTicket;
    std::string strTicket;
    std::string strInputTime;
    std::string strTradePrice;
    std::string strType;       // "1" buy, "0" sell
    std::string strTradeKind;  // "1" open, "2" close
    int nSeq = 0;
};

using LiveReports = std::vector<tagLiveReportData>;
using TradeTrends = std::vector<tagTradeTrendData>;
using NewTradeInfos = std::vector<tagNewTradeInfo>;
