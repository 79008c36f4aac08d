// libFuzzer target over the economic calendar's day files: the bytes of a
// file, read back into its text and then into the rows of every section as
// the calendar paints them. The text holds no zero byte and fits the area
// it is read into; every row read moves forward through it or ends it, and
// no field is longer than a field may be.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "webpanels/EconomyDayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = DayTextOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.size() > 10000 || text.find('\0') != std::string::npos) std::abort();
    for (int section = 1; section <= kEconomySections; ++section) {
        EconomyFieldReader reader(text);
        for (size_t rows = 0; rows <= text.size(); ++rows) {
            const size_t before = reader.Position();
            const EconomyRow row = ReadEconomyRow(reader, section);
            if (reader.Position() < before || reader.Position() > text.size()) std::abort();
            if (row.previous.size() > 80 || row.forecast.size() > 80 || row.text.size() > 80) std::abort();
            if (reader.Position() == before) break;
        }
    }
    return 0;
}
