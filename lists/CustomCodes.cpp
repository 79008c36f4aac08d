#include "lists/CustomCodes.h"

#include <algorithm>

#include "common/TextTrim.h"
#include "platform/IniFile.h"

namespace {

constexpr size_t kSelfSelectCodes = 6;

// Whether the item starts the value or follows one of its commas.
bool HoldsWhole(std::string_view value, std::string_view item) {
    for (size_t at = value.find(item); at != std::string_view::npos; at = value.find(item, at + 1))
        if (at == 0 || value[at - 1] == ',') return true;
    return false;
}

}  // namespace

std::string SelfSelectValue(const std::vector<std::string>& codes) {
    std::string value;
    for (size_t i = 0; i < codes.size() && i < kSelfSelectCodes; ++i) value += std::string(TrimRight(codes[i])) + ",";
    return value;
}

std::string AddToSelfSelect(std::string value, std::string_view item) {
    if (value.empty()) return std::string(item);
    if (HoldsWhole(value, item)) return value;
    // Inside a longer code it is not held yet.
    if (value.find(item) != std::string::npos) return value + std::string(item);
    const auto commas = static_cast<size_t>(std::count(value.begin(), value.end(), ','));
    if (commas < kSelfSelectCodes) return value + std::string(item);
    while (!value.empty() && value.back() == ',') value.pop_back();
    const size_t last = value.rfind(',');
    value.resize(last == std::string::npos ? 0 : last + 1);
    return std::string(item) + value;
}

void AddToSelfSelectList(std::string_view item) {
    // NOTE: read as into the 1,024-byte buffer of its first form.
    std::string value = platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", "");
    if (value.size() > 1023) value.resize(1023);
    value = AddToSelfSelect(std::move(value), item);
    platform::ProfileWriteString("setup.ini", "CUSTOM_CODES", "Codes", value);
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", value);
}
