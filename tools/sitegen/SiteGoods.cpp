#include "tools/sitegen/SiteGoods.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr size_t kReportColumns = 35;

// A report line: the given columns, the others empty, joined by tabs.
std::string ReportLine(std::initializer_list<std::pair<size_t, const char*>> columns) {
    std::vector<std::string> fields(kReportColumns);
    for (const auto& [column, text] : columns) fields[column] = text;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line + kLineEnd;
}

}  // namespace

std::vector<SiteFile> HongKongGoodsFiles() {
    // Code, second code, a column not kept, share values 9 (P/E), 8 and 7, warrant value 7.
    // NOTE: the fund's P/E, earnings and dividend per share agree with its
    // price near 25: P/E 16.87 of earnings 1.50, a yield of 3 % of 0.75.
    const std::string basic = std::string("02800,2800A,,16.87,500,25.10,") + kLineEnd + "27001,,,,,,0.25" + kLineEnd;
    // The fund (class "E", a share) lists its call warrant (class "W", column 21 "C");
    // columns 7 and 8 are the earnings and dividend per share, column 26 the trading unit.
    const std::string report =
        ReportLine({{0, "02800"}, {1, "TRACKER FUND"}, {2, "盈富基金"}, {3, "E"}, {4, "HKD"}, {5, "25.30"},
                    {7, "1.50"}, {8, "0.75"}, {10, "0.85"}, {14, "26.40"}, {15, "21.10"}, {26, "500"},
                    {34, "27001"}}) +
        ReportLine({{0, "27001"}, {1, "TRACKER CALL"}, {2, "盈富认购"}, {3, "W"}, {4, "HKD"}, {14, "28.00"},
                    {15, "10.0"}, {21, "C"}, {23, "0.25"}, {24, "35.5"}, {25, "20271230"}, {26, "10000"},
                    {27, "10000"}, {28, "02800"}, {31, "1.20"}, {32, "0.60"}});
    // Broker codes and names; "6001/5" stands for 6001 to 6005.
    const std::string brokers = std::string("1234,演示证券") + kLineEnd + "4321,港岛经纪" + kLineEnd +
                                "6001/5,九龙证券" + kLineEnd;
    return {{"CODE/BasicContent.dat", basic}, {"CODE/rtrpt032.dat", report}, {"CODE/EconomyName.dat", brokers}};
}
