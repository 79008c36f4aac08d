/*
 * Accepts a guest login without asking: it raises the guest flag and gives the store its allowed
 * markets, from the stored list or, when that is empty, from the code book.
 */
#include "app/GuestLoginStandIn.h"

#include <cstdlib>
#include <sstream>

#include "market/StoreLinks.h"
#include "platform/Files.h"

namespace {
constexpr size_t kExchangeIdColumn = 14;
}

std::string EveryCodeBookMarket() {
    const std::optional<std::string> book = platform::ReadWholeFile("CODE\\CODEBOOK.DAT");
    if (!book) return {};
    std::istringstream lines(*book);
    std::string list;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';' || line.size() <= kExchangeIdColumn) continue;
        const long id = std::strtol(line.c_str() + kExchangeIdColumn, nullptr, 10);
        // Text that is not a number parses as 0 and is dropped; ids 1 and 5 give "1;5;".
        if (id > 0) list += std::to_string(id) + ";";
    }
    return list;
}

LoginOutcome RunGuestLoginStandIn(const std::string& storedAllowedMarkets) {
    GuestLoginFlag = true;
    const std::string allowed = storedAllowedMarkets.empty() ? EveryCodeBookMarket() : storedAllowedMarkets;
    // Captured by value, so the list outlives this call.
    SetAllowedMarketsSource([allowed] { return allowed; });
    LoginOutcome outcome;
    outcome.accepted = true;
    return outcome;
}
