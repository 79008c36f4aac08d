/*
 * Runs the proxy settings sheet modally and checks its layout, its results and its painted
 * background. The fixture seeds the process-wide LoginSettings with a known proxy and puts the old
 * record back afterwards. Each test hands ScopedModalAnswer a callback that runs while DoModal is
 * open, so the checks inside it see live controls, and the value it returns acts as the button
 * pressed. What must survive closing is checked after DoModal returns.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "account/LoginSet.h"
#include "account/LoginSettings.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kBandColor = Rgb(0, 0, 255);
constexpr ColorRef kBodyColor = Rgb(0, 200, 0);

class ProxySheet : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The settings are one record shared by the whole process, so the copy is taken before the
        // first change; taking it later would leak the test proxy into other tests.
        saved_ = LoginSettings;
        LoginSettings.useAgentProxy = 1;
        LoginSettings.agentProxyPort = 1080;
        LoginSettings.httpProxyAddress = "proxy.lan";
    }
    void TearDown() override { LoginSettings = saved_; }
    // A failed ASSERT_TRUE in this void helper leaves the helper but not the calling test, which
    // then goes on without the picture.
    void WritePicture(const char* name, ColorRef color) {
        std::filesystem::create_directories(install_.Path() / "IMAGE" / "DlgBkg");
        ASSERT_TRUE(Bitmap(8, 8, color).SaveFile(std::string("IMAGE\\DlgBkg\\") + name));
    }
    // Where a control of the sheet stands in the sheet's client area.
    static Rect PlaceIn(const Window& sheet, const Window& control) {
        // WindowRect is in screen coordinates. Moving the sheet does not change a control's size,
        // so only the top-left corner is converted and the width and height are carried over.
        const Rect screen = control.WindowRect();
        return Rect::FromSize(sheet.ScreenToClient(screen.TopLeft()).x, sheet.ScreenToClient(screen.TopLeft()).y,
                              screen.Width(), screen.Height());
    }

    platform::ScopedInstallFolder install_;
    LoginSettingsRecord saved_;
};

}  // namespace

TEST_F(ProxySheet, TheProxyPageIsOnTheOnlyTabAndOnlyTheSheetsOwnButtonsShow) {
    CMyPropertySheet sheet;
    ScopedModalAnswer answer([&](Window&) {
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetTabText(0), "网络代理");
        EXPECT_TRUE(sheet.m_LoginSet.IsVisible());
        EXPECT_EQ(sheet.ItemText(CLoginSet::kHttpAddressEdit), "proxy.lan");
        // The qualified call reaches the base dialog's lookup, where the stock IDOK and IDCANCEL
        // buttons must be hidden; the sheet's own Item is used below for the two buttons that
        // replace them.
        EXPECT_FALSE(sheet.Dialog::Item(IDOK)->IsVisible());
        EXPECT_FALSE(sheet.Dialog::Item(IDCANCEL)->IsVisible());
        const Rect client = sheet.ClientRect();
        const Rect ok = PlaceIn(sheet, *sheet.Item(CMyPropertySheet::kOkButton));
        const Rect cancel = PlaceIn(sheet, *sheet.Item(CMyPropertySheet::kCancelButton));
        // Both buttons are 85 by 24 and hang from the bottom right corner: OK spans 186 to 101
        // from the right edge, Cancel 95 to 10, which leaves a gap of 6 between them.
        EXPECT_EQ(ok, (Rect{client.right - 186, client.bottom - 30, client.right - 101, client.bottom - 6}));
        EXPECT_EQ(cancel, (Rect{client.right - 95, client.bottom - 30, client.right - 10, client.bottom - 6}));
        return IDCANCEL;
    });
    sheet.DoModal();
}

// Both Cancel and the close box end with IDCANCEL, so m_Confirmed is what tells them apart: 1 for
// OK, 2 for Cancel, 0 when neither of the sheet's buttons was used.
TEST_F(ProxySheet, OnlyItsOkTakesThePagesValues) {
    struct Case {
        const char* name;
        int button;
        int result;
        int confirmed;
        int port;
    } cases[] = {
        {"确定", static_cast<int>(CMyPropertySheet::kOkButton), IDOK, 1, 7777},
        {"取消", static_cast<int>(CMyPropertySheet::kCancelButton), IDCANCEL, 2, 1080},
        {"close box", IDCANCEL, IDCANCEL, 0, 1080},
    };
    for (const Case& c : cases) {
        CMyPropertySheet sheet;
        ScopedModalAnswer answer([&](Window&) {
            // The port is typed in each case, so a value still at 1080 afterwards shows that the
            // page's text was not taken.
            sheet.SetItemText(CLoginSet::kAgentPortEdit, "7777");
            return c.button;
        });
        EXPECT_EQ(sheet.DoModal(), c.result) << c.name;
        EXPECT_EQ(sheet.m_Confirmed, c.confirmed) << c.name;
        EXPECT_EQ(sheet.m_LoginSet.Values().agentProxyPort, c.port) << c.name;
    }
}

// The body picture depends on the band picture: with only the body file present, neither is drawn.
TEST_F(ProxySheet, TheBackgroundPicturesNeedTheBottomBar) {
    struct Case {
        const char* name;
        bool band, body;
        bool bandShown, bodyShown;
    } cases[] = {
        {"both", true, true, true, true},
        {"no body", true, false, true, false},
        {"no bottom bar", false, true, false, false},
    };
    for (const Case& c : cases) {
        // Pictures left by the previous case would otherwise still be found and decide this one.
        std::filesystem::remove_all(install_.Path() / "IMAGE");
        if (c.band) WritePicture("bottom_bar_bg.bmp", kBandColor);
        if (c.body) WritePicture("colorful_bg.bmp", kBodyColor);
        CMyPropertySheet sheet;
        ScopedModalAnswer answer([&](Window&) {
            // The repaint is forced here so that the back buffer holds a finished picture before
            // its pixels are read.
            sheet.Invalidate();
            sheet.UpdateWindow();
            const Rect client = sheet.ClientRect();
            const Bitmap& image = sheet.BackBuffer();
            EXPECT_EQ(image.GetPixel(2, client.bottom - 2) == kBandColor, c.bandShown) << c.name;
            // Together with the next check this pins the band's top edge: the row kBottomBarHeight
            // above the bottom belongs to the band, the row just above that does not.
            EXPECT_EQ(image.GetPixel(2, client.bottom - CMyPropertySheet::kBottomBarHeight) == kBandColor,
                      c.bandShown)
                << c.name << ": the band is 38 pixels high";
            EXPECT_NE(image.GetPixel(2, client.bottom - CMyPropertySheet::kBottomBarHeight - 1), kBandColor) << c.name;
            EXPECT_EQ(image.GetPixel(2, 2) == kBodyColor, c.bodyShown) << c.name;
            return IDCANCEL;
        });
        sheet.DoModal();
    }
}
