// The demo's file records on the feed: goods texts, economy lines and
// support/resistance lines.
#include <cstdio>

#include "common/TextTrim.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/demo/DemoEconomy.h"
#include "testing/demo/DemoFrames.h"
#include "testing/demo/DemoLevels.h"
#include "testing/demo/DemoMarket.h"

namespace {

// The feed's three letters of a goods text, one instrument each.
constexpr char kGoodsTextLetters[] = {'G', 'f', '~'};
// NOTE: a level is one line of the feed's table holding the levels table's
// three CR-ended lines (the price, its remark and one it does not show), so
// each starts where that table's reader looks for it.
constexpr uint8_t kLevelColumns = 1;

}  // namespace

std::string CDemoMarket::RecordFrames(const DemoClock& clock) {
    std::string frames;
    for (size_t i = 0; i < m_Instruments.size() && i < std::size(kGoodsTextLetters); ++i) {
        const std::string code(TrimRight(m_Instruments[i].code));
        const std::string lines[] = {"演示行情 " + code + " 资料", "主营: 演示交易品种",
                                     "说明: 本资料由演示行情每半分钟发送"};
        for (size_t line = 0; line < std::size(lines); ++line)
            AddFrame(frames, [&] {
                return GoodsTextPacket(m_Instruments[i].code, 1, static_cast<int>(line), lines[line], NextControl(),
                                       kGoodsTextLetters[i]);
            });
    }
    for (const DemoEconomySection& section : DemoEconomySections(clock.date)) {
        const auto count = static_cast<uint8_t>(section.lines.size());
        for (uint8_t line = 0; line < count; ++line)
            AddFrame(frames, [&] {
                return BulletinPacket(section.subKind, EconomyPlace(section.fileKind, line + 1, count, clock.date),
                                      section.lines[line], NextControl());
            });
    }
    for (const DemoLevels& table : DemoLevelTables()) {
        const auto rows = static_cast<uint8_t>(table.levels.size());
        for (uint8_t row = 0; row < rows; ++row) {
            const std::string cells[] = {table.levels[row].first + "\r" + table.levels[row].second + "\r"};
            for (uint8_t column = 0; column < kLevelColumns; ++column)
                AddFrame(frames, [&] {
                    return BulletinPacket(4,
                                          SupportResistancePlace(table.code, column + 1, kLevelColumns, row + 1, rows,
                                                                 clock.date),
                                          cells[column], NextControl());
                });
        }
    }
    return frames;
}

const std::vector<std::string>& CDemoMarket::LoginNoticeLines() {
    static const std::vector<std::string> lines = {"欢迎使用演示行情", "演示行情的价格与成交均为模拟, 不构成交易建议",
                                                   "演示账户 demo 可使用模拟交易"};
    return lines;
}
