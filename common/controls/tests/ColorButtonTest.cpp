// The colour swatch button: its look and its picker.
#include <gtest/gtest.h>

#include "common/controls/ColorButton.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST(ColorButton, TheSwatchIsRaisedUntilPressedAndThePickerKeepsTheColourOnCancel) {
    EnsureTestApplication();
    Bitmap face(40, 20);
    {
        // The context lives inside this block alone, so it is gone before the pixels of `face` are
        // read back; the pressed swatch below is drawn the same way.
        DeviceContext dc(face);
        CColorButton::DrawSwatch(dc, Rect{0, 0, 40, 20}, Rgb(200, 0, 0), false, false);
    }
    EXPECT_EQ(face.GetPixel(20, 10), Rgb(200, 0, 0));
    EXPECT_EQ(face.GetPixel(0, 0), Rgb(255, 255, 255)) << "raised: light at the top left";
    // The rectangle's right and bottom are exclusive, so (39, 19) is the last pixel of the 40 x 20
    // swatch and carries the dark edge.
    EXPECT_EQ(face.GetPixel(39, 19), Rgb(105, 105, 105));
    {
        DeviceContext dc(face);
        CColorButton::DrawSwatch(dc, Rect{0, 0, 40, 20}, Rgb(200, 0, 0), true, false);
    }
    EXPECT_EQ(face.GetPixel(0, 0), Rgb(105, 105, 105)) << "sunken while pressed";

    Window owner;
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 100, 60), WS_OVERLAPPEDWINDOW));
    CColorButton button;
    ASSERT_TRUE(button.Create(&owner, Rect::FromSize(0, 0, 40, 20), WS_CHILD | WS_VISIBLE, 6));
    button.m_Color = Rgb(1, 2, 3);
    // An empty optional stands for a cancelled picker, a value for a chosen colour.
    SetStandardDialogAnswerForTests([](const StandardDialogRequest&) { return std::optional<StandardDialogChoice>(); });
    button.OnClicked();
    EXPECT_EQ(button.m_Color, Rgb(1, 2, 3)) << "Cancel keeps the colour";
    SetStandardDialogAnswerForTests([](const StandardDialogRequest& request) {
        EXPECT_EQ(request.kind, StandardDialogKind::Color);
        StandardDialogChoice choice;
        choice.color = Rgb(0, 128, 0);
        return std::optional<StandardDialogChoice>(choice);
    });
    button.OnClicked();
    EXPECT_EQ(button.m_Color, Rgb(0, 128, 0));
    // No event is processed between the click and this read, so the new colour cannot come from a
    // later paint message.
    EXPECT_EQ(button.BackBuffer().GetPixel(20, 10), Rgb(0, 128, 0)) << "redrawn at once";
    // The hook is not tied to any object of this test, so it has to be taken out before other
    // tests run.
    SetStandardDialogAnswerForTests(nullptr);
    owner.Destroy();
}
