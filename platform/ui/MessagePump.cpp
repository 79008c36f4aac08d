/*
 * Carries messages, calls and window deletions to the user-interface thread as Qt events posted to
 * one pump object. The pump's event method handles each kind, and a SendReply shared by event and
 * sender brings the result back to a waiting thread. Message and call events also finish their
 * reply when destroyed, so a dropped event still releases its sender. The queue count covers these
 * two kinds from construction to destruction, so an event being handled is still counted.
 */
#include "platform/ui/MessagePump.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <exception>

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/WindowRegistry.h"

namespace platform::ui {

namespace {
std::atomic<int64_t> QueuedEvents{0};

class DeleteEvent : public QEvent {
public:
    explicit DeleteEvent(Window* window) : QEvent(Kind()), window(window) {}
    // The type is registered once, on first use; a static local is initialised by one thread only,
    // so events may be made on any thread.
    static QEvent::Type Kind() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    Window* window;  // Owned: deleted when the event is handled.
};
}  // namespace

// The first call wins. After a handled event has given its result, the Finish(0, false) from the
// event's destructor is ignored.
void SendReply::Finish(LResult result, bool delivered) {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        delivered_ = delivered;
        result_ = result;
    }
    done_.notify_all();
}

// A negative timeout waits without limit. False means the time ran out, and the event may still be
// handled later. The predicate also covers a Finish that came before the wait.
bool SendReply::Wait(int64_t timeoutMs) {
    std::unique_lock lock(mutex_);
    if (timeoutMs < 0) {
        done_.wait(lock, [this] { return finished_; });
        return true;
    }
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_; });
}

// Read this and Result after Wait has returned true; only then has Finish set them.
bool SendReply::Delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

LResult SendReply::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

int64_t QueuedEventCount() { return QueuedEvents.load(); }

MessageEvent::MessageEvent(WindowHandle target, Message message, std::shared_ptr<SendReply> reply)
    : QEvent(Kind()), target(target), message(std::move(message)), reply(std::move(reply)) {
    ++QueuedEvents;
}

// A message that never reached a window still answers its sender.
MessageEvent::~MessageEvent() {
    --QueuedEvents;
    if (reply) reply->Finish(0, false);
}

QEvent::Type MessageEvent::Kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CallEvent::CallEvent(std::function<void()> call, std::shared_ptr<SendReply> reply)
    : QEvent(Kind()), call(std::move(call)), reply(std::move(reply)) {
    ++QueuedEvents;
}

CallEvent::~CallEvent() {
    --QueuedEvents;
    if (reply) reply->Finish(0, false);
}

QEvent::Type CallEvent::Kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MessagePump::MessagePump() = default;

// Without an application this returns null before reaching the static, so a later call can still
// make the pump. The first caller may be on any thread, hence the move: events run on the thread
// their receiver belongs to.
MessagePump* MessagePump::Instance() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return nullptr;
    // NOTE: never destroyed, so that threads still posting at exit find it.
    static MessagePump* pump = [application] {
        auto* created = new MessagePump;
        if (created->thread() != application->thread()) created->moveToThread(application->thread());
        return created;
    }();
    return pump;
}

// Qt's queue owns the event from here and deletes it after delivery. Posting is allowed from any
// thread.
void MessagePump::Post(QEvent* event) { QCoreApplication::postEvent(this, event); }

void MessagePump::ScheduleDelete(Window* window) { Post(new DeleteEvent(window)); }

bool MessagePump::event(QEvent* event) {
    if (event->type() == MessageEvent::Kind()) {
        auto* posted = static_cast<MessageEvent*>(event);
        Window* window = WindowRegistry::Instance().Find(posted->target);
        // The window is gone; the event's destructor then tells the sender that nothing was
        // delivered.
        if (!window) return true;
        LResult result = EventDispatcher::Dispatch(*window, posted->message).result;
        if (posted->reply) posted->reply->Finish(result, true);
        NoteActivity();
        return true;
    }
    if (event->type() == CallEvent::Kind()) {
        auto* call = static_cast<CallEvent*>(event);
        // An exception must not unwind into Qt's event loop, so it ends here as a line on stderr,
        // and the reply is still finished below.
        try {
            call->call();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "call on the user-interface thread failed: %s\n", error.what());
        }
        if (call->reply) call->reply->Finish(0, true);
        return true;
    }
    if (event->type() == DeleteEvent::Kind()) {
        Window* window = static_cast<DeleteEvent*>(event)->window;
        // Deleting a window while one of its handlers runs would pull the object from under that
        // handler, so the deletion is queued again until no dispatch is under way.
        if (EventDispatcher::IsDispatching(*window))
            ScheduleDelete(window);
        else
            delete window;
        return true;
    }
    return QObject::event(event);
}

}  // namespace platform::ui
