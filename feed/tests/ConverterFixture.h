#pragma once
// A store of three active instruments and a converter of its own that counts
// as initialised, with the clock at 2019-11-15 10:00: the world every
// converter test feeds packets into.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "feed/FeedConverter.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/PluginCodeList.h"
#include "feed/PluginQuoteLink.h"
#include "market/tests/StoreFixture.h"
#include "platform/Clock.h"

class ConverterFixture : public StoreFixture {
protected:
    // Silver (commodity type 1), a metal whose unset prices are marked (type 4)
    // and a Hong Kong share (type 7).
    static constexpr const char* kSilver = "AG";
    static constexpr const char* kMarkedMetal = "AGD";
    static constexpr const char* kHongKongShare = "00700";

    void SetUp() override {
        platform::SetClockForTests(platform::FromLocal({2019, 11, 15, 10, 0, 0}));
        ASSERT_TRUE(platform::WriteWholeFile("menu.ini", ""));
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", kSilver, "白银"), Instrument("SGE", kMarkedMetal, "白银延期", "", 4),
                                   Instrument("HKEX", kHongKongShare, "腾讯控股", "", 7)}),
                  1);
        for (const char* code : {kSilver, kMarkedMetal, kHongKongShare}) store.SetCodeActive(code, 1);
        FeedDecoderInit(0);
        FeedRecordDecoderInit(0);
        converter.Start();
        converter.MarkInitialised();
    }
    void TearDown() override {
        ThePluginQuoteLink().Close();
        PluginCodeList.Clear();
        platform::ResetClockForTests();
    }

    // The packet as the data thread hands it over: the frame and its zero.
    int16_t Feed(std::string packet) {
        packet.push_back('\0');
        std::memset(code, 0, sizeof code);
        return converter.Convert(reinterpret_cast<const uint8_t*>(packet.data()),
                                 static_cast<uint16_t>(packet.size()), &outValue, code);
    }
    // The trading date-time at a time of day of the fixture's date.
    void SetTradingTime(int hour, int minute) { converter.SetTradingDateTime({2019, 11, 15, hour, minute, 0}); }

    CFeedConverter converter;
    int32_t outValue = 0;
    char code[8] = {};
};
