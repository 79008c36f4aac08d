// The community panel's filter as a person uses it, in the live section: a
// held click on the panel's filter button, the price box ticked and a range
// typed in the filter, taken with a held click on its 确定 picture.
#include <gtest/gtest.h>

#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "CommunityPanelApp.h"
#include "RetypeBox.h"
#include "account/LoginState.h"
#include "app/DevaApp.h"
#include "pages/RealTimeView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "testing/CommunityServicePeer.h"
#include "webpanels/CommunityService.h"
#include "webpanels/ZbptFilter.h"

using namespace platform::ui;

namespace {

std::vector<std::string> LadderPrices(CNewRightView& panel) {
    std::lock_guard lock(LiveReportLock());
    std::vector<std::string> prices;
    for (const tagLiveReportData& level : panel.Service()->LiveReportsLocked()) prices.push_back(level.strPrice);
    return prices;
}

class CommunityFilterByHand : public CommunityPanelApp {};

}  // namespace

TEST_F(CommunityFilterByHand, APriceRangeTypedInTheFilterAfterAHeldClickOnItsButtonLeavesTheLadderWithinIt) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    CCommunityServicePeer community(platform::ProfileGetString("server.ini", "ZBPTCFG", "SignWord", "", 64));
    ASSERT_TRUE(community.Start());
    platform::ProfileWriteString("server.ini", "ZBPTCFG", "InterFace", community.InterFace());
    community.SetLevels("00700", {{"380.000", "2", "10"}, {"381.000", "8", "3"}, {"385.000", "1", "1"}});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenLiveSection(frame));
    CNewRightView* panel = PanelOf<CRealTimeView>(frame, frame.PageBook().ShownRoot()->m_pFirstChild.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return LadderPrices(*panel).size() == 3; }, 15000)) << TodaysLog();
    // On the screen and in front, as a person has it: the window system takes the clicks and keys.
    frame.Show(ShowCommand::Show);
    frame.SetForegroundWindow();
    ProcessPendingEvents();

    bool ended = false;
    const WindowWatch watch = WhenShown<CZbptFilter>([&](CZbptFilter& filter) {
        EXPECT_TRUE(ClickButtonAsPerson(filter, CZbptFilter::IDC_PRICE_CHECK));
        RetypeAsPerson(filter, CZbptFilter::IDC_START_PRICE, "381");
        RetypeAsPerson(filter, CZbptFilter::IDC_END_PRICE, "386");
        CBitmapButton& ok = filter.PictureButton(1);
        ClickAsPerson(ok, Point{ok.ClientRect().Width() / 2, ok.ClientRect().Height() / 2});
        ended = IsModalEnded(filter);
        if (!ended) filter.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ClickButtonAsPerson(*panel, CNewRightView::kUserFilterCommand)) << "the panel's filter button";
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on 确定 closed the filter";
    EXPECT_TRUE(ProcessEventsUntil([&] { return LadderPrices(*panel).size() == 2; }, 15000));
    EXPECT_EQ(LadderPrices(*panel), (std::vector<std::string>{"381.000", "385.000"})) << "the levels within the typed range";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
