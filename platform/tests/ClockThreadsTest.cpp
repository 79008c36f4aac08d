/*
 * Checks the settable clock and the thread helpers: events, the critical section and the
 * single-instance lock. The clock is process-wide, so its test sets it, moves it and then gives it
 * back. The thread tests use real threads or zero-length waits, and the lock tests tell a lock
 * held elsewhere from one that could not be made.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/Threads.h"

using namespace platform;

TEST(Clock, TestsSetAndAdvanceTheLocalTime) {
    // Tests run with TZ=Asia/Shanghai: 2026-12-15 09:30:00 local.
    SetClockForTests(1797298200);
    LocalTime t = NowLocal();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 15);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 30);
    // 15 December 2026 is a Tuesday, which counts as 2.
    EXPECT_EQ(t.weekday, 2);
    AdvanceClockForTests(3600);
    EXPECT_EQ(NowLocal().hour, 10);
    // Turning local time back into seconds must undo NowLocal exactly.
    EXPECT_EQ(FromLocal(NowLocal()), NowSeconds());
    ResetClockForTests();
    EXPECT_GT(NowLocal().year, 2020);
}

TEST(Threads, ManualEventReleasesEveryWaiterAutoEventOne) {
    Event manual(Event::Reset::Manual);
    EXPECT_FALSE(manual.Wait(10));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    Event automatic(Event::Reset::Automatic);
    automatic.Set();
    EXPECT_TRUE(automatic.Wait(0));
    // The wait before took the signal and reset the event.
    EXPECT_FALSE(automatic.Wait(0));
}

TEST(Threads, EventWakesAWaiterOnAnotherThread) {
    Event done;
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = done.Wait(5000); });
    // Set may run before the waiter starts to wait; the event stays signalled, so the wait
    // succeeds in either order.
    done.Set();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(Threads, CriticalSectionIsReentrantAndExcludesOthers) {
    CriticalSection section;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            SectionLock outer(section);
            // Taking the section twice on one thread would hang here if it were not reentrant. The
            // plain counter loses no step only if other threads are kept out: 2 times 10000 gives
            // 20000.
            SectionLock inner(section);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

TEST(Threads, SecondSingleInstanceLockIsRefusedUntilTheFirstGoes) {
    const std::string name = "test-lock-" + std::to_string(NowSeconds());
    {
        SingleInstanceLock first(name);
        ASSERT_TRUE(first.Acquired());
        SingleInstanceLock second(name);
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(second.HeldByAnother());
    }
    SingleInstanceLock again(name);
    EXPECT_TRUE(again.Acquired());
    EXPECT_FALSE(again.HeldByAnother());
}

TEST(Threads, ALockFileThatCannotBeMadeIsNotARunningInstance) {
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    setenv("XDG_RUNTIME_DIR", "/nonexistent-folder-for-the-lock", 1);
    SingleInstanceLock lock("unreachable");
    EXPECT_FALSE(lock.Acquired());
    EXPECT_FALSE(lock.HeldByAnother());
    if (saved.empty()) unsetenv("XDG_RUNTIME_DIR"); else setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}
