// The headline categories: the big categories of newstype.dat moved between
// the available and the chosen list, the chosen letters in choosing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "news/DlgSetNewsType.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// "要闻精选" stands before "要闻", whose name begins it.
constexpr char kNewsTypes[] = "[A 要闻精选]\r\n[B 期货市场]\r\n[C 要闻]\r\n[D 外汇]\r\nA1,宏观,\r\n";

// Gives the rows from top to bottom, so the comparisons check their order too.
std::vector<std::string> Texts(ListBox& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetText(i));
    return texts;
}

// SendMessage returns after the command has been handled, so the lists can be checked on the next
// line. The notification code 0 is that of a button click.
void Command(CDlgSetNewsType& dialog, uint32_t id) { dialog.SendMessage(WM_COMMAND, MakeWParam(id, 0), 0); }

class DlgSetNewsTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The install member is constructed before SetUp runs, so the scoped folder is already in
        // place when the file is written.
        ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", kNewsTypes));
    }
    platform::ScopedInstallFolder install;
};

}  // namespace

// The steps share one open dialog and each starts from what the one before left, so they can't be
// reordered or dropped singly. The letter 'Z' has no category and runs along to show that letters
// and visible rows need not line up.
TEST_F(DlgSetNewsTypeTest, TheChosenLettersOpenOnTheChosenSideAndEachButtonMovesCategories) {
    CDlgSetNewsType dialog;
    dialog.m_vecSelected = {'C', 'Z', 'B'};
    struct Step {
        const char* what;
        uint32_t command;
        int availableRow;  // selected first in the available list; -1 none
        int chosenRow;     // selected first in the chosen list; -1 none
        std::vector<char> letters;
        std::vector<std::string> available;
        std::vector<std::string> chosen;
    };
    // In the third step chosen row 1 is "期货市场", letter B, although position 1 of the letters holds
    // Z; the removal has to go by category, not by row number. Choosing all then appends D and B
    // in the order of the available list, and giving all back drops Z as well.
    const std::vector<Step> steps = {
        {"choose the first available", CDlgSetNewsType::IDC_ADD, 0, -1, {'C', 'Z', 'B', 'A'}, {"外汇"},
         {"要闻", "期货市场", "要闻精选"}},
        {"nothing selected adds nothing", CDlgSetNewsType::IDC_ADD, -1, -1, {'C', 'Z', 'B', 'A'}, {"外汇"},
         {"要闻", "期货市场", "要闻精选"}},
        {"give back the second chosen", CDlgSetNewsType::IDC_REMOVE, -1, 1, {'C', 'Z', 'A'}, {"外汇", "期货市场"},
         {"要闻", "要闻精选"}},
        {"all chosen", CDlgSetNewsType::IDC_ADD_ALL, -1, -1, {'C', 'Z', 'A', 'D', 'B'}, {},
         {"要闻", "要闻精选", "外汇", "期货市场"}},
        {"all given back", CDlgSetNewsType::IDC_REMOVE_ALL, -1, -1, {}, {"要闻", "要闻精选", "外汇", "期货市场"}, {}},
        {"the last one chosen", CDlgSetNewsType::IDC_ADD, 3, -1, {'B'}, {"要闻", "要闻精选", "外汇"}, {"期货市场"}},
    };
    bool ran = false;
    // The callback stands in for the user while DoModal runs, and the value it returns is the
    // dialog's result.
    ScopedModalAnswer answer([&](Window& window) {
        auto& shown = dynamic_cast<CDlgSetNewsType&>(window);
        // The letter without a category shows nothing but stays; each chosen one left the available list.
        EXPECT_EQ(Texts(shown.Chosen()), (std::vector<std::string>{"要闻", "期货市场"}));
        EXPECT_EQ(Texts(shown.Available()), (std::vector<std::string>{"要闻精选", "外汇"}));
        EXPECT_EQ(shown.Available().GetCurSel(), 0);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // Both selections are set anew for each step, with -1 for none, so that a selection
            // left by an earlier command can't decide the outcome.
            shown.Available().SetCurSel(step.availableRow);
            shown.Chosen().SetCurSel(step.chosenRow);
            Command(shown, step.command);
            EXPECT_EQ(shown.m_vecSelected, step.letters);
            EXPECT_EQ(Texts(shown.Available()), step.available);
            EXPECT_EQ(Texts(shown.Chosen()), step.chosen);
        }
        // Set after the last step, so the check below shows that the callback ran through to its
        // end.
        ran = true;
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ran);
    // The choice has to be still there in the dialog object after its window has closed.
    EXPECT_EQ(dialog.m_vecSelected, (std::vector<char>{'B'}));
}

TEST_F(DlgSetNewsTypeTest, WithoutTheCategoryFileBothListsAreEmptyAndNothingIsChosen) {
    // SetUp has written the file for every test, so it is taken away again before the dialog
    // opens.
    ASSERT_TRUE(platform::RemoveFile("newstype.dat"));
    CDlgSetNewsType dialog;
    dialog.m_vecSelected = {'A'};
    ScopedModalAnswer answer([](Window& window) {
        auto& shown = dynamic_cast<CDlgSetNewsType&>(window);
        EXPECT_EQ(shown.Available().GetCount(), 0);
        EXPECT_EQ(shown.Chosen().GetCount(), 0);
        // With both lists empty neither button has a category to move, and the check after DoModal
        // shows that they left the letter 'A' alone.
        Command(shown, CDlgSetNewsType::IDC_ADD);
        Command(shown, CDlgSetNewsType::IDC_ADD_ALL);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_vecSelected, (std::vector<char>{'A'})) << "the letters are the opener's until a choice";
}
