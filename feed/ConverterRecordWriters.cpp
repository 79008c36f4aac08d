/*
 * Builds the set of handlers that pass goods-text, bulletin and Hong Kong records on to the code
 * that deals with them. The start-up gives the set to the converter.
 */
#include "feed/ConverterRecordWriters.h"

#include "feed/EconomyFiles.h"
#include "feed/GoodsTextWriter.h"
#include "feed/HongKongDetails.h"
#include "feed/HongKongGoods.h"

ConverterRecordHandlers StandardRecordHandlers() {
    ConverterRecordHandlers handlers;
    // The lambdas capture nothing and ask for the object at each call, so the handlers hold no
    // reference to it.
    handlers.goodsText = [](const FEED_RECORD& record) { return ConverterGoodsTexts().OnGoodsText(record); };
    handlers.bulletin = OnBulletin;
    handlers.hongKongDepth = [](const FEED_RECORD& record, tagALL_CODE_INFO& instrument) {
        return TheHongKongDetails().OnDepthRecord(record, instrument);
    };
    handlers.hongKongPacket = [](const FEED_RECORD& record, tagALL_CODE_INFO& instrument) {
        return TheHongKongGoods().DecodeHKPacket(record, instrument);
    };
    handlers.hongKongNewDay = [](tagALL_CODE_INFO& instrument) { TheHongKongDetails().OnNewTradingDay(instrument); };
    return handlers;
}
