// The keyboard wizard through the real frame: a text pasted into its field
// at once lists what the same text typed key by key lists.
#include <gtest/gtest.h>

#include "GuestTerminalFixture.h"
#include "lists/KeyBoardDlg.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

using KeyboardWizardAppTest = GuestTerminalTest;

TEST_F(KeyboardWizardAppTest, ATextPastedIntoTheClearedFieldListsWhatTypingItListed) {
    StartApp();
    CKeyBoardDlg* wizard = frame->SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);
    TypeIntoWindow(*chart, "h");
    ASSERT_TRUE(wizard->IsVisible());
    TypeIntoWindow(wizard->EditBox(), "j");
    ASSERT_EQ(wizard->EditBox().Text(), "hj");
    const int typed = wizard->List().GetCount();
    ASSERT_GT(typed, 1);
    const std::string first = wizard->List().GetText(0);

    // Each case: the field as a person leaves it before pasting "HJ".
    struct Case {
        const char* name;
        const char* before;  // typed after the field was emptied
    };
    for (const Case& c : {Case{"the field emptied", ""}, Case{"one letter typed again and emptied", "h"}}) {
        SCOPED_TRACE(c.name);
        while (!wizard->EditBox().Text().empty()) TypeIntoWindow(wizard->EditBox(), "", VK_BACK);
        if (*c.before) {
            TypeIntoWindow(wizard->EditBox(), c.before);
            TypeIntoWindow(wizard->EditBox(), "", VK_BACK);
        }
        ASSERT_EQ(wizard->List().GetCount(), 0) << "an empty field lists nothing";
        PutOnClipboard("HJ");
        PressKeyWithControl(wizard->EditBox(), 'V');
        ASSERT_EQ(wizard->EditBox().Text(), "HJ");
        EXPECT_EQ(wizard->List().GetCount(), typed);
        ASSERT_GT(wizard->List().GetCount(), 0);
        EXPECT_EQ(wizard->List().GetText(0), first);
    }
}
