/*
 * Drives the handling of a comma-separated code list against a store of two instruments, with
 * links that record the calls made to them. Three tests call PluginCodesThread directly, so its
 * effects can be checked as soon as it returns; the fourth goes through OnPluginCodes and has to
 * wait on a promise. The code list, the current view and the links are global, so SetUp prepares
 * them and TearDown clears them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "feed/CurrentViewOfCode.h"
#include "feed/PluginCodeList.h"
#include "feed/PluginCodes.h"
#include "market/tests/StoreFixture.h"

namespace {

// A store of two instruments, and links that record what the thread asked for.
class PluginCodesTest : public StoreFixture {
protected:
    void SetUp() override {
        ASSERT_GT(LoadOneExchange({Instrument("SHFE", "AU1612", "黄金"), Instrument("SHFE", "AG1612", "白银")}), 0);
        g_CurrentViewOfCode.Clear();
        g_CurrentViewOfCode.AddQuoteCode("600000");
        PluginCodesLinks links;
        links.hasMainWindow = [this] { return hasMainWindow; };
        links.subscribe = [this](std::vector<std::string> codes) { subscribed.push_back(codes); };
        // The thread's last step: a test that starts the thread waits for it.
        links.queueSnapshotJob = [this](std::vector<std::string> codes) {
            snapshotJobs.push_back(codes);
            // A promise accepts one value and throws on a second, so the flag lets only the first
            // queued job fulfil it.
            if (!done.exchange(true)) finished.set_value();
        };
        SetPluginCodesLinks(links);
    }
    void TearDown() override {
        // The links capture this fixture, so they have to go before it is destroyed.
        SetPluginCodesLinks({});
        PluginCodeList.Clear();
        g_CurrentViewOfCode.Clear();
    }
    bool hasMainWindow = true;
    std::vector<std::vector<std::string>> subscribed;
    std::vector<std::vector<std::string>> snapshotJobs;
    std::atomic<bool> done{false};
    std::promise<void> finished;
};

}  // namespace

TEST_F(PluginCodesTest, KnownCodesBecomeActiveSubscribedAndQueuedForSnapshots) {
    PluginCodesThread("AU1612,NOSUCH,AG1612");
    EXPECT_EQ(PluginCodeList.Codes(), (std::vector<std::string>{"AU1612", "AG1612"}));
    EXPECT_EQ(store.FindCodeInfo("AU1612")->m_nActive, 1);
    EXPECT_EQ(store.FindCodeInfo("AG1612")->m_nActive, 1);
    ASSERT_EQ(subscribed.size(), 1u);
    // The subscription carries the code of the current view, not the codes the plug-in sent.
    EXPECT_EQ(subscribed[0], std::vector<std::string>{"600000"});
    ASSERT_EQ(snapshotJobs.size(), 1u);
    // The list keeps the bare codes in the order of the text, while the snapshot job gets each
    // with one trailing blank.
    EXPECT_EQ(snapshotJobs[0], (std::vector<std::string>{"AU1612 ", "AG1612 "}));
}

TEST_F(PluginCodesTest, UnknownCodesOnlySubscribeAndQueueNothing) {
    PluginCodeList.Add("OLD");
    PluginCodesThread("NOSUCH");
    // The new text replaces the old list even when none of its codes is known.
    EXPECT_TRUE(PluginCodeList.Empty());
    EXPECT_EQ(subscribed.size(), 1u);
    EXPECT_TRUE(snapshotJobs.empty());
}

TEST_F(PluginCodesTest, NothingHappensWithoutAMainWindow) {
    hasMainWindow = false;
    PluginCodeList.Add("OLD");
    PluginCodesThread("AU1612");
    EXPECT_EQ(PluginCodeList.Codes(), std::vector<std::string>{"OLD"});
    EXPECT_TRUE(subscribed.empty());
}

TEST_F(PluginCodesTest, CallbackHandsTheTextToAThreadOfItsOwn) {
    EXPECT_EQ(OnPluginCodes("", 0), 0);
    // The result is 0 here as well as for a good text, so it does not tell whether a thread was
    // started.
    EXPECT_EQ(OnPluginCodes(nullptr, 5), 0);
    const char text[] = "AU1612";
    // The length leaves out the terminating zero: 6 for AU1612.
    EXPECT_EQ(OnPluginCodes(text, 6), 0);
    // The list is read only after the snapshot job has arrived, because the thread fills it before
    // that step.
    ASSERT_EQ(finished.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(PluginCodeList.Contains("AU1612"));
}
