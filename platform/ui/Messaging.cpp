/*
 * Carries messages and calls to the user-interface thread. Posts are wrapped in events and handed
 * to the pump, while sends and waiting calls run directly when the caller is already on that
 * thread. From another thread they queue an event with a shared SendReply and block on it. Without
 * a pump nothing is queued, and the caller gets the failure value, if there is one.
 */
#include "platform/ui/Messaging.h"

#include <QCoreApplication>
#include <QThread>

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowRegistry.h"

namespace platform::ui {

bool IsUiThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

bool IsWindow(WindowHandle handle) { return handle && WindowRegistry::Instance().Contains(handle); }

bool IsWindowVisible(WindowHandle handle) { return WindowRegistry::Instance().IsVisible(handle); }

bool PostMessage(WindowHandle target, uint32_t number, WParam wParam, LParam lParam, Payload payload) {
    MessagePump* pump = MessagePump::Instance();
    // The event holds the handle, not a window pointer, so the window may go between this check
    // and delivery. On this early return the payload parameter frees its block.
    if (!pump || !IsWindow(target)) return false;
    pump->Post(new MessageEvent(target, Message{number, wParam, lParam, std::move(payload)}, nullptr));
    return true;
}

namespace {
std::optional<LResult> SendAndWait(WindowHandle target, uint32_t number, WParam wParam, LParam lParam,
                                   int64_t timeoutMs) {
    if (!IsWindow(target)) return std::nullopt;
    // Waiting here would block the very thread that has to answer, so the window is dispatched to
    // directly and timeoutMs plays no part.
    if (IsUiThread()) {
        Window* window = WindowRegistry::Instance().Find(target);
        if (!window) return std::nullopt;
        Message message{number, wParam, lParam, {}};
        return EventDispatcher::Dispatch(*window, message).result;
    }
    MessagePump* pump = MessagePump::Instance();
    if (!pump) return std::nullopt;
    // Shared with the event: after a time-out the event is still queued, and a late Finish needs a
    // living object to write to.
    auto reply = std::make_shared<SendReply>();
    pump->Post(new MessageEvent(target, Message{number, wParam, lParam, {}}, reply));
    if (!reply->Wait(timeoutMs) || !reply->Delivered()) return std::nullopt;
    return reply->Result();
}
}  // namespace

LResult SendMessage(WindowHandle target, uint32_t number, WParam wParam, LParam lParam) {
    // A 0 may also be the window's own answer; SendMessageTimeout tells the two apart.
    return SendAndWait(target, number, wParam, lParam, -1).value_or(0);
}

std::optional<LResult> SendMessageTimeout(WindowHandle target, uint32_t number, WParam wParam, LParam lParam,
                                          int64_t timeoutMs) {
    return SendAndWait(target, number, wParam, lParam, timeoutMs);
}

bool CallOnUiThread(std::function<void()> call, int64_t timeoutMs) {
    if (IsUiThread()) {
        call();
        return true;
    }
    MessagePump* pump = MessagePump::Instance();
    if (!pump) return false;
    auto reply = std::make_shared<SendReply>();
    pump->Post(new CallEvent(std::move(call), reply));
    // A time-out does not withdraw the queued call, so what it captures must outlive this wait.
    return reply->Wait(timeoutMs) && reply->Delivered();
}

void PostToUiThread(std::function<void()> call) {
    if (MessagePump* pump = MessagePump::Instance()) pump->Post(new CallEvent(std::move(call), nullptr));
}

}  // namespace platform::ui
