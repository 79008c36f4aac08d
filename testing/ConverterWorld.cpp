/*
 * Builds a small market on disc and in memory: it writes the exchange and instrument files, then
 * initialises the store, marks the codes active, resets the decoders and starts the converter.
 */
#include "testing/ConverterWorld.h"

#include <cstdio>

#include "feed/FeedPacketDecoder.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"

CConverterWorld::CConverterWorld(const std::vector<std::string>& codes) {
    platform::CreateFolders("CODE");
    char exchange[32];
    std::snprintf(exchange, sizeof exchange, "%-4.4s %-8.8s %03d\r\n", "SHFE", "上期所", 1);
    platform::WriteWholeFile("CODE\\CODEBOOK.DAT", exchange);
    std::string instruments;
    for (const std::string& code : codes)
        instruments += "SHFE,SHFE," + code + ",商品,商品,2,,9:00-11:30|13:30-15:00,,,1,,,,,,\r\n";
    platform::WriteWholeFile("CODE\\SHFE.DAT", instruments);
    SetAllowedMarketsSource([] { return std::string("1;"); });
    m_store.InitNewTik();
    for (const std::string& code : codes) m_store.SetCodeActive(code, 1);
    FeedDecoderInit(0);
    FeedRecordDecoderInit(0);
    m_converter.Start();
    m_converter.MarkInitialised();
}

// The source is set through a free function, not held by this object, so it is taken back here and
// does not outlast this world.
CConverterWorld::~CConverterWorld() { SetAllowedMarketsSource(nullptr); }
