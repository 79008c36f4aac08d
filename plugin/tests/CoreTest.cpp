#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/PluginInterface.h"
#include "plugin/core/Core.h"
#include "plugin/core/Global.h"
#include "plugin/core/WindowRoutines.h"
#include "plugin/model/Business.h"
#include "plugin/tests/PluginTestSupport.h"
#include "plugin/vq/NotifyHub.h"

namespace {
using namespace plugin;

// A window half that makes no window: each slot's thread takes an id and
// waits to be closed.
struct FakeWindows {
    // Guards the members below; they are static because the routines are plain functions that get
    // no context but the slot.
    static std::mutex mutex;
    static std::condition_variable changed;
    static std::map<std::string, bool> made;  // class name -> made visible
    static int runs;
    static intptr_t nextId;

    static int Run(ui::UIWindow* slot) {
        std::unique_lock lock(mutex);
        ++runs;
        made[slot->className] = slot->show;
        // Ids start at 101, so none is 0, the value that stands for no window.
        slot->hwnd = ++nextId;
        changed.notify_all();
        // Waiting releases the mutex, which lets the other slot's thread enter Run while this one
        // stays open.
        changed.wait(lock, [&] { return slot->closing.load(); });
        slot->hwnd = 0;
        return 0;
    }
    static void Close(ui::UIWindow*) {
        // Does not set closing itself, so that must be done before the call. Taking the mutex
        // keeps the wake-up from falling between Run's check of closing and its sleep, where it
        // would be lost.
        std::lock_guard lock(mutex);
        changed.notify_all();
    }
};
std::mutex FakeWindows::mutex;
std::condition_variable FakeWindows::changed;
std::map<std::string, bool> FakeWindows::made;
int FakeWindows::runs = 0;
intptr_t FakeWindows::nextId = 100;

class QuoteListener : public vq::Notify {
public:
    void OnBusinessNotice(const char*, int) override {}
    void OnMarketNotice(const char* notice, int length) override {
        if (vq::NoticeId(notice, length) != vq::NOTICE_QUOTE) return;
        shared::Quote quote;
        // The payload is plain bytes inside a notice with no promise of alignment, so it is copied
        // into a Quote and not cast to one.
        std::memcpy(&quote, vq::NoticePayload(notice, length).data(), sizeof quote);
        std::lock_guard lock(mutex);
        // Code A with bid 2 is recorded as "A:2".
        seen.push_back(std::string(quote.code, 1) + ":" + std::to_string(static_cast<int>(quote.bid)));
        changed.notify_all();
    }
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> seen;
};

shared::Quote Quote(char code, double bid) {
    shared::Quote quote{};
    // The code is padded with spaces to six characters; the tests tell quotes apart by the first
    // one alone.
    std::memset(quote.code, ' ', 6);
    quote.code[0] = code;
    quote.bid = bid;
    return quote;
}

// The handle appears only once the window's own thread has run, so it is polled, for about 3
// seconds at least, and 0 means it never came.
intptr_t WaitForMainWindow() {
    for (int i = 0; i < 1000; ++i) {
        if (intptr_t handle = api_plugin_hwnd()) return handle;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return 0;
}

TEST(PluginCore, OpeningMakesTheMainWindowVisibleAndTheProgressPopupHidden) {
    plugin::testing::ScopedHostFolder folder;
    folder.WriteConfiguration("<setup/>");
    ui::WindowRoutines routines;
    routines.run = FakeWindows::Run;
    routines.close = FakeWindows::Close;
    ui::SetWindowRoutines(routines);
    void* slot = nullptr;
    ASSERT_EQ(api_plugin_open(&slot), 0);
    intptr_t main = WaitForMainWindow();
    ASSERT_NE(main, 0);
    Core* core = TheGlobal().core;
    EXPECT_EQ(core->mainWindow->hwnd.load(), main);
    {
        // The progress window has a thread of its own and may lag behind the main one, so both
        // entries are awaited before they are compared.
        std::unique_lock lock(FakeWindows::mutex);
        ASSERT_TRUE(FakeWindows::changed.wait_for(lock, std::chrono::seconds(10),
                                                  [] { return FakeWindows::made.size() == 2; }));
        EXPECT_TRUE(FakeWindows::made[kMainWindowClass]);
        EXPECT_FALSE(FakeWindows::made[kProgressWindowClass]);
    }
    EXPECT_NE(core->progressWindow->hwnd.load(), main);
    int runs = FakeWindows::runs;
    ASSERT_EQ(api_plugin_open(&slot), 0);  // open again: no new window
    EXPECT_EQ(api_plugin_hwnd(), main);
    EXPECT_EQ(FakeWindows::runs, runs);
    EXPECT_EQ(api_plugin_close(), 0);
    EXPECT_EQ(api_plugin_hwnd(), 0);
    // The routines are global; resetting them keeps later tests from using these.
    ui::SetWindowRoutines({});
}

TEST(PluginCore, QuotesQueuedWhileClosedReachTheWindowsAfterTheNextOpenLatestPerCode) {
    plugin::testing::ScopedHostFolder folder;
    folder.WriteConfiguration("<setup/>");
    // The queue is global too, and quotes left in it would spoil the count of 3.
    while (TheGlobal().quotes.try_pop()) {
    }
    for (const shared::Quote& quote : {Quote('A', 1), Quote('B', 1), Quote('A', 2), Quote('C', 1)})
        OnHostQuote(0, &quote);
    // Four quotes make three entries: A with bid 2 replaces A with bid 1 where it waits, which
    // also keeps A ahead of B and C.
    EXPECT_EQ(TheGlobal().quotes.size(), 3u);
    void* slot = nullptr;
    // The listener registers before the dispatcher can pass anything on.
    ASSERT_EQ(TheGlobal().Init(), 0);
    QuoteListener listener;
    TheGlobal().notifyHub.load()->Register(&listener, "listener");
    ASSERT_EQ(api_plugin_open(&slot), 0);
    ASSERT_TRUE(listener.WaitFor(3));
    TheGlobal().notifyHub.load()->Unregister(&listener);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"A:2", "B:1", "C:1"}));
    EXPECT_EQ(api_plugin_close(), 0);
}

TEST(PluginCore, OpenCloseOpenBuildsANewCoreAndHub) {
    plugin::testing::ScopedHostFolder folder;
    folder.WriteConfiguration("<setup/>");
    void* slot = nullptr;
    ASSERT_EQ(api_plugin_open(&slot), 0);
    int64_t code = 3;
    ASSERT_EQ(api_plugin_set_logincode(&code), 0);
    ASSERT_EQ(api_plugin_close(), 0);
    ASSERT_EQ(api_plugin_open(&slot), 0);
    ASSERT_NE(TheGlobal().core.load(), nullptr);
    EXPECT_NE(TheGlobal().notifyHub.load(), nullptr);
    // A login code of 0 where 3 was set shows a new core; comparing addresses would not, as memory
    // can be reused.
    EXPECT_EQ(TheGlobal().core.load()->business->loginCode.load(), 0);
    EXPECT_EQ(api_plugin_close(), 0);
}

}  // namespace
