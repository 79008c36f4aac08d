#pragma once
// The two busy flags that keep a ring's overwrite apart from a read. Each
// side raises its own flag before it tests the other's, with sequentially
// consistent order, so the two sections never overlap. The writer keeps its
// flag up while it waits; the reader backs off, so neither can starve the
// other for ever. A flag is lowered with a release: the other side's test
// that sees it down then sees everything the section did, and a raise
// always comes after the lowering before it.
#include <atomic>
#include <cstdint>
#include <thread>

inline void EnterBusyAsWriter(std::atomic<int32_t>& writing, const std::atomic<int32_t>& reading) {
    writing.store(1, std::memory_order_seq_cst);
    while (reading.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

inline void EnterBusyAsReader(std::atomic<int32_t>& reading, const std::atomic<int32_t>& writing) {
    for (;;) {
        reading.store(1, std::memory_order_seq_cst);
        if (writing.load(std::memory_order_seq_cst) == 0) return;
        reading.store(0, std::memory_order_seq_cst);
        while (writing.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    }
}

inline void LeaveBusy(std::atomic<int32_t>& own) { own.store(0, std::memory_order_release); }
