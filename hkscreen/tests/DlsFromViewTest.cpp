// The teletext form in a pane of any size: it keeps its template's size and
// scrolls, as a form view does, in the directions the pane is smaller.
#include <gtest/gtest.h>

#include <memory>

#include "hkscreen/DlsFromView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Gives each test a shown popup of 1200 by 900 with the form in it, and takes both down again.
class DlsFromViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1200, 900}, WS_POPUP));
        host.Show(ShowCommand::Show);
        owned = std::make_unique<CDlsFromView>();
        ASSERT_TRUE(owned->Create(&host, Rect{0, 0, 1000, 800}));
    }
    void TearDown() override {
        // The form is released while its host window still exists; what the two left in the event
        // queue is processed after that.
        owned.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    // Gives the control's top left corner in the form's client coordinates, so scrolling shows as
    // a moved point. The id must name a control of the form, as the pointer is used at once.
    Point PlaceOf(uint32_t id) const {
        const Window* control = owned->Item(id);
        return owned->ScreenToClient(control->ClientToScreen(Point{0, 0}));
    }

    Window host;
    // Made once the application is there: the template's font needs it.
    std::unique_ptr<CDlsFromView> owned;
};

}  // namespace

TEST_F(DlsFromViewTest, ThePaneSmallerThanTheTemplateShowsTheBarOfEachDirectionItIsShortIn) {
    CDlsFromView& form = *owned;
    const Size design = form.DesignSize();
    ASSERT_GT(design.width, 100);
    // The exact template size is the boundary and shows no bar. Where one direction is 60 short,
    // the other has 40 to spare, which leaves room for the thickness of the one bar.
    struct Case {
        int width, height;
        bool horizontal, vertical;
    } cases[] = {
        {design.width + 40, design.height + 40, false, false},
        {design.width, design.height, false, false},
        {design.width - 60, design.height + 40, true, false},
        {design.width + 40, design.height - 60, false, true},
        {design.width - 60, design.height - 60, true, true},
    };
    for (const Case& c : cases) {
        form.Move(Rect{0, 0, c.width, c.height});
        EXPECT_EQ(form.ScrollBar(false).IsVisible(), c.horizontal) << c.width << " x " << c.height;
        EXPECT_EQ(form.ScrollBar(true).IsVisible(), c.vertical) << c.width << " x " << c.height;
    }
}

TEST_F(DlsFromViewTest, ScrollingMovesTheControlsAndAFullSizedPaneBringsThemBack) {
    CDlsFromView& form = *owned;
    const Size design = form.DesignSize();
    const Point home = PlaceOf(1016);
    form.Move(Rect{0, 0, design.width + 40, design.height - 100});
    form.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(form.ScrollOffset().y, 20);
    EXPECT_EQ(PlaceOf(1016).y, home.y - 20) << "the price field moves up by a line";
    EXPECT_EQ(PlaceOf(1016).x, home.x);
    form.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // The pane is 100 short in height. A horizontal bar would take its thickness off the page as
    // well; without one the largest offset is 100.
    const int page = design.height - 100 - (form.ScrollBar(false).IsVisible() ? form.ScrollBar(true).CellSize() : 0);
    EXPECT_EQ(form.ScrollOffset().y, design.height - page) << "the template's bottom at the pane's";
    // A pane larger than the template leaves nothing to scroll, so the offset has to return to 0
    // and the controls with it.
    form.Move(Rect{0, 0, design.width + 40, design.height + 40});
    EXPECT_EQ(form.ScrollOffset().y, 0);
    EXPECT_EQ(PlaceOf(1016).y, home.y);
}
