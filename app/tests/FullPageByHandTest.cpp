// The shipped full-page news page as a person uses it: a click on its pane,
// a digit typed there opens the layout chooser with it, the rest of the
// number typed and taken with a held click on 确定.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NewsAppFixture.h"
#include "ShippedPageOpener.h"
#include "news/FullPageNews.h"
#include "news/MyFullPage.h"
#include "pages/Tree.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The terminal on its start page, on the screen so that the window system
// takes a person's clicks and keys, the shipped layouts in its folder.
class FullPageByHand : public NewsViewApp {
protected:
    void SetUp() override {
        NewsViewApp::SetUp();
        std::filesystem::copy(ShippedInstallFolder() / "fullpage", install.Path() / "fullpage",
                              std::filesystem::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(StartApp());
        frame->Show(ShowCommand::Show);
        ProcessPendingEvents();
    }
};

}  // namespace

TEST_F(FullPageByHand, ADigitTypedOnTheClickedPaneOpensTheChooserAndTheNumberTypedThereIsShownAfterAHeldClick) {
    auto* page = dynamic_cast<CFullPageNews*>(OpenShippedPageView(*frame, "FPAGE"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->LayoutName(), "0780");
    const Rect pane = page->ClientRect();
    // NOTE: offscreen nothing hands the keyboard back to the frame when the
    // open-page dialog goes, as the window system does on a desktop.
    frame->SetForegroundWindow();
    ProcessPendingEvents();
    ClickAsPerson(*page, Point{pane.Width() / 3, pane.Height() / 3});
    ASSERT_TRUE(page->HasFocus()) << "the clicked pane takes the keys";

    std::string offered, typed;
    bool ended = false;
    const WindowWatch watch = WhenShown<CMyFullPage>([&](CMyFullPage& chooser) {
        offered = chooser.NameEdit().Text();
        TypeAsPerson("86");
        typed = chooser.NameEdit().Text();
        // A number the chooser does not list would stop at its notice.
        if (typed == "786") EXPECT_TRUE(ClickButtonAsPerson(chooser, IDOK));
        ended = IsModalEnded(chooser);
        if (!ended) chooser.EndDialog(IDCANCEL);
    });
    TypeAsPerson("7");
    ProcessPendingEvents();
    ASSERT_TRUE(watch.Acted()) << "the digit typed on the clicked pane opened the chooser";
    EXPECT_EQ(offered, "7") << "the chooser starts from the typed digit";
    EXPECT_EQ(typed, "786") << "the next digits follow the first";
    EXPECT_TRUE(ended) << "the held click on 确定 closed the chooser";
    EXPECT_EQ(page->LayoutName(), "0786");
    RenderClientArea(*page);
    ASSERT_FALSE(page->Lines().empty());
    EXPECT_NE(page->Lines().front().find("恒生指数期权"), std::string::npos) << "the chosen page is shown";
}
