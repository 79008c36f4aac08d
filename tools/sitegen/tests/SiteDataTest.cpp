/*
 * Checks the generated site files without loading them into a store. The universe goes through
 * SiteFiles, and the cases compare the resulting bytes with the committed install folder, cut the
 * code book, instrument lines and daylight table back into fields, and hold the instruments to the
 * widths and ranges the formats allow. Small helpers split the texts and turn session times into
 * minutes. A change to the universe therefore needs the install files written again before the
 * first case passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/Files.h"
#include "platform/Text.h"
#include "tools/sitegen/SiteFiles.h"

namespace {

std::string SourceFolder() {
    if (const char* folder = std::getenv("DEVA_SOURCE_DIR")) return folder;
    // Tests run in their own folder, tools/sitegen.
    return std::filesystem::absolute("../..").lexically_normal().string();
}

// Returns the lines without their CR LF, empty ones included. For "a\r\nb\r\n" start moves from 0
// to 3 to 6, the size of the text; any rest after that point is left out of the result and fails
// the check.
std::vector<std::string> SplitCrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF is never read";
    return lines;
}

// Keeps empty parts, so n separators give n + 1 parts and an empty text gives one empty part. The
// field counts below rely on this.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Takes exactly HH:MM and returns -1 for anything else. The digits are checked first, so stoi
// cannot throw. 09:15 gives 555, while 24:00 is refused.
int MinutesOfDay(const std::string& time) {
    if (time.size() != 5 || time[2] != ':' || !std::isdigit(time[0]) || !std::isdigit(time[1]) ||
        !std::isdigit(time[3]) || !std::isdigit(time[4]))
        return -1;
    const int hour = std::stoi(time.substr(0, 2));
    const int minute = std::stoi(time.substr(3, 2));
    return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// The minutes that the sessions span when each time follows the one before,
// crossing midnight where the clock goes back; -1 for a malformed text.
int SessionSpanMinutes(const std::string& sessions) {
    int span = 0;
    int previous = -1;
    for (const std::string& session : Split(sessions, '|')) {
        const std::vector<std::string> ends = Split(session, '-');
        if (ends.size() != 2) return -1;
        for (const std::string& time : ends) {
            const int minutes = MinutesOfDay(time);
            if (minutes < 0) return -1;
            // Breaks count as well as sessions. 21:00-01:00|09:00-10:15 adds 240, 480 and 75,
            // which makes 795. A session out of order has to go round the clock:
            // 09:00-10:15|08:00-11:00 adds 75, 1305 and 180, and 1560 is more than a day.
            if (previous >= 0) span += (minutes - previous + 24 * 60) % (24 * 60);
            previous = minutes;
        }
    }
    return span;
}

}  // namespace

// The universe and its files are built once; every case reads them.
class SiteDataTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so no case sees changes made by
    // another. The universe is declared first because files is initialised from it.
    std::vector<SiteExchange> universe = BuildSiteUniverse();
    std::vector<SiteFile> files = SiteFiles(universe, SiteDaylightZones());
};

TEST_F(SiteDataTest, CommittedInstallFilesAreWhatTheGeneratorWrites) {
    for (const SiteFile& file : files) {
        const auto committed = platform::ReadWholeFile(SourceFolder() + "/install/" + file.relativePath);
        ASSERT_TRUE(committed.has_value()) << file.relativePath << " is missing: run sitegen <repo>/install";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
        EXPECT_TRUE(*committed == file.bytes) << file.relativePath << " is out of date: run sitegen <repo>/install";
    }
}

TEST_F(SiteDataTest, UniverseHoldsEveryKindOfMarketWithAFewHundredInstruments) {
    size_t count = 0;
    std::set<int> commodityTypes;
    for (const SiteExchange& exchange : universe) {
        count += exchange.instruments.size();
        for (const SiteInstrument& instrument : exchange.instruments) commodityTypes.insert(instrument.commodityType);
    }
    EXPECT_GE(count, 300u);
    EXPECT_LT(count, 1000u);
    // The sets must be equal, so a new commodity type fails here just as a lost one does.
    EXPECT_EQ(commodityTypes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SiteDataTest, CodeBookLinesKeepTheFixedColumnsAndUniqueIds) {
    const auto& codeBook = files.front();
    ASSERT_EQ(codeBook.relativePath, "CODE/CODEBOOK.DAT");
    std::set<int> ids;
    size_t exchangeIndex = 0;
    for (const std::string& line : SplitCrLfLines(codeBook.bytes)) {
        EXPECT_LE(line.size(), 100u) << "a longer line ends the reading of the code book";
        if (line.empty() || line[0] == ';') continue;
        ASSERT_LT(exchangeIndex, universe.size());
        // Entries are matched to exchanges by position, so the book must keep the order of the
        // universe. Comments and empty lines do not advance the index.
        const SiteExchange& exchange = universe[exchangeIndex++];
        // The columns are 4 for the code, 8 for the name and 3 for the id, with one character
        // between them: 4 + 1 + 8 + 1 + 3 = 17.
        ASSERT_EQ(line.size(), 17u) << line;
        EXPECT_EQ(line.substr(0, 4), (exchange.code + "    ").substr(0, 4));
        EXPECT_EQ(line.substr(5, 8), (exchange.name + "        ").substr(0, 8));
        // The comparison above cuts both sides to 8 bytes and would let a longer name pass, so the
        // length is checked by itself.
        EXPECT_LE(exchange.name.size(), 8u);
        EXPECT_EQ(std::atoi(line.c_str() + 14), exchange.id);
        EXPECT_TRUE(exchange.id >= 1 && exchange.id <= 255) << exchange.id;
        EXPECT_TRUE(ids.insert(exchange.id).second) << "id " << exchange.id << " twice";
    }
    EXPECT_EQ(exchangeIndex, universe.size());
    EXPECT_LT(codeBook.bytes.size(), 79999u);
}

TEST_F(SiteDataTest, EveryInstrumentFitsTheFieldsOfItsCodeFile) {
    // Shared by all exchanges: cu2701 on one and CU2701 on another count as the same code.
    std::set<std::string> upperCaseCodes;
    for (const SiteExchange& exchange : universe) {
        for (const SiteInstrument& instrument : exchange.instruments) {
            const std::string& code = instrument.code;
            SCOPED_TRACE(code);
            EXPECT_TRUE(code.size() >= 1 && code.size() <= 6);
            EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); }));
            // The store keeps only the first of a code; the code entry box
            // matches codes in upper case.
            EXPECT_TRUE(upperCaseCodes.insert(platform::GbkToUpper(code)).second) << "code twice";
            EXPECT_LE(instrument.shortName.size(), 19u);
            EXPECT_LE(instrument.fullName.size(), 29u) << "a longer full name rejects the line";
            EXPECT_FALSE(instrument.initials.empty());
            EXPECT_LE(instrument.initials.size(), 63u);
            EXPECT_LE(instrument.sessions.size(), 63u);
            EXPECT_TRUE(instrument.decimals >= 0 && instrument.decimals <= 4);
            EXPECT_TRUE(instrument.zoneLetter == 'Z' || instrument.zoneLetter == 'A' || instrument.zoneLetter == 'B');
            // A comma inside a text would shift the fields after it, and a line break would cut
            // the line in two.
            for (const std::string* text : {&instrument.shortName, &instrument.fullName, &instrument.initials})
                EXPECT_EQ(text->find_first_of(",\r\n"), std::string::npos) << *text;
            // Names must survive the trip to the window layer as real characters.
            EXPECT_EQ(platform::GbkToUtf8(instrument.fullName).find('?'), std::string::npos) << instrument.fullName;
        }
    }
}

TEST_F(SiteDataTest, InstrumentLinesCarrySixteenCommaEndedFields) {
    for (const SiteExchange& exchange : universe) {
        for (const SiteInstrument& instrument : exchange.instruments) {
            const std::string line = InstrumentLine(exchange, instrument);
            ASSERT_GE(line.size(), 3u);
            EXPECT_EQ(line.substr(line.size() - 3), ",\r\n") << "the last field counts only with a comma after it";
            // The closing comma is cut off with the CR LF; left in, it would add an empty
            // seventeenth part.
            const std::vector<std::string> fields = Split(line.substr(0, line.size() - 3), ',');
            ASSERT_EQ(fields.size(), 16u) << line;
            EXPECT_EQ(fields[2], instrument.code);
            EXPECT_EQ(fields[7], instrument.sessions);
            EXPECT_EQ(fields[10], std::to_string(instrument.commodityType));
            EXPECT_EQ(fields[13], std::string(1, instrument.zoneLetter));
            EXPECT_LE(fields[0].size(), 4u);
            EXPECT_LE(fields[1].size(), 4u);
            EXPECT_LT(line.size(), 1023u);
        }
    }
}

TEST_F(SiteDataTest, SessionsAreTwoDigitTimesInTradingOrderWithinOneDay) {
    for (const SiteExchange& exchange : universe) {
        for (const SiteInstrument& instrument : exchange.instruments) {
            const int span = SessionSpanMinutes(instrument.sessions);
            // A malformed text gives -1 and fails here too. So does a single session that closes
            // at the minute it opens, because its span is 0.
            EXPECT_GT(span, 0) << instrument.code << " " << instrument.sessions;
            EXPECT_LT(span, 24 * 60) << instrument.code << " " << instrument.sessions;
        }
    }
}

TEST_F(SiteDataTest, NightExchangesStartTheirOvernightSessionsAtTheTableTime) {
    for (const SiteExchange& exchange : universe) {
        if (exchange.nightStart.empty()) continue;
        ASSERT_EQ(exchange.nightStart.size(), 8u);
        int overnight = 0;
        for (const SiteInstrument& instrument : exchange.instruments) {
            // The first open is compared with the last close as text, which works because the
            // times have a fixed width. 21:00-01:00|09:00-15:00 counts as overnight, since 21:00
            // is not before 15:00; 09:00-15:00 does not.
            const std::string open = instrument.sessions.substr(0, 5);
            const std::string close = instrument.sessions.substr(instrument.sessions.size() - 5);
            if (open < close) continue;  // a day-only instrument of a night exchange
            ++overnight;
            EXPECT_EQ(open + ":00", exchange.nightStart) << instrument.code;
        }
        EXPECT_GT(overnight, 0) << exchange.code;
        // The line breaks on both sides make this a match of a whole line, so id 5 is not found
        // inside the line of id 15.
        EXPECT_NE(NightExchangeText(universe).find("\r\n" + std::to_string(exchange.id) + "," + exchange.nightStart +
                                                   "\r\n"),
                  std::string::npos);
    }
}

TEST_F(SiteDataTest, DaylightTableGivesEachZoneOneFourDigitWindow) {
    const std::vector<DaylightZone> zones = SiteDaylightZones();
    std::set<char> letters;
    for (const std::string& line : SplitCrLfLines(DaylightTableText(zones))) {
        ASSERT_FALSE(line.empty()) << "an empty line ends the table";
        if (line[0] == ';') continue;
        // A line such as A,0314-1106 has 1 + 1 + 4 + 1 + 4 characters.
        ASSERT_EQ(line.size(), 11u) << line;
        EXPECT_EQ(line[1], ',');
        EXPECT_TRUE(letters.insert(line[0]).second);
        const std::string start = line.substr(2, 4), end = line.substr(7, 4);
        EXPECT_EQ(line[6], '-');
        // Compared as text, MMDD sorts by date. A window that runs over the new year is not
        // allowed.
        EXPECT_LT(start, end);
        EXPECT_TRUE(start >= "0101" && end <= "1231");
    }
    for (const SiteExchange& exchange : universe)
        for (const SiteInstrument& instrument : exchange.instruments)
            if (instrument.zoneLetter != 'Z') {
                EXPECT_TRUE(letters.count(instrument.zoneLetter)) << instrument.code;
            }
}

TEST_F(SiteDataTest, BlankCodedForexExchangeIsFiledAsWH) {
    // Searched by id, as the code is only blanks.
    const auto forex = std::find_if(universe.begin(), universe.end(), [](const SiteExchange& e) { return e.id == 71; });
    ASSERT_NE(forex, universe.end());
    EXPECT_EQ(forex->code, "    ");
    EXPECT_EQ(InstrumentFileName(*forex), "WH");
    const std::string line = InstrumentLine(*forex, forex->instruments.front());
    EXPECT_EQ(line.substr(0, 8), "WH,    ,") << "a blank market text names the series folder WH";
}
