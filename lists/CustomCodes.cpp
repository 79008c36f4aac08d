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

// NOTE: read as into the 1,024-byte buffer of its first form.
std::string ReadSelfSelectValue() {
    std::string value = platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", "");
    if (value.size() > 1023) value.resize(1023);
    return value;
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
    const std::string value = AddToSelfSelect(ReadSelfSelectValue(), item);
    platform::ProfileWriteString("setup.ini", "CUSTOM_CODES", "Codes", value);
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", value);
}

std::vector<std::string> CustomCodesOf(std::string_view value) {
    std::vector<std::string> codes;
    size_t start = 0;
    for (size_t comma = value.find(','); comma != std::string_view::npos; comma = value.find(',', start)) {
        codes.emplace_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return codes;
}

// NOTE: a value of one code is taken too ("02800," is what the self-select
// page writes for one code); only its first form's length test dropped it.
int LoadCustomCodes(std::vector<std::string>& codes) {
    const std::string value = ReadSelfSelectValue();
    codes = CustomCodesOf(value);
    platform::ProfileWriteString("setup.ini", "CUSTOM_CODES", "Codes", "");
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", value);
    return static_cast<int>(codes.size());
}
