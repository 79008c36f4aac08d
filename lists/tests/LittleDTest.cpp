// The key-letter dialog run modally: which letters it takes, the warning it
// gives for the rest, and the "a" it opens with.
#include <gtest/gtest.h>

#include <string>

#include "lists/LittleD.h"
#include "lists/tests/ModalRun.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Runs the key-letter dialog modally and lets a callback read or fill its edits while it is open.
// RunModal returns how the dialog ended, and the messages it raised are collected in prompts. The
// tests compare the result, the prompts and the dialog's members afterwards, so they cover both
// what the user sees and what the caller receives.
constexpr const char* kWarning = "代表字母应在A/a与Z/z之间";

class LittleD : public ::testing::Test, public ModalRun {
protected:
    void SetUp() override { EnsureTestApplication(); }
};

}  // namespace

TEST_F(LittleD, ConfirmedAtOnceItGivesTheLetterAAndKeepsThePresetName) {
    CLittleD dialog;
    dialog.m_strName = "自选股";
    dialog.m_strLetter = "q";
    std::string shown;
    // The edit is read inside the callback, while the dialog is running; the members are checked
    // after it has closed.
    const int result = RunModal<CLittleD>(dialog, [&](CLittleD& d) { shown = d.ItemText(CLittleD::IDC_LETTER); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, "a") << "the letter edit opens with a, whatever was preset";
    EXPECT_EQ(dialog.m_strLetter, "a");
    EXPECT_EQ(dialog.m_strName, "自选股");
    EXPECT_TRUE(prompts.empty());
}

TEST_F(LittleD, OnlyALatinLetterIsTakenAndEverythingElseIsWarnedAbout) {
    struct Case {
        const char* typed;
        bool taken;
    };
    // 1, [ and ` sit just outside the two letter ranges.
    const Case cases[] = {{"a", true}, {"z", true}, {"Z", true}, {"A", true}, {"", false},
                          {"1", false}, {"[", false}, {"`", false}, {"@", false}, {"{", false}, {"黄", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The fixture outlives the loop's passes, so prompts of an earlier case would be counted
        // again.
        prompts.clear();
        CLittleD dialog;
        std::string kept;
        const int result = RunModal<CLittleD>(dialog, [&](CLittleD& d) {
            d.SetItemText(CLittleD::IDC_LETTER, c.typed);
            d.SetItemText(CLittleD::IDC_NAME, "菜单");
        });
        // A refused letter ends the dialog as cancelled after its warning; it does not stay open
        // for another try.
        EXPECT_EQ(result, c.taken ? IDOK : IDCANCEL);
        // The caller must go by the result, because a refused text is stored in the member just
        // like an accepted one.
        EXPECT_EQ(dialog.m_strLetter, c.typed) << "the edit's value is taken either way";
        EXPECT_EQ(dialog.m_strName, "菜单");
        if (c.taken) {
            EXPECT_TRUE(prompts.empty());
        } else {
            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_NE(prompts[0].find(kWarning), std::string::npos) << prompts[0];
        }
    }
}

TEST_F(LittleD, TheLetterEditHoldsOneCharacter) {
    CLittleD dialog;
    std::string shown;
    RunModal<CLittleD>(dialog, [&](CLittleD& d) {
        // Two Latin letters, so that one byte left means one character left.
        d.SetItemText(CLittleD::IDC_LETTER, "bc");
        shown = d.ItemText(CLittleD::IDC_LETTER);
    });
    EXPECT_EQ(shown.size(), 1u) << shown;
}
