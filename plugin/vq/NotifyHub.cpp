/*
 * Carries notices from any posting thread to the registered listeners. Post packs id and payload
 * into one string and queues it by channel; the channel's own thread pops it and calls the
 * matching handler on each listener, so handlers run on dispatcher threads and not on the
 * poster's. NoticeId and NoticePayload undo the packing on the receiving side.
 */
#include "plugin/vq/NotifyHub.h"

#include <chrono>
#include <cstring>

#include "plugin/core/Global.h"

namespace vq {

NotifyHub::NotifyHub() {
    // The queues, tables and stop flag are declared before the threads, so they exist when
    // Dispatch first touches them.
    threads[0] = std::thread([this] { Dispatch(marketQueue, marketListeners, &Notify::OnMarketNotice, 5); });
    threads[1] = std::thread([this] { Dispatch(businessQueue, businessListeners, &Notify::OnBusinessNotice, 10); });
}

NotifyHub::~NotifyHub() {
    stopping = true;
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

void NotifyHub::Post(uint64_t id, std::string payload, int channel) {
    if (channel != MarketChannel && channel != BusinessChannel) return;
    std::string notice(8, '\0');
    // Lowest byte first: id 0x10002 is stored as 02 00 01 00 00 00 00 00.
    for (int i = 0; i < 8; ++i) notice[i] = static_cast<char>(id >> (8 * i));
    notice += payload;
    (channel == MarketChannel ? marketQueue : businessQueue).push(notice);
}

void NotifyHub::Register(Notify* listener, const std::string& name) {
    businessListeners.set(listener, name);
    marketListeners.set(listener, name);
}

void NotifyHub::Unregister(Notify* listener) {
    marketListeners.take(listener);
    businessListeners.take(listener);
}

void NotifyHub::Dispatch(vq::container::queue<std::string>& queue,
                         vq::container::map<Notify*, std::string>& listeners,
                         void (Notify::*handler)(const char*, int), int pauseMs) {
    for (;;) {
        if (auto notice = queue.try_pop()) {
            listeners.for_each([&](Notify* const& listener, std::string&) {
                if (listener->MarkersHold()) (listener->*handler)(notice->data(), static_cast<int>(notice->size()));
            });
        }
        // Tested after the delivery, so a notice already popped still reaches its listeners before
        // the thread ends.
        if (stopping) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

uint64_t NoticeId(const char* notice, int length) {
    if (!notice || length < 8) return 0;
    uint64_t id = 0;
    // Without the unsigned char cast, a byte of 0x80 or more could sign-extend and set the higher
    // bits of the id.
    for (int i = 0; i < 8; ++i) id |= uint64_t(static_cast<unsigned char>(notice[i])) << (8 * i);
    return id;
}

std::string_view NoticePayload(const char* notice, int length) {
    if (!notice || length < 8) return {};
    return std::string_view(notice + 8, static_cast<size_t>(length - 8));
}

void PostNotice(uint64_t id, std::string payload, int channel) {
    // NOTE: without a hub (the plug-in closed) the notice is dropped rather
    // than reaching a freed one.
    if (NotifyHub* hub = plugin::TheGlobal().notifyHub) hub->Post(id, std::move(payload), channel);
}

void PostProgress(int percentage) { PostNotice(NOTICE_PROGRESS, std::to_string(percentage), BusinessChannel); }

}  // namespace vq
