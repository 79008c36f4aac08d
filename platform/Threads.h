#pragma once
// Events, critical sections and the single-instance lock.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

// A Windows-style event: manual reset stays signalled until Reset; auto
// reset releases one waiter and clears itself.
class Event {
public:
    enum class Reset { Manual, Automatic };
    explicit Event(Reset mode = Reset::Manual, bool initiallySet = false)
        : manual_(mode == Reset::Manual), set_(initiallySet) {}

    void Set();
    void Clear();
    bool IsSet() const;
    // Waits up to timeoutMs (negative waits for ever); true when signalled.
    bool Wait(int64_t timeoutMs = -1);

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool manual_;
    bool set_;
};

// A recursive lock, as a critical section is: the owning thread may enter again.
class CriticalSection {
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    bool TryLock() { return mutex_.try_lock(); }
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

using SectionLock = std::lock_guard<CriticalSection>;

// A named lock held for the life of the process, standing in for a named
// mutex: the first holder wins, a second process sees it taken.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object holds the lock; false when another holder has it.
    bool Acquired() const { return fd_ >= 0; }
    // True only when another holder has the lock; a lock file that cannot
    // be opened at all is not taken as a running instance.
    bool HeldByAnother() const { return heldByAnother_; }
    static std::string LockFilePath(const std::string& name);

private:
    int fd_ = -1;
    bool heldByAnother_ = false;
};

}  // namespace platform
