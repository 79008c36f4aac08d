/*
 * Runs keyed callbacks once per burst of activity: the first note sets a zero-delay timer, and
 * later ones do nothing until it fires.
 */
#include "platform/ui/IdleWork.h"

#include <QCoreApplication>
#include <QTimer>
#include <map>
#include <vector>

namespace platform::ui {

namespace {
struct IdleQueue {
    std::map<const void*, std::function<void()>> works;
    bool scheduled = false;
};

IdleQueue& Queue() {
    static IdleQueue queue;
    return queue;
}

void RunIdleWork() {
    IdleQueue& queue = Queue();
    // Cleared first, so activity noted by a work schedules another round.
    queue.scheduled = false;
    // Copied, since a work may add or remove entries while the round runs.
    std::vector<std::function<void()>> works;
    for (const auto& [key, work] : queue.works) works.push_back(work);
    for (const auto& work : works) work();
}
}  // namespace

void NoteActivity() {
    IdleQueue& queue = Queue();
    if (queue.scheduled || queue.works.empty() || !QCoreApplication::instance()) return;
    queue.scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), RunIdleWork);
}

void AddIdleWork(const void* key, std::function<void()> work) { Queue().works[key] = std::move(work); }

void RemoveIdleWork(const void* key) { Queue().works.erase(key); }

}  // namespace platform::ui
