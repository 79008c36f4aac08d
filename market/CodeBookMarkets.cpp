/*
 * Collects the positive exchange ids of the installed code book into one text, which stays empty
 * when the file cannot be read.
 */
#include "market/CodeBookMarkets.h"

#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace {
constexpr size_t kExchangeIdColumn = 14;
}

std::string EveryCodeBookMarket() {
    const std::optional<std::string> book =
        platform::ReadWholeFile(platform::InstallPath("CODE\\CODEBOOK.DAT").string());
    if (!book) return {};
    std::istringstream lines(*book);
    std::string list;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';' || line.size() <= kExchangeIdColumn) continue;
        // strtol stops at the first non-digit, so "001" adds "1;", while a column without a number
        // gives 0 and is dropped.
        const long id = std::strtol(line.c_str() + kExchangeIdColumn, nullptr, 10);
        if (id > 0) list += std::to_string(id) + ";";
    }
    return list;
}
