#pragma once
// The trading data model's records: the request types of the trading API,
// the parameters of one request, the typed records built from the replies
// and the configuration read from PluginBusiness.xml. Text fields are
// NUL-terminated byte arrays of the width given; they hold local-code-page
// text.
#include <cstdint>
#include <string>

#include "plugin/vq/Container.h"

namespace plugin {

enum EnHttpInterFaceRequestType : int32_t {
    RequestAccountInfo = 0x1010,
    RequestRaceAccounts = 0x1020,
    RequestRaceList = 0x1030,
    RequestQuotes = 0x1040,
    RequestClosedTrades = 0x1060,
    RequestPendingOrders = 0x1070,
    RequestPositions = 0x1080,
    RequestModifyOrder = 0x1090,
    RequestModifyPosition = 0x1100,
    RequestClosePosition = 0x1110,
    RequestCancelOrder = 0x1120,
    RequestPlacePendingOrder = 0x1130,
    RequestPlaceMarketOrder = 0x1140,
    RequestSymbols = 0x1150,
};

// The order actions, whose error texts and success texts reach the user.
inline bool IsOrderAction(int64_t type) { return type >= RequestModifyOrder && type <= RequestPlaceMarketOrder; }

// The parameters of one request; the identity fields are overwritten from
// the business state just before the URLs are built.
struct tagRequestParam {
    int64_t type = 0;
    int64_t account = 0;
    int64_t raceNo = 0;
    int64_t loginCode = 0;
    double lots = 0;
    int64_t code = 0;
    double stopLoss = 0;
    double takeProfit = 0;
    double limitPrice = 0;
    char disabledDate[64] = {};
    int32_t orderType = 0;
    int32_t itemflag = 0;
    uint64_t positionTicket = 0;
    uint64_t orderTicket = 0;
    char symbol[128] = {};
    int32_t index = 1;
};

// A request batch: at most one request per type, run in ascending type order.
using RequestBatch = vq::container::map<EnHttpInterFaceRequestType, tagRequestParam>;

struct tagBusinessInterFaceQuote {
    char symbol[20] = {};
    int32_t code = 0;
    double inPrice = 0;   // bid
    double outPrice = 0;  // ask
    double tradePrice = 0;
    char time[64] = {};
};

struct tagStockInfo {
    char mtName[20] = {};  // the host's instrument code
    char currencyName[20] = {};
    int32_t currencyCode = 0;
    char showcode[20] = {};  // the symbol as the API names it
    char tradeorg[20] = {};
    int32_t itemflag = 0;
    int32_t ShowNum = 0;
    double points = 0;
    int32_t Exchangetype = 0;
    int32_t HYDX = 0;
};

struct tagOrderField {
    char expiration[64] = {};
    char open_time[64] = {};
    double open_price = 0;
    double current_price = 0;
    double profit = 0;
    double sl = 0;
    double tp = 0;
    char symbol[20] = {};
    int64_t ticket = 0;
    double volume = 0;
    int32_t type = 0;
    char mtName[20] = {};
};

struct tagPositionField {
    char open_time[64] = {};
    double open_price = 0;
    double current_price = 0;
    double profit = 0;
    double sl = 0;
    double tp = 0;
    char symbol[20] = {};
    int64_t ticket = 0;
    double volume = 0;
    int32_t type = 0;
    char mtName[20] = {};
};

struct tagTradeField {
    char close_time[64] = {};
    char open_time[64] = {};
    double open_price = 0;
    double close_price = 0;
    double point = 0;
    double profit = 0;
    double sl = 0;
    double tp = 0;
    int32_t type = 0;
    double volume = 0;
    char symbol[20] = {};
    int64_t ticket = 0;
    char mtName[24] = {};
};

struct tagSetupBusiness {
    struct node_request_type {
        int64_t key = 0;
        std::string value;  // the request's path
    };
    struct node_response_type {
        int64_t key = 0;
        std::string value;  // the message text of the status
    };
    std::string url;
    // NOTE: the word that signs every request is deployment data, read with
    // the address (attribute "sign" of interface_http), never built in.
    std::string signWord;
    vq::container::map<int64_t, node_request_type> requestTypes;
    vq::container::map<int64_t, node_response_type> responseTypes;
};

// One object of a reply: member name to value text.
using ReplyRow = vq::container::map<std::string, std::string>;
// Group key to (row key to row).
using ReplyGroup = vq::container::map<int64_t, ReplyRow>;
using ReplyTable = vq::container::map<int64_t, ReplyGroup>;

using OrderTable = vq::container::map<uint64_t, tagOrderField>;
using PositionTable = vq::container::map<uint64_t, tagPositionField>;
// Closed trades by close-time text; equal times are all kept.
using TradeTable = vq::container::map<std::string, tagTradeField, true>;

}  // namespace plugin
