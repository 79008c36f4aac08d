#pragma once
// The one receiver of everything posted to windows and to the user-interface
// thread: one queue keeps posted messages in the order they were posted.
// (Not part of the program's interface.)
#include <QEvent>
#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/ui/Window.h"

namespace platform::ui {

// The answer to a send, shared by the waiting thread and the event.
class SendReply {
public:
    void Finish(LResult result, bool delivered);
    // False on time-out; negative waits for ever.
    bool Wait(int64_t timeoutMs);
    bool Delivered() const;
    LResult Result() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool delivered_ = false;
    LResult result_ = 0;
};

class MessageEvent : public QEvent {
public:
    MessageEvent(WindowHandle target, Message message, std::shared_ptr<SendReply> reply);
    ~MessageEvent() override;
    static QEvent::Type Kind();

    WindowHandle target;
    Message message;
    std::shared_ptr<SendReply> reply;
};

class CallEvent : public QEvent {
public:
    CallEvent(std::function<void()> call, std::shared_ptr<SendReply> reply);
    ~CallEvent() override;
    static QEvent::Type Kind();

    std::function<void()> call;
    std::shared_ptr<SendReply> reply;
};

class MessagePump : public QObject {
public:
    // Null before the Qt application exists.
    static MessagePump* Instance();
    void Post(QEvent* event);
    // Deletes the window once none of its handlers runs.
    void ScheduleDelete(Window* window);

protected:
    bool event(QEvent* event) override;

private:
    MessagePump();
};

}  // namespace platform::ui
