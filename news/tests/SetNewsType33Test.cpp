// The news-type choice: names picked from the check list in the order
// picked, each with its index, removed by name, all picked or cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "news/SetNewsType33.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Gives "name,index" strings in the order picked; the index is the name's row in the available
// list, not its place among the picked.
std::vector<std::string> Picked(const CSetNewsType33& dialog) {
    std::vector<std::string> picked;
    dialog.GetSelection(picked);
    return picked;
}

// Reads the names from the list control itself, so a test can tell when the rows and GetSelection
// fall out of step.
std::vector<std::string> PickedRows(CSetNewsType33& dialog) {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.m_wndPicked.GetCount(); ++i) rows.push_back(dialog.m_wndPicked.GetText(i));
    return rows;
}

// One digit a row, row 0 first. Each row's item data is a pointer to its FREE_LIST_ITEM, which
// holds the check mark.
std::string Checks(CSetNewsType33& dialog) {
    std::string checks;
    for (int i = 0; i < dialog.m_wndAvailable.GetCount(); ++i)
        checks += reinterpret_cast<FREE_LIST_ITEM*>(dialog.m_wndAvailable.GetItemData(i))->checked ? '1' : '0';
    return checks;
}

// SendMessage returns after the command is handled, so its effect can be read on the next line.
void Command(CSetNewsType33& dialog, uint32_t id, uint32_t notify = 0) {
    dialog.SendMessage(WM_COMMAND, MakeWParam(id, notify), 0);
}

}  // namespace

TEST(SetNewsType33, NamesArePickedInOrderWithTheirIndexAndRemovedByTheirWholeName) {
    EnsureTestApplication();
    CSetNewsType33 dialog;
    // Names end at a comma, so "trailing" is left out and four rows remain, 0 to 3. AB and A share
    // a beginning, so a removal that matched only part of a name would take the wrong one.
    dialog.SetSelection("AB,A,要闻,D,trailing");
    struct Step {
        const char* what;
        uint32_t command;
        int availableRow;  // chosen first in the available list; -1 none
        int pickedRow;     // chosen first in the picked list; -1 none
        std::vector<std::string> picked;
        std::vector<std::string> rows;
        const char* checks;
    };
    // The steps build on each other: each starts from what the one before left, so moving or
    // removing one changes what the later ones must expect. "A,1" stands third among the picked
    // but keeps 1, its row in the available list.
    const std::vector<Step> steps = {
        {"add the third", CSetNewsType33::IDC_ADD, 2, -1, {"要闻,2"}, {"要闻"}, "0010"},
        {"a picked name is not picked again", CSetNewsType33::IDC_ADD, 2, -1, {"要闻,2"}, {"要闻"}, "0010"},
        {"a click in the list picks", CSetNewsType33::IDC_AVAILABLE, 0, -1, {"要闻,2", "AB,0"}, {"要闻", "AB"}, "1010"},
        {"then the second", CSetNewsType33::IDC_ADD, 1, -1, {"要闻,2", "AB,0", "A,1"}, {"要闻", "AB", "A"}, "1110"},
        {"removing A leaves AB", CSetNewsType33::IDC_REMOVE, -1, 2, {"要闻,2", "AB,0"}, {"要闻", "AB"}, "1010"},
        {"removing the first", CSetNewsType33::IDC_REMOVE, -1, 0, {"AB,0"}, {"AB"}, "1000"},
        {"all", CSetNewsType33::IDC_SELECT_ALL, -1, -1, {"AB,0", "A,1", "要闻,2", "D,3"}, {"AB", "A", "要闻", "D"},
         "1111"},
        {"none", CSetNewsType33::IDC_CLEAR_ALL, -1, -1, {}, {}, "0000"},
        {"the last", CSetNewsType33::IDC_ADD, 3, -1, {"D,3"}, {"D"}, "0001"},
    };
    // The checks sit inside the callback, so without this flag a dialog that was never shown would
    // go unnoticed.
    bool ran = false;
    // Must be in place before DoModal; the value the callback returns becomes DoModal's result.
    ScopedModalAnswer answer([&](Window& window) {
        auto& shown = dynamic_cast<CSetNewsType33&>(window);
        EXPECT_EQ(shown.m_wndAvailable.GetCount(), 4) << "the piece without a comma is left out";
        EXPECT_EQ(shown.m_wndAvailable.GetCurSel(), 0);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.availableRow >= 0) shown.m_wndAvailable.SetCurSel(step.availableRow);
            if (step.pickedRow >= 0) shown.m_wndPicked.SetCurSel(step.pickedRow);
            // The click is sent as the list's selection-change notice, after SetCurSel has set the
            // row it refers to; the buttons need no notice code.
            Command(shown, step.command, step.command == CSetNewsType33::IDC_AVAILABLE ? LBN_SELCHANGE : 0);
            EXPECT_EQ(Picked(shown), step.picked);
            EXPECT_EQ(PickedRows(shown), step.rows);
            EXPECT_EQ(Checks(shown), step.checks);
        }
        ran = true;
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ran);
    // The last step's choice can still be read from the dialog object after the window has closed.
    EXPECT_EQ(Picked(dialog), (std::vector<std::string>{"D,3"}));
}

TEST(SetNewsType33, WithoutNamesTheListIsEmptyAndNothingIsPicked) {
    EnsureTestApplication();
    CSetNewsType33 dialog;
    dialog.SetSelection("");
    ScopedModalAnswer answer([](Window& window) {
        auto& shown = dynamic_cast<CSetNewsType33&>(window);
        EXPECT_EQ(shown.m_wndAvailable.GetCount(), 0);
        // With no rows there is nothing to select, so the three commands must cope with an empty
        // list and leave the selection empty.
        Command(shown, CSetNewsType33::IDC_ADD);
        Command(shown, CSetNewsType33::IDC_SELECT_ALL);
        Command(shown, CSetNewsType33::IDC_REMOVE);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Picked(dialog).empty());
}
