/*
 * Checks the small stateless helpers that decode feed bytes and text, mostly by tables of inputs
 * and expected results. Failure is reported in several ways, such as -1 for a slot, 0 for a line
 * that cannot be split and an empty string for packed text, so a caller must know which one
 * applies. Only the category table keeps data between calls, and the caller owns its storage and
 * count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "feed/ConverterUtilities.h"

// Direction 0 turns left and 1 turns right: 0x81 is 10000001, which gives 00000011 or 11000000.
// Another direction, or a count outside 1 to 7, returns the byte unchanged.
TEST(RotateByte, RotatesLeftOrRightWithinOneToSevenBits) {
    EXPECT_EQ(RotateByte(0x81, 0, 1), 0x03);
    EXPECT_EQ(RotateByte(0x81, 1, 1), 0xC0);
    EXPECT_EQ(RotateByte(0x81, 0, 0), 0x81);
    EXPECT_EQ(RotateByte(0x81, 0, 8), 0x81);
    EXPECT_EQ(RotateByte(0x81, 2, 3), 0x81);
    for (int count = 1; count <= 7; ++count)
        for (int value = 0; value < 256; ++value)
            ASSERT_EQ(RotateByte(RotateByte(static_cast<uint8_t>(value), 0, count), 1, count), value);
}

// The first character tells how many follow. A plain 7 slot needs seven digits. In scaled form 7,
// 8 and 9 are instead followed by six digits to multiply by 100, 10000 and 1000000, so 8012345 is
// 12345 * 10000 = 123450000. A seventh digit is then ignored, which is why 71234567 gives two
// different values.
TEST(ParseSlot, SlotTextsGiveTheirValues) {
    struct Case {
        const char* slot;
        int intResult;
        int64_t intValue;
        int scaledResult;
        int64_t scaledValue;
    };
    const Case cases[] = {
        {"7123456", -1, 0, 1, 12345600},  // too short as a plain slot
        {"3123", 1, 123, 1, 123},
        {"0123", -1, 0, -1, 0},
        {"512345", 1, 12345, 1, 12345},
        {"8012345", -1, 0, 1, 123450000},
        {"71234567", 1, 1234567, 1, 12345600},
        {"9123456", -1, 0, 1, 123456000000},
        {"3-12", 1, -12, 1, -12},
        {"312", -1, 0, -1, 0},
        {"31.5", -1, 0, -1, 0},
        {":123456", -1, 0, -1, 0},
        {"", -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(ParseSlotInt(c.slot, &value), c.intResult) << c.slot;
        if (c.intResult == 1) {
            EXPECT_EQ(value, c.intValue) << c.slot;
        }
        value = 0;
        EXPECT_EQ(ParseSlotScaled(c.slot, &value), c.scaledResult) << c.slot;
        if (c.scaledResult == 1) {
            EXPECT_EQ(value, c.scaledValue) << c.slot;
        }
    }
}

TEST(ParseDigits, ReadsGroupsAndAdvancesEvenPastTheEnd) {
    int16_t at = 0;
    EXPECT_EQ(ParseDigits("20261215", &at, 4), 2026);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(ParseDigits("20261215", &at, 2), 12);
    // Only 15 is left of the four digits asked for, yet the position moves on by four to 10.
    // Callers cannot take it as an index into the text without a check.
    EXPECT_EQ(ParseDigits("20261215", &at, 4), 15);
    EXPECT_EQ(at, 10);
    EXPECT_EQ(ParseDigits("20261215", &at, 2), 0);
}

// Leading blanks go, the tab inside becomes a blank, and the Chinese character passes unchanged.
TEST(UpperTrimText, TrimsLeadingBlanksUpperCasesAndEndsAtACarriageReturn) {
    char text[32] = " \t ab\tc中d\rxyz";
    UpperTrimText(text, sizeof text);
    EXPECT_STREQ(text, "AB C中D");
}

// Neighbouring separators count as one. A field of 20 characters or a 21st field makes the whole
// line give 0 instead of being cut.
TEST(SplitFields, SplitsAtSeparatorsWithinItsLimits) {
    ConverterFields fields;
    EXPECT_EQ(SplitFields("AU 123,  45\t6", &fields), 4);
    EXPECT_STREQ(fields.field[0], "AU");
    EXPECT_STREQ(fields.field[3], "6");
    EXPECT_EQ(SplitFields("12345678901234567890 x", &fields), 0);
    std::string many;
    for (int i = 0; i < 21; ++i) many += "a ";
    EXPECT_EQ(SplitFields(many, &fields), 0);
    EXPECT_EQ(SplitFields(many.substr(2), &fields), 20);
}

// 0xA to 0xE stand for further characters; in digits 0xF is an escape, so F3 gives D, while in
// signs it is S itself. A zero high nibble still lets the low one of its byte through, so 0x05
// gives 5 and then ends. A bad escape empties the whole text, including the 1 already read.
TEST(PackedTexts, NibblesBecomeCharactersUntilAZeroNibble) {
    const uint8_t digits[] = {0x1A, 0xBC, 0xDE, 0xF3, 0x90, 0x55};
    EXPECT_EQ(DecodePackedDigits(digits, 6), "10 :.KD9");
    const uint8_t signs[] = {0x1A, 0xBC, 0xDE, 0xF0, 0x77};
    EXPECT_EQ(DecodePackedSigns(signs, 5), "10 +-*S");
    const uint8_t lowAfterZero[] = {0x05, 0x66};
    EXPECT_EQ(DecodePackedDigits(lowAfterZero, 2), "5");
    const uint8_t badEscape[] = {0x1F, 0x70};
    EXPECT_EQ(DecodePackedDigits(badEscape, 2), "");
    const uint8_t doubleEscape[] = {0x1F, 0xF1};
    EXPECT_EQ(DecodePackedDigits(doubleEscape, 2), "");
    EXPECT_EQ(NibbleSign(0), ' ');
    EXPECT_EQ(NibbleSign(13), '-');
}

TEST(IsValidDate, AcceptsCalendarDatesAfter1800) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {{"20120229", true},  {"20110229", false}, {"20120230", false}, {"18000101", false},
                          {"18010101", true},  {"20001231", true},  {"20001301", false}, {"20000100", false},
                          {"19000229", false}, {"20000229", true},  {"2000012", false},  {"2000a101", false}};
    for (const Case& c : cases) {
        int year, month, day;
        EXPECT_EQ(IsValidDate(c.text, &year, &month, &day), c.valid) << c.text;
    }
}

namespace {

struct CategoryTable {
    uint8_t entries[4][kCategoryEntrySize] = {};
    int count = 0;
    // Passes room for four entries and a key of two characters. The entry is zeroed first, so a
    // text shorter than it stays terminated.
    bool Apply(const char* text, char operation) {
        uint8_t entry[kCategoryEntrySize] = {};
        std::memcpy(entry, text, std::strlen(text));
        return UpdateCategoryTable(&entries[0][0], 4, entry, 2, &count, operation);
    }
    std::string Keys() const {
        std::string keys;
        for (int i = 0; i < count; ++i) keys += std::string(reinterpret_cast<const char*>(entries[i]), 2) + ";";
        return keys;
    }
};

}  // namespace

// Operations 1 and 2 both insert or replace, 0 deletes and others are refused. Keys compare
// without regard to case, so b2second replaces B2first whole, its key included.
TEST(UpdateCategoryTable, KeepsEntriesSortedAndReplacesEqualKeys) {
    CategoryTable table;
    EXPECT_TRUE(table.Apply("B2first", '1'));
    EXPECT_TRUE(table.Apply("A1", '1'));
    EXPECT_TRUE(table.Apply("C3", '2'));
    EXPECT_EQ(table.Keys(), "A1;B2;C3;");
    EXPECT_TRUE(table.Apply("b2second", '2'));
    EXPECT_EQ(table.count, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(table.entries[1]), "b2second");
    EXPECT_FALSE(table.Apply("A1", '7'));
    EXPECT_TRUE(table.Apply("a1", '0'));
    EXPECT_EQ(table.Keys(), "b2;C3;");
    EXPECT_FALSE(table.Apply("Z9", '0'));
}

TEST(UpdateCategoryTable, InsertIntoAFullTableChangesNothing) {
    CategoryTable table;
    for (const char* key : {"A1", "B1", "C1", "D1"}) ASSERT_TRUE(table.Apply(key, '1'));
    EXPECT_FALSE(table.Apply("E1", '1'));
    EXPECT_EQ(table.Keys(), "A1;B1;C1;D1;");
    // Replacing needs no free place, so it still works when the table is full.
    EXPECT_TRUE(table.Apply("C1", '2'));
}
