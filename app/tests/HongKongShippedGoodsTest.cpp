// The shipped goods data of the fund 02800 on the Hong Kong screen: its
// earnings and dividend per share agree with its price, so that its P/E
// and yield are those of a fund, not 1 and 100 %.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HongKongScreenFixture.h"
#include "feed/FeedMessages.h"
#include "market/ManageHistoryData.h"
#include "pages/DrawGraphDoc.h"
#include "platform/ui/Messaging.h"
#include "hkscreen/KelmView.h"
#include "hkscreen/SubKelmView1.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST_F(HongKongScreenApp, TheShippedFundsPriceEarningsAndYieldAreThoseOfAFund) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    // The fund trades at 25.10, as the snapshot job writes it and the
    // history pool announces it.
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_EQ(TheStore().AccessSnapshot("02800", &snapshot, 1, nullptr), 1);
    snapshot.latestPrice = 25100;
    snapshot.decimals = 3;
    ASSERT_EQ(TheStore().AccessSnapshot("02800", &snapshot, 0, nullptr), 1);
    FeedUpdateBlock batch;
    batch.SetValue(CDrawGraphDoc::kSnapshotBatchValue);
    frame->PostMessage(WM_FEED_UPDATE, 0, CDrawGraphDoc::kSnapshotBatchKind,
                       Payload(std::make_unique<FeedUpdateBlock>(batch)));
    const CSubKelmView1& panel = screen->QuotePanel();
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::atof(panel.RightText(17).c_str()) != 0; }))
        << "the panel takes the price";
    const double earnings = std::atof(panel.RightText(19).c_str());
    const double dividend = std::atof(panel.RightText(20).c_str());
    const double pe = std::atof(panel.RightText(17).c_str());
    const double yield = std::atof(panel.RightText(18).c_str());
    EXPECT_GT(earnings, 0) << "每股盈利 " << panel.RightText(19);
    EXPECT_GT(dividend, 0) << "每股派息 " << panel.RightText(20);
    EXPECT_LT(dividend, earnings) << "a dividend paid out of the earnings";
    EXPECT_GT(pe, 5) << "市盈率 " << panel.RightText(17);
    EXPECT_LT(pe, 40) << "市盈率 " << panel.RightText(17);
    EXPECT_GT(yield, 0.5) << "周息率 " << panel.RightText(18);
    EXPECT_LT(yield, 10) << "周息率 " << panel.RightText(18);
}
