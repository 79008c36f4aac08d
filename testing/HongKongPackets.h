#pragma once
// The agent server's Hong Kong records ('T'), for tests and the demo
// provider: each builds the unstuffed packet of one record from what it
// carries. Input the packed digits cannot carry raises std::invalid_argument.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Share value 11 of a share's goods record.
std::string ShareValuePacket(std::string_view code, int64_t value, uint8_t control);
// A broker queue of side 'B' (bid) or 'A' (ask): entries of at most four
// characters, each blank-padded to four (" 3" is an ask spread mark).
std::string BrokerQueuePacket(std::string_view code, char side, const std::vector<std::string>& entries,
                              uint8_t control);
// Five levels of side 'B' or 'A': per level the queued quantity's text of
// six characters ("12K" allowed) and the order count's of four (cut or
// blank-padded); up to five levels.
struct HongKongLevel {
    std::string quantity;
    std::string count;
};
std::string FiveLevelsPacket(std::string_view code, char side, const std::vector<HongKongLevel>& levels,
                             uint8_t control);

// A trade: its time "HH:MM", a flag letter of "PYDXUM", its volume and its
// price text.
std::string TickPacket(std::string_view code, std::string_view time, char flag, int64_t volume,
                       std::string_view price, uint8_t control);
// The 36-byte free text of a goods record (GBK, cut or NUL-padded) and its flag byte.
std::string LongTextPacket(std::string_view code, std::string_view text, uint8_t flag, uint8_t control);

// A line of the goods file CODE\rtrpt032.dat: the given columns of its 35,
// the others empty, joined by tabs, with CR LF.
std::string GoodsReportLine(std::initializer_list<std::pair<int, std::string>> columns);
