// The news settings dialog, the category dialog it opens and the news type
// dialog of the headline ticker in the running terminal, each opened by its
// control and looked at as it shows: their pictures are drawn, not left
// white.
#include <gtest/gtest.h>

#include <string>

#include "DialogButtonClick.h"
#include "NewsAppFixture.h"
#include "PageMenuPick.h"
#include "news/DlgSetNewsTab.h"
#include "news/DlgSetNewsType.h"
#include "news/NewsCategoryDialogs.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kNewsMenuButton = 33687;

bool IsWhite(ColorRef color) { return RedOf(color) > 0xF0 && GreenOf(color) > 0xF0 && BlueOf(color) > 0xF0; }
bool IsDark(ColorRef color) { return (RedOf(color) + GreenOf(color) + BlueOf(color)) / 3 < 0x60; }

// Where a dialog's look is read: a point and what it must show there.
struct Probe {
    const char* what;
    int x, y;  // from the left or, when negative, from the right; likewise down or up
    bool (*holds)(ColorRef);
};

bool NotWhite(ColorRef color) { return !IsWhite(color); }

void ExpectLook(const Window& dialog, const char* name, std::initializer_list<Probe> probes) {
    const Bitmap shown = RenderClientArea(dialog);
    for (const Probe& probe : probes) {
        const int x = probe.x >= 0 ? probe.x : shown.Width() + probe.x;
        const int y = probe.y >= 0 ? probe.y : shown.Height() + probe.y;
        EXPECT_TRUE(probe.holds(shown.GetPixel(x, y))) << name << ": " << probe.what << " at " << x << "," << y;
    }
}

TEST_F(NewsViewApp, TheNewsSettingsAndTheCategoryDialogItOpensShowTheirPictures) {
    ASSERT_TRUE(StartOnTheNewsView());
    CChildFrame& page = *frame->PageBook().ShownFrame();
    int settings = 0, categories = 0;
    ScopedModalAnswer answer([&](Window& window) {
        if (auto* dialog = dynamic_cast<CDlgSetNewsTab*>(&window)) {
            if (settings++ > 0) return IDCANCEL;
            ExpectLook(*dialog, "新闻设置", {{"the body beside the tree", 3, 100, NotWhite},
                                            {"the bottom bar", -5, -20, IsDark},
                                            {"the button row's band", -6, 12, NotWhite}});
            ClickButton(*dialog, CDlgSetNewsTab::IDC_ADD_CATEGORY);
            return IDCANCEL;
        }
        if (auto* dialog = dynamic_cast<CDlgAddNewsType*>(&window)) {
            ++categories;
            ExpectLook(*dialog, "分类组合", {{"the band at the top", -8, 8, NotWhite},
                                            {"the white body", 8, -60, IsWhite},
                                            {"the bottom bar", 5, -10, IsDark}});
        }
        return IDCANCEL;
    });
    ASSERT_TRUE(PickFromPageMenu(page, *newsView, {"设  置", "新闻设置"}));
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(categories, 1) << "分类组合 opens the category dialog";
}

TEST_F(NewsViewApp, TheTickersNewsTypeDialogShowsItsBandOfColours) {
    StartApp();
    int shown = 0;
    ScopedModalAnswer answer([&](Window& window) {
        if (auto* dialog = dynamic_cast<CDlgSetNewsType*>(&window)) {
            ++shown;
            ExpectLook(*dialog, "新闻滚动", {{"the band at the top", -8, 30, NotWhite},
                                            {"the bottom bar", 5, -10, IsDark}});
        }
        return IDCANCEL;
    });
    // The system bar's news drop-down, then its "新闻滚动".
    ASSERT_TRUE(frame->ToolBars().SystemBar().IsButtonDropDown(kNewsMenuButton));
    SetPopupAnswerForTests([](const Menu& menu) { return FindCommand(menu, "新闻滚动"); });
    frame->ToolBars().SystemBar().PressDropDown(kNewsMenuButton);
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_EQ(shown, 1);
}

}  // namespace
