/*
 * Runs the login dialog against test peers and judges it by the pixels it draws, not by its
 * settings alone. The fixture builds a scratch install, starts the peers and then the login, and
 * hands each test a dialog that is already visible. The tests render the client area to a bitmap,
 * find a control's rectangle in the same client coordinates, and count or compare colours there.
 * Install, key path and peers must be ready before the login starts, and the login must end before
 * they go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "FrameFixture.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "account/StoredPassword.h"
#include "account/UILoginThread.h"
#include "platform/ui/TestSupport.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// The login dialog as start-up shows it, with the shipped face and pictures,
// against the demo provider's services on the loopback.
class LoginDialogSkin : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        for (const char* folder : {"CODE", "RES", "IMAGE"})
            std::filesystem::copy(ShippedInstallFolder() / folder, install.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        for (const char* file : {"strings.txt", "server.ini", "setup.ini"})
            std::filesystem::copy_file(ShippedInstallFolder() / file, install.Path() / file);
        // A sibling of the install folder, so a folder "abc" gets "abc-key" beside it; being
        // outside the install, it has to be removed by TearDown itself.
        keyFolder = install.Path().parent_path() / (install.Path().filename().string() + "-key");
        SetPasswordKeyFileForTests((keyFolder / "login.key").string());
        peers = std::make_unique<CLoginPeers>(install.Path(), LoginReplyContent{}, DemoAccounts(install.Path()));
        ASSERT_TRUE(peers->Start());
        peers->WriteServerIni();
        platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
        g_bGuestLogin = 0;
        // These globals outlive a test, so they are set before the login starts and put back in
        // TearDown.
        StartupDone = 0;
        login.Start();
        // The pointer stays null until the login has made its dialog, hence the null test first.
        // If the wait fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(ProcessEventsUntil([&] { return login.m_pLoginDlg != nullptr && login.m_pLoginDlg->IsVisible(); }));
        dialog = login.m_pLoginDlg;
    }
    void TearDown() override {
        login.End();
        g_bGuestLogin = 0;
        StartupDone = 0;
        SetPasswordKeyFileForTests({});
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // can't be removed does not fail the test.
        std::error_code error;
        std::filesystem::remove_all(keyFolder, error);
        ProcessPendingEvents();
    }
    // A control's place in the dialog's client area.
    Rect PlaceOf(uint32_t id) const {
        // Only the corner is translated, the size is kept: a control at screen (300, 220) in a
        // client area starting at (100, 80) lies at (200, 140). The id must belong to an existing
        // control.
        const Window* control = dialog->Item(id);
        const Rect screen = control->WindowRect();
        const Point topLeft = dialog->ScreenToClient(screen.TopLeft());
        return Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height());
    }
    // The colour most pixels of the place have, and how many of them have it.
    static std::pair<ColorRef, int> CommonestColour(const Bitmap& shown, const Rect& place) {
        // Needs a place that is not empty, since the largest entry is dereferenced unchecked. On a
        // tie the lowest colour value wins, as the map is ordered and max_element keeps the first.
        std::map<ColorRef, int> counts;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) ++counts[shown.GetPixel(x, y)];
        const auto commonest = std::max_element(counts.begin(), counts.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        return *commonest;
    }
    static int CountPixels(const Bitmap& shown, const Rect& place, bool (*kind)(ColorRef)) {
        int count = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) count += kind(shown.GetPixel(x, y)) ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order, so the login goes before the peers, and the peers
    // before the install folder they were given.
    platform::ScopedInstallFolder install;
    std::filesystem::path keyFolder;
    std::unique_ptr<CLoginPeers> peers;
    CUILoginThread login;
    // Borrowed from the login, which must not have ended while a test uses it.
    CNewLoginDlg* dialog = nullptr;
};

bool IsLight(ColorRef colour) { return RedOf(colour) > 170 && GreenOf(colour) > 170 && BlueOf(colour) > 170; }
// Blue must lead red by more than 80, which keeps white and grey out: blue 200 passes with red
// 119, not with red 120. Green is not looked at.
bool IsAccent(ColorRef colour) { return BlueOf(colour) > 180 && BlueOf(colour) > RedOf(colour) + 80; }
bool IsDark(ColorRef colour) { return RedOf(colour) < 80 && GreenOf(colour) < 80 && BlueOf(colour) < 90; }

}  // namespace

// The check box and the link are drawn on the dark face, as its painted
// parts are: the face shows through their backs, the check box's label is
// light, the link is in the accent colour.
TEST_F(LoginDialogSkin, TheCheckBoxAndTheLinkLieOnTheFaceInItsColours) {
    const std::optional<Bitmap> face = Bitmap::LoadFile("IMAGE\\TQ\\login_bg.bmp");
    ASSERT_TRUE(face);
    const Bitmap shown = RenderClientArea(*dialog);
    struct Case {
        uint32_t control;
        bool (*lettering)(ColorRef);
    };
    for (const Case& c : {Case{CNewLoginDlg::kRememberCheck, IsLight}, Case{CNewLoginDlg::kForgotPasswordLink, IsAccent}}) {
        SCOPED_TRACE(c.control);
        const Rect place = PlaceOf(c.control);
        ASSERT_FALSE(place.IsEmpty());
        const auto [background, count] = CommonestColour(shown, place);
        EXPECT_TRUE(IsDark(background)) << std::hex << background;
        // The place serves as face coordinates too, so the picture must be drawn unscaled from the
        // client's corner. A control filling its back with another dark colour passes the check
        // above but fails here.
        EXPECT_EQ(background, face->GetPixel(place.right - 1, place.bottom - 1)) << "the face shows through";
        EXPECT_GT(CountPixels(shown, place, c.lettering), 10) << "its text in the skin's colour";
        // Counts neutral greys from 201 to 249: (240, 240, 240) is caught, while pure white
        // lettering and a tinted (240, 240, 245) are not.
        EXPECT_EQ(CountPixels(shown, place, [](ColorRef colour) {
                      return RedOf(colour) > 200 && GreenOf(colour) > 200 && BlueOf(colour) > 200 &&
                             RedOf(colour) == GreenOf(colour) && GreenOf(colour) == BlueOf(colour) &&
                             RedOf(colour) < 250;
                  }),
                  0)
            << "none of the toolkit's light grey";
    }
}

// The status line and the progress bar stay hidden, and the face marks no
// place for them: no edge runs along where they would be.
TEST_F(LoginDialogSkin, TheHiddenStatusLineAndProgressBarLeaveNoMarkOnTheFace) {
    const Bitmap shown = RenderClientArea(*dialog);
    for (const uint32_t id : {CNewLoginDlg::kStatusLabel, CNewLoginDlg::kProgress}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(dialog->Item(id)->IsVisible());
        // Dialog units, turned into pixels by MapDialogRect.
        const Rect place = dialog->MapDialogRect(id == CNewLoginDlg::kStatusLabel ? Rect::FromSize(56, 20, 212, 18)
                                                                                  : Rect::FromSize(27, 253, 8, 16));
        // The largest channel difference from the left neighbour: (20, 24, 40) beside (22, 24, 49)
        // gives 9, over the limit of 6. At the place's left and right this pair straddles its
        // border.
        auto step = [&](int x, int y) {
            const ColorRef a = shown.GetPixel(x, y), b = shown.GetPixel(x - 1, y);
            return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                             std::abs(BlueOf(a) - BlueOf(b))});
        };
        int sharpest = 0;
        // Stays two rows off the corners and within the bitmap, as the place may reach below the
        // client area.
        for (int y = place.top + 2; y < std::min(place.bottom, shown.Height()) - 2; ++y)
            for (const int x : {place.left, place.right}) sharpest = std::max(sharpest, step(x, y));
        EXPECT_LE(sharpest, 6) << "an edge along the place's side";
    }
}

// After a login the dialog stays up, its busy animation playing the
// numbered picture frame after frame, until the shell closes it.
TEST_F(LoginDialogSkin, TheBusyAnimationPlaysItsNumberedPictureWhileTheLoginHoldsTheDialog) {
    const AnimationControl& busy = dialog->BusyAnimation();
    EXPECT_FALSE(busy.IsPlaying()) << "stopped until a confirm";
    EXPECT_FALSE(busy.IsVisible());
    EXPECT_GT(busy.FrameCount(), 1);

    dialog->OnConfirm();  // nothing typed: refused at once
    EXPECT_FALSE(busy.IsPlaying());
    EXPECT_FALSE(busy.IsVisible());

    dialog->OnGuestLogin();
    ASSERT_EQ(login.WaitForLogin(), LoginOutcome::LoggedIn);
    EXPECT_TRUE(busy.IsVisible());
    EXPECT_TRUE(busy.IsPlaying());
    const Rect place = PlaceOf(CNewLoginDlg::kBusyAnimation);
    const int first = busy.CurrentFrame();
    const Bitmap before = RenderClientArea(*dialog);
    // Waits for another frame number, not for a set time, so the animation's speed doesn't matter;
    // with a single frame it would never end well, hence the frame count check above.
    ASSERT_TRUE(ProcessEventsUntil([&] { return busy.CurrentFrame() != first; }));
    const Bitmap after = RenderClientArea(*dialog);
    int changed = 0;
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x) changed += before.GetPixel(x, y) != after.GetPixel(x, y);
    EXPECT_GT(changed, 20) << "the next frame is drawn";
    login.Finish();
}
