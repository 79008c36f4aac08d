// Ctrl+O's "调入页面" as a person uses it: the page's row chosen, then a held
// click on the dialog's OK button opens that page.
#include <gtest/gtest.h>

#include <string>

#include "GuestTerminalFixture.h"
#include "ShippedPageOpener.h"
#include "app/OpenPage.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class OpenPageByHand : public GuestTerminalTest {};

}  // namespace

TEST_F(OpenPageByHand, TheChosenShippedPageOpensAtAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NE(frame->PageBook().ShownPageName(), "TQ.TPT");
    bool listed = false;
    bool ended = false;
    const WindowWatch watch = WhenShown<COpenPage>([&](COpenPage& open) {
        listed = SelectListedPage(open, PageGroupRow::Shipped, "TQ");
        EXPECT_TRUE(ClickButtonAsPerson(open, IDOK));
        ended = IsModalEnded(open);
        if (!ended) open.EndDialog(IDCANCEL);
    });
    PressKeyWithControl(*frame, 'O');
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(listed) << "the dialog lists the shipped page TQ";
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(frame->PageBook().ShownPageName(), "TQ.TPT");
}
