// "启动下单" with no order program set, as a person meets it: the notice's
// picture shows, and a held click on CONFIRM or on its close area closes it,
// also after a press on the picture (which moves the borderless window).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "FrameFixture.h"
#include "app/DlgWarnYM.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Each case runs through the notice's modal loop. The test arms a watch for the notice, picks the
// menu item that brings it up, and the watch's callback measures the picture, presses and closes
// while the loop runs. The callback leaves its findings in locals of the loop body, and the checks
// on them follow once the pending events are processed.
class OrderNoticeByHand : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        platform::ProfileWriteString(".\\runexe.ini", "SOFT", "2", "");
    }
};

// The share of the picture's pixels the notice shows as they are, leaving out
// its button's place.
double PictureShown(const CDlgWarnYM& notice) {
    const std::optional<Bitmap> picture = LoadNumberedBitmap(5662);
    // A picture that cannot be loaded counts as 0 shown, so the caller's check for more than 0.95
    // fails.
    if (!picture) return 0;
    const Bitmap shown = RenderClientArea(notice);
    const Rect button = notice.m_btnConfirm.WindowRect();
    // The button's rectangle is in screen coordinates, so each client pixel is shifted by this
    // origin before the two are compared: with the origin at (100, 50), pixel (20, 10) is tested
    // as (120, 60).
    const Point origin = notice.ClientToScreen(Point{0, 0});
    int same = 0, counted = 0;
    // The smaller of both sizes bounds the walk, so neither bitmap is read outside its edges.
    for (int y = 0; y < std::min(picture->Height(), shown.Height()); ++y)
        for (int x = 0; x < std::min(picture->Width(), shown.Width()); ++x) {
            const Point screen{origin.x + x, origin.y + y};
            if (screen.x >= button.left && screen.x < button.right && screen.y >= button.top && screen.y < button.bottom)
                continue;
            ++counted;
            same += picture->GetPixel(x, y) == shown.GetPixel(x, y) ? 1 : 0;
        }
    // With no pixel counted the share is 0, which avoids a division by zero.
    return counted ? static_cast<double>(same) / counted : 0;
}

}  // namespace

TEST_F(OrderNoticeByHand, TheNoticeShowsItsPictureAndClosesAtAHeldClickOnConfirmOrItsCloseArea) {
    struct Case {
        const char* name;
        bool pressThePictureFirst;
        std::function<bool(CDlgWarnYM&)> close;
    };
    const Case cases[] = {
        {"CONFIRM", false, [](CDlgWarnYM& d) { return ClickButtonAsPerson(d, CDlgWarnYM::kConfirmButton); }},
        {"the close area", false, [](CDlgWarnYM& d) { return ClickPlaceOfAsPerson(d, CDlgWarnYM::kCloseArea); }},
        {"the picture, then CONFIRM", true,
         [](CDlgWarnYM& d) { return ClickButtonAsPerson(d, CDlgWarnYM::kConfirmButton); }},
    };
    for (const Case& c : cases) {
        bool ended = false, openAfterThePicture = false;
        double shown = 0;
        // The callback holds references to the locals above, so they are declared before the watch
        // and outlive it. Being inside the loop, they start afresh for each case.
        const WindowWatch watch = WhenShown<CDlgWarnYM>([&](CDlgWarnYM& notice) {
            shown = PictureShown(notice);
            if (c.pressThePictureFirst) {
                EXPECT_TRUE(ClickPlaceOfAsPerson(notice, CDlgWarnYM::kPicture)) << c.name;
                // Read before the closing click, since afterwards an ended notice would no longer
                // tell which press ended it.
                openAfterThePicture = !IsModalEnded(notice);
            }
            EXPECT_TRUE(c.close(notice)) << c.name;
            ended = IsModalEnded(notice);
            // When the click did not end the notice, this ends its modal loop, so the case fails
            // at the check on ended instead of hanging.
            if (!ended) notice.EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "关联交易", "启动下单")) << c.name;
        ProcessPendingEvents();
        EXPECT_TRUE(watch.Acted()) << c.name << ": the notice showed";
        EXPECT_GT(shown, 0.95) << c.name << ": the notice shows its picture";
        if (c.pressThePictureFirst) EXPECT_TRUE(openAfterThePicture) << c.name << ": a press on the picture keeps it";
        EXPECT_TRUE(ended) << c.name << ": the held click closed it";
    }
}
