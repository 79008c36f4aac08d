#pragma once
// The trading sessions of each market, from the "SET TIME:" lines of
// setup.ini: read once by the converter's start-up, read by the intraday
// view on the user-interface thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#pragma pack(push, 1)
struct TRADING_SESSION_ENTRY {
    char market[5];  // blank-padded to 4 characters, NUL
    uint8_t openHour[4];
    uint8_t openMinute[4];
    uint8_t closeHour[4];
    uint8_t closeMinute[4];
    uint8_t sessionCount;
};
#pragma pack(pop)
static_assert(sizeof(TRADING_SESSION_ENTRY) == 22);
static_assert(offsetof(TRADING_SESSION_ENTRY, openHour) == 5 && offsetof(TRADING_SESSION_ENTRY, closeMinute) == 17);
static_assert(offsetof(TRADING_SESSION_ENTRY, sessionCount) == 21);

class CTradingSessionTable {
public:
    static constexpr int kMaxEntries = 50;
    // setup.ini is read into the converter's work buffer: what lies beyond is not read.
    static constexpr size_t kMaxSetupBytes = 720000;

    // Reads the table from <install>setup.INI; a missing file leaves it empty.
    void Load();
    // The table from the text of setup.ini.
    void LoadFromText(std::string_view setupText);

    std::vector<TRADING_SESSION_ENTRY> Entries() const;
    // The entry of a market code (compared blank-padded to 4 characters).
    std::optional<TRADING_SESSION_ENTRY> Find(std::string_view market) const;

private:
    mutable std::mutex m_lock;
    std::vector<TRADING_SESSION_ENTRY> m_entries;
};

CTradingSessionTable& ConverterSessionTable();
