/*
 * Exercises the small title box with the logo, first alone and then inside the main frame. The
 * TitleBoxTest cases put the box over a bare owner window and read its back buffer, with a logo
 * drawn by the test or with none, so the two renderings can be told apart by colour. The frame
 * case drives the box through the menu command and checks where it lands as the frame is moved and
 * resized under two skin types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "app/Biao.h"
#include "app/FrameCaption.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kTopLeft = Rgb(200, 30, 30);
constexpr ColorRef kTopRight = Rgb(30, 200, 30);
constexpr ColorRef kBottomLeft = Rgb(30, 30, 200);
constexpr ColorRef kBottomRight = Rgb(220, 220, 40);

// A title box over a 200 x 80 logo whose quarters have colours of their own.
class TitleBoxTest : public ::testing::Test {
protected:
    // The owner has to exist before MakeBox, which creates the box as its pop-up.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP));
    }
    // To be called before MakeBox, so that the file is there when the box is made.
    void WriteLogo() {
        Bitmap logo(200, 80);
        {
            // The inner block ends the device context before the bitmap is saved.
            DeviceContext dc(logo);
            dc.FillSolidRect(Rect{0, 0, 100, 40}, kTopLeft);
            dc.FillSolidRect(Rect{100, 0, 200, 40}, kTopRight);
            dc.FillSolidRect(Rect{0, 40, 100, 80}, kBottomLeft);
            dc.FillSolidRect(Rect{100, 40, 200, 80}, kBottomRight);
        }
        std::filesystem::create_directories(install.Path() / "IMAGE");
        ASSERT_TRUE(logo.SaveFile("IMAGE\\temp.bmp"));
    }
    void MakeBox() {
        box = std::make_unique<CBiao>();
        ASSERT_TRUE(box->CreateBox(owner, Rect::FromSize(0, 0, CBiao::kWidth, CBiao::kHeight)));
        // Asks for the painting now, because Pixel reads the back buffer straight after.
        box->UpdateWindow();
    }
    // The release alone counts as a click; no press is sent.
    void Click() { box->SendMessage(WM_LBUTTONUP, 0, MakeLParam(10, 10)); }
    ColorRef Pixel(int x, int y) const { return box->BackBuffer().GetPixel(x, y); }

    // Declared so that the box is destroyed before its owner, and the folder last.
    platform::ScopedInstallFolder install;
    Window owner;
    std::unique_ptr<CBiao> box;
};

}  // namespace

TEST_F(TitleBoxTest, IsMadeHiddenAsAPopUpOfItsOwner) {
    MakeBox();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->Parent(), &owner);
    EXPECT_TRUE(box->Style() & WS_POPUP);
}

TEST_F(TitleBoxTest, ScaledRenderingHalvesA200By80LogoAndAClickShowsItsTopLeftQuarter) {
    WriteLogo();
    MakeBox();
    ASSERT_TRUE(box->HasLogo());
    // Halved, a box pixel (x, y) shows the logo at (2x, 2y): (49, 19) reads (98, 38), still top
    // left, while (50, 20) reads (100, 40), the first pixel of the bottom right. Unscaled, the 100
    // x 40 box covers just the top left quarter.
    struct Probe {
        int x, y;
        ColorRef scaled, unscaled;
    } probes[] = {{25, 10, kTopLeft, kTopLeft},      {75, 10, kTopRight, kTopLeft}, {25, 30, kBottomLeft, kTopLeft},
                  {75, 30, kBottomRight, kTopLeft}, {49, 19, kTopLeft, kTopLeft},  {50, 20, kBottomRight, kTopLeft},
                  {99, 39, kBottomRight, kTopLeft}};
    // These are clicks in total, as the box is kept between passes and each later pass adds one.
    // The second click has to bring the scaled rendering back.
    const int clicksPerState[] = {0, 1, 2};
    for (int clicks : clicksPerState) {
        SCOPED_TRACE(clicks);
        if (clicks > 0) Click();
        EXPECT_EQ(box->CropState(), clicks % 2);
        for (const Probe& p : probes)
            EXPECT_EQ(Pixel(p.x, p.y), clicks % 2 == 0 ? p.scaled : p.unscaled) << p.x << "," << p.y;
    }
}

TEST_F(TitleBoxTest, AMissingLogoLeavesTheBoxBlankInBothRenderings) {
    MakeBox();
    ASSERT_FALSE(box->HasLogo());
    const ColorRef blank = box->BackgroundColor();
    for (int clicks = 0; clicks < 2; ++clicks) {
        SCOPED_TRACE(clicks);
        if (clicks) Click();
        for (int x : {0, 50, 99})
            for (int y : {0, 20, 39}) EXPECT_EQ(Pixel(x, y), blank);
    }
}

TEST_F(TitleBoxTest, CloseFromTheSystemMenuIsIgnored) {
    MakeBox();
    // The system menu's close must leave the window alive, while a direct WM_CLOSE still destroys
    // it. The CBiao object outlives its window, so Exists can be asked afterwards.
    box->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(box->Exists());
    box->SendMessage(WM_CLOSE);
    EXPECT_FALSE(box->Exists());
}

TEST_F(MainFrameTest, TitleBoxCommandShowsAndHidesTheBoxAtTheFramesTopEdge) {
    struct Case {
        int skinType;
        bool atLeftEdge;
    } cases[] = {{1, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skinType);
        // Written before the frame is made, so that the new frame starts with this skin type.
        platform::ProfileWriteInt("setup.ini", "work", "ts", c.skinType);
        MakeFrame();
        frame->Show(ShowCommand::Show);
        ProcessPendingEvents();
        frame->TitleBox().Create();
        CBiao& box = frame->TitleBox().Box();
        ASSERT_TRUE(box.Exists());
        EXPECT_FALSE(box.IsVisible());
        ASSERT_TRUE(PickMenuBarItemOf(*frame, CTitleBox::ID_SHOW_BIAO));
        EXPECT_TRUE(frame->TitleBox().IsShown());
        EXPECT_TRUE(box.IsVisible());
        // The rule's place where it is free, else a place clear of the
        // caption's account buttons and the button bar's buttons.
        auto covers = [&](const Rect& place) {
            // Gathered anew on each call, because the controls move with the frame. Hidden ones
            // are left out, as they cannot be covered.
            std::vector<Rect> controls;
            const Window& accounts = frame->Caption().CaptionButtons();
            if (accounts.Exists() && accounts.IsVisible()) controls.push_back(accounts.WindowRect());
            for (const Window* button : frame->ButtonBar().Children())
                if (button->IsVisible()) controls.push_back(button->WindowRect());
            return std::any_of(controls.begin(), controls.end(),
                               [&](const Rect& control) { return !control.Intersect(place).IsEmpty(); });
        };
        auto expectPlaced = [&] {
            const Rect shown = frame->WindowRect();
            // The box is 100 wide, so starting 104 left of the right edge leaves a gap of 4. With
            // a right edge at 1000 it spans 896 to 996.
            const Rect rule = Rect::FromSize(c.atLeftEdge ? shown.left : shown.right - 104, shown.top + 2, 100, 40);
            const Rect place = box.WindowRect();
            EXPECT_EQ(place.Width(), 100);
            EXPECT_EQ(place.Height(), 40);
            EXPECT_FALSE(covers(place));
            // The exact place is demanded only when no control lies there; otherwise the bounds
            // below must do.
            if (!covers(rule)) EXPECT_EQ(place, rule);
            EXPECT_GE(place.left, shown.left);
            EXPECT_LE(place.right, shown.right);
            EXPECT_LT(place.top, shown.top + 40) << "in the frame's top band";
        };
        expectPlaced();
        const Rect frameRect = frame->WindowRect();
        // A frame that changes size takes the box along.
        frame->Move(Rect::FromSize(frameRect.left, frameRect.top, 800, 600));
        ProcessPendingEvents();
        expectPlaced();
        // So does a move that keeps the size.
        frame->Move(Rect::FromSize(frameRect.left + 50, frameRect.top + 30, 800, 600));
        ProcessPendingEvents();
        expectPlaced();
        // The same command hides the box again; its window is kept, so the reference can still be
        // asked.
        ASSERT_TRUE(PickMenuBarItemOf(*frame, CTitleBox::ID_SHOW_BIAO));
        EXPECT_FALSE(frame->TitleBox().IsShown());
        EXPECT_FALSE(box.IsVisible());
        // Ends this frame, and the box reference with it, and lets the pending events run out
        // before the next skin type gets a frame of its own.
        frame.reset();
        ProcessPendingEvents();
    }
}
