/*
 * Implements a waitable event on a mutex and condition variable, and a per-user lock between
 * processes on a locked file. Set changes the flag under the mutex before it notifies, and Wait
 * tests the flag under the same mutex, so a Set that comes before the Wait is not lost.
 */
#include "platform/Threads.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace platform {

void Event::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    if (manual_)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void Event::Clear() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::Wait(int64_t timeoutMs) {
    std::unique_lock lock(mutex_);
    bool signalled;
    if (timeoutMs < 0) {
        cv_.wait(lock, [this] { return set_; });
        signalled = true;
    } else {
        signalled = cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
    }
    // Cleared before the mutex is released, so one Set of an automatic event lets one waiter
    // through.
    if (signalled && !manual_) set_ = false;
    return signalled;
}

std::string SingleInstanceLock::LockFilePath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = (runtime && *runtime) ? runtime : "/tmp";
    return folder + "/deva-" + std::to_string(::getuid()) + "-" + name + ".lock";
}

SingleInstanceLock::SingleInstanceLock(const std::string& name) {
    int fd = ::open(LockFilePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        heldByAnother_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace platform
