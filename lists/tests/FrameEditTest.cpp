// The side bar's code entry box: pinyin initials, the search and its
// narrowing, the nameofid.set shortcut and the keys of the box and its list.
#include <gtest/gtest.h>

#include "lists/FrameEdit.h"
#include "lists/FrameList.h"
#include "lists/KeyBoardDlg.h"
#include "lists/tests/CodeSearchFixture.h"
#include "platform/Files.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

TEST(PinyinIndexVariants, EachFamilyMemberAnswersCodesOutsideTheRangesByItsOwnRule) {
    struct Case {
        uint16_t code;
        const char* entryBox;
        const char* wizard;
    };
    // The two columns differ for 0xB0A0 and 0xA3C9, where the entry box answers nothing and the
    // wizard gives back the low byte, 0xA0 or 0xC9. A single-byte code such as 0x41 or '7' stands
    // for itself in both.
    const Case cases[] = {
        {0xB0A1, "A", "A"}, {0xC5BD, "", ""},   {0xC6D9, "", ""},     {0xD1B8, "", ""}, {0xD1B9, "Y", "Y"},
        {0xD7F9, "Z", "Z"}, {0xD7FA, "", ""},   {0x41, "A", "A"},     {0xD1A1, "", ""}, {0xB0A0, "", "\xA0"},
        {0xA3C9, "", "\xC9"}, {'7', "7", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFrameEdit::GetPYIndex(c.code), c.entryBox) << std::hex << c.code;
        EXPECT_EQ(CKeyBoardDlg::GetPYIndex(c.code), c.wizard) << std::hex << c.code;
    }
}

TEST(FrameEditNumbers, TwoOrFourCharactersWithADigitAreIdNumbers) {
    EXPECT_TRUE(CFrameEdit::IsIdNumber("12"));
    // One digit anywhere is enough, so letters may be mixed in; "123" fails by its length and "ab"
    // for want of a digit.
    EXPECT_TRUE(CFrameEdit::IsIdNumber("a1b2"));
    EXPECT_TRUE(CFrameEdit::IsIdNumber("x1"));
    EXPECT_FALSE(CFrameEdit::IsIdNumber("1"));
    EXPECT_FALSE(CFrameEdit::IsIdNumber("123"));
    EXPECT_FALSE(CFrameEdit::IsIdNumber("ab"));
}

class FrameEditTest : public CodeSearchFixture {
protected:
    std::vector<std::string> RowCodes() const {
        std::vector<std::string> codes;
        // The store pads its codes with blanks, as in "MA01  ". For a code of blanks alone, npos +
        // 1 wraps to 0 and the result is empty.
        for (const std::string& code : edit.m_RowCodes) codes.push_back(code.substr(0, code.find_last_not_of(' ') + 1));
        return codes;
    }
    // The search tests use the box without creating its window, as SearchCode works on the row
    // vectors alone.
    CFrameEdit edit;
};

TEST_F(FrameEditTest, AFullSearchListsShortNamesThenInitialsInStoreOrder) {
    // CU01 is missing from the result although its code starts with C: the short name 沪铜 and the
    // initials TZL hold none, and codes are not searched.
    edit.SearchCode("c");
    // "CU指数" by its short name first, then the instruments whose initials hold C.
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"CUX1", "MA01"}));
    // The row shows the full name even when the short name was what matched.
    EXPECT_EQ(edit.m_RowNames.front(), "铜指数");
    EXPECT_EQ(edit.m_strPrevious, "C");
}

TEST_F(FrameEditTest, AGrowingTextNarrowsThePreviousResultsAndAShorterOneSearchesAgain) {
    edit.SearchCode("M");
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"MA01", "MA02"}));
    // Clears the shown rows but not the remembered results, so "ML" is looked for among MA01 and
    // MA02, where MA02 has position 1.
    edit.ClearRows();
    edit.SearchCode("ML");
    EXPECT_EQ(RowCodes(), std::vector<std::string>{"MA02"});
    EXPECT_EQ(edit.m_RowIndexes, std::vector<int>{1}) << "the position among the previous results";
    edit.ClearRows();
    edit.SearchCode("M");
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"MA01", "MA02"})) << "a shorter text searches the whole store";
}

TEST_F(FrameEditTest, ChineseTextMatchesFullNamesAndTheCutNeverSplitsACharacter) {
    edit.SearchCode("铜");
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"CU01", "CUX1"}));
    edit.ClearRows();
    // Seven bytes: the cut keeps three whole characters, not six and a half.
    edit.SearchCode("马来棕x");
    // The remembered text is the cut one: three characters of two bytes each, without the "x",
    // which is why MA02 still matches.
    EXPECT_EQ(edit.m_strPrevious, "马来棕");
    EXPECT_EQ(RowCodes(), std::vector<std::string>{"MA02"});
}

TEST_F(FrameEditTest, ATwoDigitNumberSearchesTheInitialsOfItsNamesBeforeTheNumberItself) {
    ASSERT_TRUE(platform::WriteWholeFile("nameofid.set", "12 马来\\12 甲醇\\7 铜\\"));
    // Number 12 has two names, and their initials are joined in file order: ML for 马来, then JC for
    // 甲醇. A number with no name gives an empty text.
    EXPECT_EQ(CFrameEdit::GetNameInitials(12), "MLJC");
    EXPECT_EQ(CFrameEdit::GetNameInitials(99), "");
    edit.SearchIdNumber("12");
    // MA02 comes first because ML is searched before JC; in store order MA01 would lead.
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"MA02", "MA01"})) << "ML first, then JC";
}

TEST_F(FrameEditTest, TypedKeysFillTheListAndEnterHandsTheFirstRowToTheFrame) {
    Window owner;
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 300), WS_OVERLAPPEDWINDOW));
    CFrameList list;
    ASSERT_TRUE(edit.Create(&owner, Rect::FromSize(0, 0, 100, 20), WS_CHILD | WS_VISIBLE, 1062));
    ASSERT_TRUE(list.Create(&owner, Rect::FromSize(0, 20, 100, 200), WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 1009));
    // The two controls are linked both ways: the box fills the list, and the list knows the box it
    // belongs to.
    edit.SetDropList(&list);
    list.SetEntryBox(&edit);
    std::vector<std::string> added;
    bool cycling = false;
    // The first link reads `cycling` by reference, so the test can change the state later without
    // setting the links again. The last one records each code handed over.
    edit.SetLinks({[&] { return cycling; }, [] { return true; }, [] {}, [&](const std::string& code) { added.push_back(code); }});

    edit.SetText("m");
    // The search runs on the key's release and reads the box's text, so the text must be set
    // before the message is sent.
    edit.SendMessage(WM_KEYUP, 'M');
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(1), "马来棕榈油");
    edit.SendMessage(WM_KEYUP, VK_RETURN);
    // The code is handed over with the store's padding, not trimmed as in RowCodes.
    EXPECT_EQ(added, std::vector<std::string>{"MA01  "}) << "no row selected: row 0";
    EXPECT_EQ(edit.Text(), "");

    cycling = true;
    edit.SetText("c");
    edit.SendMessage(WM_KEYUP, 'C');
    EXPECT_EQ(list.GetCount(), 2) << "while the pages cycle the box does nothing";
    owner.Destroy();
}

// Fifty instruments that all match "ZZ".
class FrameEditManyMatchesTest : public FrameEditTest {
protected:
    std::vector<std::string> Instruments() const override {
        std::vector<std::string> instruments;
        // Codes run from Z10 to Z59, and both the short name and the initials match, so every
        // instrument is found by two passes.
        for (int i = 0; i < 50; ++i) instruments.push_back(SearchInstrument("Z" + std::to_string(10 + i), "ZZ", "名", "ZZ"));
        return instruments;
    }
    // The codes a search of its own finds, as the store spells them.
    std::vector<std::string> RowCodesOfSearch(const char* typed) {
        // A separate box has no remembered results, so its search covers the whole store and
        // leaves the rows of `edit` alone.
        CFrameEdit other;
        other.SearchCode(typed);
        return other.m_RowCodes;
    }
};

TEST_F(FrameEditManyMatchesTest, TheListShowsAtMost45RowsWhileTheRowsKeepEveryMatch) {
    Window owner;
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 300), WS_OVERLAPPEDWINDOW));
    CFrameList list;
    ASSERT_TRUE(edit.Create(&owner, Rect::FromSize(0, 0, 100, 20), WS_CHILD | WS_VISIBLE, 1062));
    ASSERT_TRUE(list.Create(&owner, Rect::FromSize(0, 20, 100, 200), WS_CHILD | WS_VISIBLE, 1009));
    edit.SetDropList(&list);
    edit.SetText("ZZ");
    edit.SendMessage(WM_KEYUP, 'Z');
    // The cap of 45 applies to the list control; the row vectors still hold all 50 matches.
    EXPECT_EQ(list.GetCount(), 45);
    EXPECT_EQ(edit.m_RowCodes.size(), 50u);
    owner.Destroy();
}

// Short names and initials both hold "ZZ": each instrument is one row
// however many passes and searches find it, rows the exchange list put
// there included.
TEST_F(FrameEditManyMatchesTest, AnInstrumentFoundTwiceOrAlreadyListedIsOneRow) {
    edit.SearchCode("ZZ");
    EXPECT_EQ(edit.m_RowCodes.size(), 50u) << "found by its short name and by its initials";
    // Forgetting the results while keeping the rows forces a full search on top of 50 listed rows,
    // so each match must be recognised as already there.
    edit.m_PreviousResults.clear();
    edit.SearchCode("Z");
    EXPECT_EQ(edit.m_RowCodes.size(), 50u) << "a second search of the same keystroke adds none again";
    edit.ClearRows();
    edit.m_PreviousResults.clear();
    // The four row vectors are parallel, so a row added by hand needs an entry in each. Its code
    // is taken from a real search to have the store's spelling; the search below then adds the
    // other 49.
    edit.m_RowNames.push_back("名");
    edit.m_RowCodes.push_back(RowCodesOfSearch("Z").front());
    edit.m_RowIndexes.push_back(0);
    edit.m_RowExchanges.push_back(0);
    edit.SearchCode("ZZ");
    EXPECT_EQ(edit.m_RowCodes.size(), 50u) << "the row the exchange list added is not repeated";
}
