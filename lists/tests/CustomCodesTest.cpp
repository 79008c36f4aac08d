// The self-selected code list read from setup.ini: its pieces, and the keys
// the read leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/CustomCodes.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"

TEST(CustomCodes, EveryPieceACommaEndsIsACodeAndOneCodeIsTaken) {
    struct Case {
        const char* value;
        std::vector<std::string> codes;
    };
    // A comma closes a piece: "02800" alone gives no code, and "tail" is dropped. Empty pieces
    // count and blanks are kept, so ",00003," gives two codes.
    const Case cases[] = {
        {"", {}},
        {"02800", {}},
        {"02800,", {"02800"}},
        {"00700 ,02800,", {"00700 ", "02800"}},
        {"00001,,00002,tail", {"00001", "", "00002"}},
        {",00003,", {"", "00003"}},
    };
    platform::ScopedInstallFolder folder;
    for (const Case& c : cases) {
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", c.value);
        platform::ProfileWriteString("setup.ini", "CUSTOM_CODES", "Codes", "kept?");
        // The stale entry shows that the read replaces the caller's vector.
        std::vector<std::string> codes{"stale"};
        EXPECT_EQ(LoadCustomCodes(codes), static_cast<int>(c.codes.size())) << c.value;
        EXPECT_EQ(codes, c.codes) << c.value;
        // The default "x" tells an emptied key from a missing one: Codes must remain with no
        // value, while CustomCode keeps its text.
        EXPECT_EQ(platform::ProfileGetString("setup.ini", "CUSTOM_CODES", "Codes", "x"), "") << c.value;
        EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", "x"), c.value) << c.value;
    }
}
