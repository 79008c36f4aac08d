#pragma once
// A store loaded from small code books written into a fresh install folder,
// with the global look-ups pointed at it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

// One code-book line: code in columns 0-3, name in 5-12, id in 14-16.
inline std::string CodeBookLine(const std::string& code, const std::string& name, int id) {
    char line[64];
    std::snprintf(line, sizeof line, "%-4.4s %-8.8s %03d", code.c_str(), name.c_str(), id);
    return line;
}

// An instrument line: every field followed by a comma.
inline std::string InstrumentLine(std::initializer_list<std::string> fields) {
    std::string line;
    for (const auto& field : fields) line += field + ",";
    return line;
}

// A usual instrument: market text, code, name, decimals, sessions, commodity type.
inline std::string Instrument(const std::string& market, const std::string& code, const std::string& name,
                              const std::string& sessions = "9:00-11:30|13:30-15:00", int commodityType = 1,
                              const std::string& zone = "") {
    return InstrumentLine({market, market, code, name, name, "2", "", sessions, "", "", std::to_string(commodityType),
                           "", "", zone, "", ""});
}

class StoreFixture : public ::testing::Test {
protected:
    ~StoreFixture() override { SetAllowedMarketsSource(nullptr); }

    // Lines joined with CR LF, each one terminated.
    static void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\r\n";
        platform::CreateFolders("CODE");
        ASSERT_TRUE(platform::WriteWholeFile(path, text));
    }
    void AllowMarkets(const std::string& list) {
        SetAllowedMarketsSource([list] { return list; });
    }
    // One exchange "SHFE" (id 1) with the given instruments, loaded.
    int LoadOneExchange(const std::vector<std::string>& instruments) {
        WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1)});
        WriteLines("CODE\\SHFE.DAT", instruments);
        AllowMarkets("1;");
        return store.InitNewTik();
    }
    tagQUOTE_SNAPSHOT SnapshotOf(const char* code) {
        tagQUOTE_SNAPSHOT snapshot{};
        store.CopySnapshot(store.FindCodeInfo(code), &snapshot);
        return snapshot;
    }

    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    ScopedStoreForTests useStore{store};
};
