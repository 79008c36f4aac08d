/*
 * Builds the demo day's economic calendar from one fixed table. DemoEconomySections puts the date
 * in front of each section's rows, and DemoEconomyFiles stores those same sections as file
 * contents keyed by remote path, so the line form and the file form cannot differ in content.
 */
#include "testing/demo/DemoEconomy.h"

#include <initializer_list>

#include "feed/EconomyFiles.h"

namespace {

struct SectionRows {
    const char* extension;
    uint8_t subKind, fileKind;
    std::initializer_list<const char*> lines;
};

// Section 1 rows are "previous|forecast|indicator"; the others one line each.
const SectionRows kSections[] = {
    {"DEX", 5, 0, {"0.2%|0.3%|08:30 美国 10月零售销售月率", "3.7%|3.8%|09:30 英国 失业率", "50.1|49.8|10:00 欧元区 制造业PMI"}},
    {"DYN", 6, 1, {"09:00 中国人民银行公开市场操作", "14:00 欧洲央行公布利率决议"}},
    {"EVE", 6, 2, {"全天 石油输出国组织月度报告"}},
    {"FRS", 6, 4, {"21:00 美联储主席发表讲话"}},
    {"ELE", 6, 3, {"全天 地方议会选举计票"}},
};

}  // namespace

std::vector<DemoEconomySection> DemoEconomySections(const std::string& date) {
    std::vector<DemoEconomySection> sections;
    for (const SectionRows& rows : kSections) {
        // NOTE: the first block carries the file's version stamp, the date.
        DemoEconomySection section{rows.extension, rows.subKind, rows.fileKind, {date}};
        // Table order is line order, after the date: DEX ends up with four lines, the stamp and
        // its three rows.
        for (const char* line : rows.lines) section.lines.emplace_back(line);
        sections.push_back(std::move(section));
    }
    return sections;
}

std::map<std::string, std::string> DemoEconomyFiles(const std::string& date) {
    std::map<std::string, std::string> files;
    for (const DemoEconomySection& section : DemoEconomySections(date)) {
        std::string bytes;
        // Lines are joined with nothing between them, so whatever separates them has to come from
        // StoredEconomyLine.
        for (const std::string& line : section.lines) bytes += StoredEconomyLine(line);
        // For "20150601" the DEX section is filed under "ECONOMY/2015/20150601.DEX".
        files["ECONOMY/" + date.substr(0, 4) + "/" + date + "." + section.extension] = bytes;
    }
    return files;
}
