/*
 * Drives a real window through creation, destruction, posted and sent messages, calls between
 * threads and timers, then checks what its handlers recorded. The thread running a test acts as
 * the user-interface thread, and posted messages reach the handlers only when it pumps with
 * ProcessPendingEvents or ProcessEventsUntil. So the tests post or start a worker first, pump next
 * and read the probe's fields last. A static count of live blocks, reset before each test, shows
 * whether a payload still has an owner.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Threads.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr uint32_t WM_PROBE = WM_USER + 36;
constexpr uint32_t WM_KEEP_BLOCK = WM_USER + 37;

// Counts how many blocks are alive, so a test sees when one is freed.
struct TrackedBlock {
    explicit TrackedBlock(int value) : value(value) { ++alive; }
    ~TrackedBlock() { --alive; }
    int value;
    static inline int alive = 0;
};

class ProbeWindow : public Window {
public:
    std::vector<std::string> log;
    std::vector<LParam> received;
    int blockValueSeen = 0;
    // Keeps a taken payload beyond its handler; overwriting this frees the block.
    Payload kept;
    // What OnCreate returns: 0 lets creation go on, -1 makes Create fail.
    int createResult = 0;

protected:
    int OnCreate() override {
        log.push_back("create");
        return createResult;
    }
    void OnSize(uint32_t, int width, int height) override {
        log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnTimer(uint32_t id) override { log.push_back("timer " + std::to_string(id)); }
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_PROBE) {
            received.push_back(lParam);
            // The address in wParam owns nothing and is good only while the message's payload
            // lives, so the value is copied out now. Zero means no block was named.
            if (auto* block = reinterpret_cast<TrackedBlock*>(wParam)) blockValueSeen = block->value;
            return lParam * 2;
        }
        if (number == WM_KEEP_BLOCK) {
            // Moves ownership out of the message being handled. Without this the block would be
            // freed after the handler, as it is for WM_PROBE.
            kept = TakeMessagePayload();
            return 1;
        }
        return Window::OnMessage(number, wParam, lParam);
    }
};

class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // A widget needs the application object, so this comes before Create.
        EnsureTestApplication();
        TrackedBlock::alive = 0;
        ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 120, 80}, WS_POPUP));
    }
    ProbeWindow window;
};

// Hands out the block's address beside its owner. The address is read before the move, which
// leaves the unique_ptr null, and it dangles once the payload is freed.
Payload BlockPayload(int value, WParam& pointer) {
    auto block = std::make_unique<TrackedBlock>(value);
    pointer = reinterpret_cast<WParam>(block.get());
    return Payload(std::move(block));
}

}  // namespace

TEST_F(WindowMessages, CreationRunsOnCreateThenOnSizeWithTheClientSize) {
    // Both entries are there without any pumping: creation calls the handlers before Create
    // returns.
    EXPECT_EQ(window.log, (std::vector<std::string>{"create", "size 120x80"}));
    EXPECT_TRUE(IsWindow(window.Handle()));
}

TEST_F(WindowMessages, CreationFailsWhenOnCreateRefusesAndLeavesNoWindow) {
    ProbeWindow refused;
    refused.createResult = -1;
    EXPECT_FALSE(refused.Create(nullptr, Rect{0, 0, 10, 10}, WS_POPUP));
    EXPECT_FALSE(refused.Exists());
    // A refusal still brings OnDestroy, so that handler must cope with a window that never got its
    // size.
    EXPECT_EQ(refused.log, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(WindowMessages, DestroyingAParentDestroysItsChildrenAfterIt) {
    ProbeWindow child;
    ASSERT_TRUE(child.Create(&window, Rect{0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 1234));
    EXPECT_EQ(window.FindChild(1234), &child);
    // Copied while the child lives, so that the old value can be checked after the destruction.
    WindowHandle childHandle = child.Handle();
    window.Destroy();
    EXPECT_EQ(window.log.back(), "destroy");
    EXPECT_EQ(child.log.back(), "destroy");
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_FALSE(child.Exists());
}

TEST_F(WindowMessages, PostsFromAnotherThreadArriveInTheOrderTheyWerePosted) {
    WindowHandle handle = window.Handle();
    std::thread worker([handle] {
        for (int i = 1; i <= 50; ++i) PostMessage(handle, WM_PROBE, 0, i);
    });
    // Joining before pumping works because a post does not wait for its handler. A send in the
    // worker would block for ever here.
    worker.join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.received.size() == 50; }));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(window.received[i], i + 1);
}

TEST_F(WindowMessages, APostedBlockIsFreedAfterTheHandlerReadIt) {
    WParam address = 0;
    // Built in its own statement: inside the PostMessage call, the address argument could be read
    // before BlockPayload had set it, as argument order is unspecified.
    Payload payload = BlockPayload(41, address);
    ASSERT_TRUE(PostMessage(window.Handle(), WM_PROBE, address, 8, std::move(payload)));
    // The queued message owns the block now, since the local payload was moved from.
    EXPECT_EQ(TrackedBlock::alive, 1);
    ProcessPendingEvents();
    EXPECT_EQ(window.blockValueSeen, 41);
    EXPECT_EQ(TrackedBlock::alive, 0);
}

TEST_F(WindowMessages, AHandlerThatTakesTheBlockKeepsItAlive) {
    WParam pointer = 0;
    ASSERT_TRUE(PostMessage(window.Handle(), WM_KEEP_BLOCK, 0, 0, BlockPayload(5, pointer)));
    ProcessPendingEvents();
    ASSERT_TRUE(window.kept);
    EXPECT_EQ(window.kept.As<TrackedBlock>()->value, 5);
    EXPECT_EQ(TrackedBlock::alive, 1);
    window.kept = Payload{};
    EXPECT_EQ(TrackedBlock::alive, 0);
}

TEST_F(WindowMessages, APostToAWindowThatIsGoneIsDroppedAndItsBlockFreed) {
    WParam pointer = 0;
    WindowHandle handle = window.Handle();
    // Posted while the window lives, delivered after it is gone.
    ASSERT_TRUE(PostMessage(handle, WM_PROBE, 0, 1, BlockPayload(1, pointer)));
    window.Destroy();
    ProcessPendingEvents();
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(TrackedBlock::alive, 0);
    // Posted after it is gone.
    EXPECT_FALSE(PostMessage(handle, WM_PROBE, 0, 2, BlockPayload(2, pointer)));
    // A refused post frees its payload too, so the caller has nothing to clean up.
    EXPECT_EQ(TrackedBlock::alive, 0);
    // The probe would have answered 6; 0 is the answer when no window takes the message.
    EXPECT_EQ(SendMessage(handle, WM_PROBE, 0, 3), 0);
    EXPECT_TRUE(window.received.empty());
}

TEST_F(WindowMessages, ASendFromAWorkerWaitsForTheUserInterfaceThreadsAnswer) {
    std::atomic<LResult> answer{0};
    std::atomic<bool> done{false};
    WindowHandle handle = window.Handle();
    std::thread worker([&] {
        answer = SendMessage(handle, WM_PROBE, 0, 21);
        done = true;
    });
    // The worker stays inside SendMessage until this thread pumps, so the join has to come after.
    // The answer is 21 * 2 = 42.
    ASSERT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
}

TEST_F(WindowMessages, ASendWithATimeOutGivesUpWhileTheUserInterfaceThreadIsBusy) {
    // Starts with a value, so an empty result can only come from the timed-out call.
    std::optional<LResult> answer = LResult{-1};
    Event workerDone;
    WindowHandle handle = window.Handle();
    std::thread worker([&] {
        answer = SendMessageTimeout(handle, WM_PROBE, 0, 4, 30);
        workerDone.Set();
    });
    // This thread does not run its event loop until the worker gave up.
    ASSERT_TRUE(workerDone.Wait(5000));
    worker.join();
    EXPECT_FALSE(answer.has_value());
    // The message still arrives later; nobody waits for its answer.
    ProcessPendingEvents();
    EXPECT_EQ(window.received, std::vector<LParam>{4});
}

TEST_F(WindowMessages, ACallFromAWorkerRunsOnTheUserInterfaceThread) {
    std::atomic<bool> onUiThread{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The test relies on this call returning only after the function ran: done is set next,
        // and onUiThread is read once done is seen.
        CallOnUiThread([&] { onUiThread = IsUiThread(); });
        done = true;
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(onUiThread);
}

TEST_F(WindowMessages, TimersFireByIdAndASecondSetTimerReplacesTheFirst) {
    window.log.clear();
    ASSERT_TRUE(window.SetTimer(5, 10));
    ASSERT_TRUE(window.SetTimer(5, 10));
    ASSERT_TRUE(window.SetTimer(101, 10));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return std::count(window.log.begin(), window.log.end(), "timer 5") >= 3 &&
               std::count(window.log.begin(), window.log.end(), "timer 101") >= 1;
    }));
    EXPECT_TRUE(window.KillTimer(5));
    // False shows that the two SetTimer calls for id 5 left one timer, not two.
    EXPECT_FALSE(window.KillTimer(5));
    EXPECT_FALSE(window.KillTimer(60));
    window.log.clear();
    // Two ticks of timer 101 give a surviving timer 5, set to the same interval, time to show up
    // in the cleared log.
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::count(window.log.begin(), window.log.end(), "timer 101") >= 2; }));
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "timer 5"), 0);
}

TEST_F(WindowMessages, ATimerOfADestroyedWindowStopsAndCannotBeSet) {
    window.Destroy();
    // The C++ object outlives its window here, and SetTimer reports failure instead of starting a
    // timer.
    EXPECT_FALSE(window.SetTimer(1, 10));
}

namespace {
// Destroys itself from its own handler and keeps using its members after.
class SelfClosingWindow : public Window {
public:
    explicit SelfClosingWindow(bool& deleted) : deleted_(deleted) {}
    ~SelfClosingWindow() override { deleted_ = true; }
    std::string afterDestroy;

protected:
    LResult OnMessage(uint32_t number, WParam, LParam) override {
        // Ends the window but not yet the object, so the member written next still exists. The
        // returned length of "still here" is the 10 that the test expects.
        Destroy();
        afterDestroy = "still here";
        return afterDestroy.size();
    }

private:
    bool& deleted_;
};
}  // namespace

TEST_F(WindowMessages, AWindowThatOwnsItselfIsDeletedOnlyAfterItsHandlerReturned) {
    bool deleted = false;
    auto* self = new SelfClosingWindow(deleted);
    // Set before Create: from here the window's end deletes the object, so the test has no delete
    // of its own and must not touch the pointer after the pump below.
    self->SetLifetime(Window::Lifetime::DeletedWithWindow);
    ASSERT_TRUE(self->Create(nullptr, Rect{0, 0, 10, 10}, WS_POPUP));
    EXPECT_EQ(self->SendMessage(WM_PROBE), 10);
    EXPECT_FALSE(deleted);
    ProcessPendingEvents();
    EXPECT_TRUE(deleted);
}
