#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

// Qt is not built with ThreadSanitizer: its own locks are invisible to it, so
// what Qt does inside its event queue reads as races there.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\n";
}

namespace {

constexpr uint32_t WM_COUNT = WM_USER + 40;

struct CountedBlock {
    CountedBlock() { ++made; }
    ~CountedBlock() { ++freed; }
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> freed{0};
};

class CountingWindow : public Window {
public:
    int received = 0;

protected:
    LResult OnMessage(uint32_t number, WParam, LParam lParam) override {
        if (number != WM_COUNT) return 0;
        ++received;
        return lParam + 1;
    }
};

}  // namespace

// Workers post and send to a window that the user-interface thread destroys
// and makes again meanwhile: nothing is lost but to a window that was gone,
// and every block is freed exactly once.
TEST(MessagingStress, PostsAndSendsFromManyThreadsWhileWindowsComeAndGo) {
    EnsureTestApplication();
    auto window = std::make_unique<CountingWindow>();
    ASSERT_TRUE(window->Create(nullptr, Rect{0, 0, 10, 10}, WS_POPUP));
    std::atomic<uint32_t> target{window->Handle().id};
    std::atomic<int> posted{0};
    std::atomic<int> answered{0};
    std::atomic<int> workersDone{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                WindowHandle handle{target.load()};
                if (PostMessage(handle, WM_COUNT, 0, i, Payload(std::make_unique<CountedBlock>()))) ++posted;
                if (i % 100 == 0 && SendMessageTimeout(handle, WM_COUNT, 0, i, 1000) == i + 1) ++answered;
            }
            ++workersDone;
        });
    }
    int generations = 0;
    int received = 0;
    while (workersDone.load() < 4) {
        ProcessPendingEvents();
        if (++generations % 50 == 0) {
            received += window->received;
            window = std::make_unique<CountingWindow>();
            ASSERT_TRUE(window->Create(nullptr, Rect{0, 0, 10, 10}, WS_POPUP));
            target = window->Handle().id;
        }
    }
    for (std::thread& worker : workers) worker.join();
    // Under load the workers may finish before the loop above ran at all:
    // the queue then still holds their posts. Drain it, bounded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do ProcessPendingEvents();
    while (CountedBlock::made.load() != CountedBlock::freed.load() && std::chrono::steady_clock::now() < until);
    received += window->received;
    EXPECT_EQ(CountedBlock::made.load(), CountedBlock::freed.load());
    EXPECT_LE(received, posted.load() + answered.load());
    EXPECT_GT(received, 0);
}
