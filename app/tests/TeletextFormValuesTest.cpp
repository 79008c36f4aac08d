// The Hong Kong teletext form (Ctrl+O → 默认页面 → HKFORM) in the running
// terminal: the feed's widest queue volumes and order counts and a price
// with three decimals show whole, and its page menu leads to the
// communication settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HongKongScreenFixture.h"
#include "PageMenuPick.h"
#include "account/LoginSet.h"
#include "hkscreen/DlsFromView.h"
#include "market/ManageHistoryData.h"
#include "pages/ChildFrame.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"

using namespace platform::ui;

namespace {

// Carries what both tests share: opening the form and reading a list as plain text.
class TeletextFormValues : public HongKongScreenApp {
protected:
    // Null when the page's pane is not the form, which the tests assert first.
    CDlsFromView* OpenForm() { return dynamic_cast<CDlsFromView*>(OpenShippedPageView("HKFORM")); }
    // Static, as it reads nothing but the form it is given; the rows are copies and do not follow
    // later records.
    static std::vector<std::string> Lines(CDlsFromView& form, CDlsFromView::ListIndex index) {
        std::vector<std::string> lines;
        for (int i = 0; i < form.List(index).GetCount(); ++i) lines.push_back(form.List(index).GetText(i));
        return lines;
    }
};

}  // namespace

TEST_F(TeletextFormValues, QueuedVolumesOrderCountsAndTradePricesShowWhole) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    // The tick goes last, so the wait for a trade row also covers the two levels sent before it.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(FiveLevelsPacket("02800", 'B', {{"13500", "1234"}, {"123456", "7"}}, 0x23)) +
                                StuffFrame(TickPacket("02800", "10:30", 'U', 13500, "25.018", 0x24)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Lines(*form, CDlsFromView::kTrades)[0].empty(); })) << TodaysLog();
    // The trade list shortens its volume, 13500 / 1000 = 13.5K, and keeps the third decimal of the
    // price. The queue below writes the same volume out in full.
    EXPECT_EQ(Lines(*form, CDlsFromView::kTrades)[0], "10:30 U 13.5K 25.018");
    const std::vector<std::string> queue = Lines(*form, CDlsFromView::kBuyQueue);
    // Guards the two index reads below.
    ASSERT_GE(queue.size(), 2u);
    EXPECT_EQ(queue[0], "13500(1234)");
    EXPECT_EQ(queue[1], "123456(7)");
}

TEST_F(TeletextFormValues, ThePageMenusSettingsLeadToTheCommunicationSettings) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    bool settingsShown = false;
    ScopedModalAnswer answer([&](Window& window) {
        // Once seen, the sheet stays noted, even if another window is answered after it.
        settingsShown = settingsShown || dynamic_cast<CMyPropertySheet*>(&window) != nullptr;
        return IDCANCEL;
    });
    std::vector<std::string> offered;
    // The path names the submenu first and then its item; the texts offered come back in the last
    // argument, and the comparison below allows no item beside 通讯.
    ASSERT_TRUE(PickFromPageMenu(*frame->PageBook().ShownFrame(), *form, {"设    置", "通讯"}, &offered));
    EXPECT_EQ(offered, (std::vector<std::string>{"通讯"}));
    EXPECT_TRUE(settingsShown) << "the communication settings sheet opened";
}
