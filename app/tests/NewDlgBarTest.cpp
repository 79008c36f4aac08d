/*
 * Drives a button bar on a plain owner window by sending mouse messages straight to its buttons
 * and reading pixels from their back buffers. The fixture copies the shipped pictures into a
 * temporary install folder, and MakeBar then creates the owner and the bar, so a test that wants
 * other pictures has to write them before that call. The owner logs the commands it receives,
 * which shows whether a click got through. Further tests set the page node the bar asks for and
 * check which buttons are enabled, shown and where they stand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/NewDlgBar.h"
#include "app/tests/FrameFixture.h"
#include "chart/ChartNode.h"
#include "pages/PageViewType.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kReturn = 33657;
constexpr uint32_t kReturnPointedAt = 5165;
constexpr uint32_t kReturnNormal = 1165;

// Notes the commands the bar sends.
class CommandLog : public Window {
public:
    std::vector<uint32_t> ids;

protected:
    bool OnCommand(uint32_t id, uint32_t) override {
        ids.push_back(id);
        return true;
    }
};

// A bar on a frame-sized window, with the shipped pictures and skin.
class NewDlgBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before a window is created.
        EnsureTestApplication();
        // The pictures are copied, so a test can overwrite one without touching the shipped files.
        for (const char* folder : {"RES", "IMAGE"})
            std::filesystem::copy(ShippedInstallFolder() / folder, install.Path() / folder,
                                  std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // The windows are destroyed while the objects behind them are still alive, and what that
        // leaves in the queue is handled before the members go. A test that created no window
        // skips the destruction.
        if (owner.Exists()) owner.Destroy();
        ProcessPendingEvents();
    }
    // Not part of SetUp, so that a test can change pictures or add its own before the bar loads
    // them. An assertion that fails here ends only this helper.
    void MakeBar() {
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 1400, 200), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(bar.CreateBar(&owner));
    }
    Window& Button(uint32_t id) {
        Window* button = bar.ButtonOf(id);
        EXPECT_NE(button, nullptr) << id;
        return *button;
    }
    // The point is in the button's own coordinates, so negative values lie outside it. The message
    // has been handled when the call returns.
    void Send(uint32_t id, uint32_t message, Point at) {
        Button(id).SendMessage(message, 0, MakeLParam(at.x, at.y));
    }
    ColorRef Shown(uint32_t id, Point at) {
        // Paints what is still outstanding, since the back buffer would otherwise hold the picture
        // from before the last message.
        Button(id).UpdateWindow();
        return Button(id).BackBuffer().GetPixel(at.x, at.y);
    }

    // Declared first and so destroyed last, after the windows that use its pictures.
    platform::ScopedInstallFolder install;
    CommandLog owner;
    CNewDlgBar bar;
};

// A pixel where the two pictures differ; the pictures fill their buttons.
std::optional<Point> DifferingPixel(const Bitmap& a, const Bitmap& b) {
    // Scans row by row and returns the first difference. Only at such a pixel can a single colour
    // tell which picture is shown. The result is empty when the pictures are equal.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return Point{x, y};
    return std::nullopt;
}

bool IsGrey(ColorRef color) { return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color); }

enum class Picture { Normal, PointedAt };

struct PointerCase {
    const char* name;
    std::vector<uint32_t> messages;  // all at the probe pixel
    Picture expected;
};

}  // namespace

TEST_F(NewDlgBarTest, ButtonShowsThePointedAtPictureOnlyWhileThePointerIsOverItOrHoldsIt) {
    MakeBar();
    const Bitmap normal = *LoadNumberedBitmap(kReturnNormal);
    const Bitmap pointedAt = *LoadNumberedBitmap(kReturnPointedAt);
    const std::optional<Point> probe = DifferingPixel(normal, pointedAt);
    ASSERT_TRUE(probe);
    // The pairs differ in one thing each: a leave drops the pointed-at picture after a plain move,
    // but not while the button is held, and after a click it takes the leave to drop it.
    const PointerCase cases[] = {
        {"untouched", {}, Picture::Normal},
        {"pointer over", {WM_MOUSEMOVE}, Picture::PointedAt},
        {"pointer left", {WM_MOUSEMOVE, WM_MOUSELEAVE}, Picture::Normal},
        {"held", {WM_LBUTTONDOWN}, Picture::PointedAt},
        {"held, pointer left", {WM_LBUTTONDOWN, WM_MOUSELEAVE}, Picture::PointedAt},
        {"clicked, pointer still over", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}, Picture::PointedAt},
        {"clicked, then left", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE}, Picture::Normal},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t message : c.messages) Send(kReturn, message, *probe);
        const Bitmap& expected = c.expected == Picture::Normal ? normal : pointedAt;
        EXPECT_EQ(Shown(kReturn, *probe), expected.GetPixel(probe->x, probe->y));
        // Back to rest for the next case.
        Send(kReturn, WM_LBUTTONUP, Point{-1, -1});
        // The release above lies outside the button, so it ends a hold without counting as a
        // click; the leave then takes back the pointed-at state.
        Send(kReturn, WM_MOUSELEAVE, *probe);
    }
}

TEST_F(NewDlgBarTest, PointerMovingOffAButtonUnderCaptureDropsThePointedAtPicture) {
    MakeBar();
    const Bitmap normal = *LoadNumberedBitmap(kReturnNormal);
    const std::optional<Point> probe = DifferingPixel(normal, *LoadNumberedBitmap(kReturnPointedAt));
    ASSERT_TRUE(probe);
    auto& button = static_cast<CButtonST&>(Button(kReturn));
    Send(kReturn, WM_MOUSEMOVE, *probe);
    EXPECT_TRUE(button.IsPointedAt());
    // Five pixels past the right edge: with the mouse captured, moves outside the button still
    // reach it, so the position must end the state without a leave message.
    Send(kReturn, WM_MOUSEMOVE, Point{button.ClientRect().right + 5, probe->y});
    EXPECT_FALSE(button.IsPointedAt());
    EXPECT_EQ(Shown(kReturn, *probe), normal.GetPixel(probe->x, probe->y));
}

TEST_F(NewDlgBarTest, TransparentColoursShowTheBarSkinAtTheButtonsPlace) {
    // Left half the transparent colour, right half a plain one.
    auto halves = [](ColorRef transparent, ColorRef plain) {
        // The picture is 54 by 48 pixels. Columns 0 to 26 get the transparent colour and 27 to 53
        // stay plain, so the probes at x = 5 and x = 40 fall into different halves.
        Bitmap picture(54, 48, plain);
        {
            // The device context lives in its own block, so it has let go of the picture before
            // that is returned.
            DeviceContext dc(picture);
            dc.FillSolidRect(Rect{0, 0, 27, 48}, transparent);
        }
        return picture;
    };
    // White is the transparent colour of the normal picture and black that of the pointed-at one,
    // so each file tests its own. Both must be written before the bar is made.
    ASSERT_TRUE(halves(Rgb(255, 255, 255), Rgb(200, 0, 0)).SaveFile("RES\\1165.bmp"));
    ASSERT_TRUE(halves(Rgb(0, 0, 0), Rgb(0, 200, 0)).SaveFile("RES\\5165.bmp"));
    MakeBar();
    // The bar is painted first, because its back buffer serves as the expected skin below.
    bar.UpdateWindow();
    Window& button = Button(kReturn);
    // The button's corner in the bar's coordinates. A probe at (5, 30) in the button is compared
    // with the bar's pixel at origin + (5, 30).
    const Point origin = bar.ScreenToClient(Point{button.WindowRect().left, button.WindowRect().top});
    struct Case {
        const char* name;
        bool pointedAt;
        Point at;
        std::optional<ColorRef> plain;  // empty: the skin shows
    };
    const Case cases[] = {
        {"normal, white part", false, {5, 30}, std::nullopt},
        {"normal, plain part", false, {40, 30}, Rgb(200, 0, 0)},
        {"pointed at, black part", true, {5, 30}, std::nullopt},
        {"pointed at, plain part", true, {40, 30}, Rgb(0, 200, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(kReturn, c.pointedAt ? WM_MOUSEMOVE : WM_MOUSELEAVE, c.at);
        const ColorRef skin = bar.BackBuffer().GetPixel(origin.x + c.at.x, origin.y + c.at.y);
        // A plain part must show its own colour; a transparent one has no colour in the table and
        // falls back to the skin's pixel.
        EXPECT_EQ(Shown(kReturn, c.at), c.plain.value_or(skin));
    }
    // The skin is not one colour, so the right part of it had to be found.
    const Bitmap& skin = bar.BackBuffer();
    // With a skin of one colour, a button that copied the wrong part of it would pass the cases
    // above.
    EXPECT_NE(skin.GetPixel(origin.x + 5, origin.y + 2), skin.GetPixel(origin.x + 5, origin.y + 40));
}

TEST_F(NewDlgBarTest, ClickSendsTheButtonIdToTheFrameOnlyWhenReleasedOverAnEnabledButton) {
    MakeBar();
    struct Case {
        const char* name;
        bool enabled;
        Point releasedAt;
        bool sends;
    };
    const Case cases[] = {
        {"released over it", true, {10, 10}, true},
        {"released beside it", true, {-3, 10}, false},
        {"disabled", false, {10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps growing, so it is emptied before each case.
        owner.ids.clear();
        Button(kReturn).Enable(c.enabled);
        Send(kReturn, WM_LBUTTONDOWN, Point{10, 10});
        // The press is at (10, 10) in each case; only the place of the release differs. At x = -3
        // it is left of the button.
        Send(kReturn, WM_LBUTTONUP, c.releasedAt);
        EXPECT_EQ(owner.ids, c.sends ? std::vector<uint32_t>{kReturn} : std::vector<uint32_t>{});
        // The mouse must be free again after each case, also when no command was sent.
        EXPECT_EQ(Window::CaptureWindow(), nullptr);
    }
}

TEST_F(NewDlgBarTest, DisabledButtonShowsItsNormalPictureInGreyAndIgnoresThePointer) {
    MakeBar();
    const Bitmap normal = *LoadNumberedBitmap(kReturnNormal);
    const std::optional<Point> probe = DifferingPixel(normal, *LoadNumberedBitmap(kReturnPointedAt));
    ASSERT_TRUE(probe);
    const ColorRef enabledColour = Shown(kReturn, *probe);
    // Were the normal picture already grey at this pixel, the check for grey further down would
    // prove nothing.
    ASSERT_FALSE(IsGrey(enabledColour));
    // The layer sends no enable message: who disables a button repaints it, as the bar does.
    Button(kReturn).Enable(false);
    Button(kReturn).Invalidate();
    Send(kReturn, WM_MOUSEMOVE, *probe);
    EXPECT_FALSE(static_cast<CButtonST&>(Button(kReturn)).IsPointedAt());
    const ColorRef disabledColour = Shown(kReturn, *probe);
    EXPECT_TRUE(IsGrey(disabledColour));
    EXPECT_NE(disabledColour, enabledColour);
}

TEST_F(NewDlgBarTest, DrawingToolButtonIsDisabledOnAnUnzoomedPageOfViewType24) {
    MakeBar();
    CChartNode root;
    CChartNode child;
    child.m_pParent = &root;
    struct Case {
        const char* name;
        int32_t viewType;
        int32_t rootZoom;
        const CChartNode* node;
        bool enabled;
    };
    // Together the cases show that the button is disabled only when there is a page node, its view
    // type is TQRoot and its page is not zoomed.
    const Case cases[] = {
        {"no current page", PageViewType::TQRoot, 0, nullptr, true},
        {"a TQ root, not zoomed", PageViewType::TQRoot, 0, &root, false},
        {"a TQ root, zoomed", PageViewType::TQRoot, 1, &root, true},
        {"another view type", PageViewType::HistoryChart, 0, &root, true},
        {"split page node, its page zoomed", PageViewType::TQRoot, 1, &child, true},
        {"split page node, its page not zoomed", PageViewType::TQRoot, 0, &child, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both nodes get the view type but only the root gets the zoom. The two cases with the
        // child therefore show that the zoom is taken from the top of the page and not from the
        // split node.
        root.m_nPageViewType = child.m_nPageViewType = c.viewType;
        root.m_nZoom = c.rootZoom;
        bar.SetPageNodeSource([&c] { return c.node; });
        bar.UpdateButtonStates();
        EXPECT_EQ(Button(CNewDlgBar::kDrawingToolButton).IsEnabled(), c.enabled);
    }
}

TEST_F(NewDlgBarTest, ButtonStatesFollowTheRulesOnceTheEventLoopHasHandledSomething) {
    MakeBar();
    CChartNode page;
    page.m_nPageViewType = PageViewType::TQRoot;
    bar.SetPageNodeSource([&page] { return &page; });
    // Put into the wrong state by hand; that it comes back enabled shows that the rules ran
    // without a direct call to UpdateButtonStates.
    Button(1447).Enable(false);
    // The states are refreshed after the loop has handled something, so activity is reported here
    // instead of waiting for a real event.
    NoteActivity();
    EXPECT_TRUE(ProcessEventsUntil([&] { return Button(1447).IsEnabled(); }));
    EXPECT_FALSE(Button(CNewDlgBar::kDrawingToolButton).IsEnabled());
}

TEST_F(NewDlgBarTest, HiddenControlsOfTheTemplateExistButAreNotShown) {
    MakeBar();
    // A child of a hidden window does not count as visible, so the owner is shown first. The
    // return button at the end proves that the hidden ones are hidden for themselves.
    owner.Show(ShowCommand::Show);
    for (uint32_t id : {CNewDlgBar::kDrawingToolButton, 11003u, 1503u, 1511u, 32916u, 33061u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Button(id).IsVisible());
    }
    EXPECT_TRUE(Button(kReturn).IsVisible());
}

TEST_F(NewDlgBarTest, TradingPanelButtonKeepsItsMarginFromTheFramesRightEdge) {
    MakeBar();
    owner.Show(ShowCommand::Show);
    // The width shrinks and then grows past the first one, so the margin must follow the edge in
    // both directions.
    for (int width : {1400, 1000, 1600}) {
        SCOPED_TRACE(width);
        owner.Move(Rect::FromSize(0, 0, width, 200));
        // The bar is fitted to the owner's client width by hand. It starts at 0, so x values in
        // the bar and in the owner's client area are the same and can be subtracted below.
        bar.Move(Rect{0, 0, owner.ClientRect().right, CNewDlgBar::kBarHeight});
        ProcessPendingEvents();
        const Rect place = Button(CNewDlgBar::kTradingPanelButton).WindowRect();
        const Point right = bar.ScreenToClient(Point{place.right, place.top});
        EXPECT_EQ(owner.ClientRect().right - right.x, CNewDlgBar::kTradingPanelRightMargin);
        EXPECT_EQ(right.y, CNewDlgBar::kTradingPanelTop);
    }
}

TEST_F(NewDlgBarTest, OnlyASelectionChangesTheBarsSectionARepaintLeavesIt) {
    MakeBar();
    struct Step {
        bool select;
        int index;
        int selected;
    };
    // A switch repaints the section left, then selects the one entered.
    const Step steps[] = {{true, 11, 11}, {false, 11, 11}, {true, 1, 1}, {false, 1, 1}, {true, 12, 12}, {false, 99, 12}};
    for (const Step& step : steps) {
        if (step.select)
            bar.SelectSection(step.index);
        else
            bar.RepaintSection(step.index);
        EXPECT_EQ(bar.SelectedSection(), step.selected) << step.index;
    }
}
