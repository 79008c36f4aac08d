/*
 * Splits and joins comma-terminated text: joining "a" and "b" gives "a,b,", while splitting "a,,b"
 * gives "a" and an empty item and drops "b".
 */
#include "common/CommaList.h"

std::vector<std::string> SplitCommaTerminated(std::string_view list) {
    std::vector<std::string> items;
    for (size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',')) {
        items.emplace_back(list.substr(0, comma));
        list.remove_prefix(comma + 1);
    }
    return items;
}

std::string JoinCommaTerminated(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) joined += item + ",";
    return joined;
}
