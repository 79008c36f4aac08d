#include "webpanels/PartnerNewsPages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "common/NewsPageOrder.h"
#include "testing/HttpPeer.h"

namespace {

// The partner's page read again for its restore: whole and restored, or
// nothing once it is longer than the bound, read no further than that.
TEST(PartnerNewsPagesTest, ARestoreReadsAPageWithinItsBoundAndRefusesALongerOne) {
    std::string page = "<html><body>" + std::string(kNewsRearrangedBytes, 'a') + "火线速递</body></html>";
    const std::string sent = [&page] {
        std::string rearranged = page;
        RearrangeNewsPage(rearranged);
        return rearranged;
    }();
    const std::string longer = sent + std::string(kNewsPageMaxBytes, ' ');
    CHttpPeer peer([&](const HttpPeerRequest& request) {
        HttpPeerResponse response;
        response.body = request.path == "/long" ? longer : sent;
        return response;
    });
    ASSERT_TRUE(peer.Start());
    const std::atomic<bool> running{false};
    const CWindowWorker::Result whole = RestoredNewsPageJob(peer.BaseUrl() + "/page")(running);
    ASSERT_NE(whole.payload.As<std::string>(), nullptr);
    EXPECT_EQ(*whole.payload.As<std::string>(), page);
    const CWindowWorker::Result refused = RestoredNewsPageJob(peer.BaseUrl() + "/long")(running);
    EXPECT_EQ(refused.payload.As<std::string>(), nullptr);
}

}  // namespace
