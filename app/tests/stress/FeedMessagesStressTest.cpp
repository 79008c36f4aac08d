#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../FrameFixture.h"
#include "app/FeedThreads.h"
#include "feed/FeedMessages.h"

using namespace platform::ui;

// Qt is not built with ThreadSanitizer: its own locks are invisible to it, so
// what Qt does inside its event queue reads as races there.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\n";
}

// Several workers post feed updates while the frame takes them; the frame
// then closes with workers still posting: every update posted to the open
// frame reaches the document once, later ones are dropped with their blocks.
TEST_F(MainFrameTest, UpdatesFromManyWorkersArriveOnceAndStopAtTheClose) {
    MakeFrame();
    const MainFrameLink link = MakeMainFrameLink(frame->Handle(), busy->Handle());
    constexpr int kWorkers = 4;
    constexpr int kUpdatesEach = 500;
    auto postUpdates = [&link](int count) {
        for (int i = 0; i < count; ++i) link.post(FeedUpdate(1, "000001"));
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) workers.emplace_back(postUpdates, kUpdatesEach);
    for (std::thread& worker : workers) worker.join();
    ASSERT_TRUE(ProcessEventsUntil([this] { return document.DispatchedCount() == kWorkers * kUpdatesEach; }, 20000));

    std::atomic<bool> closing{false};
    std::thread late([&] {
        while (!closing) postUpdates(10);
        postUpdates(100);
    });
    SetModalAnswerForTests([](Window&) { return IDOK; });
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    closing = true;
    late.join();
    ProcessPendingEvents();
    EXPECT_FALSE(frame->Exists());
    const int afterClose = document.DispatchedCount();
    ProcessPendingEvents();
    EXPECT_EQ(document.DispatchedCount(), afterClose);
}
