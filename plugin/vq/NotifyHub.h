#pragma once
// The notice hub: two channels (market, business), each with a queue, a
// listener table and a dispatcher thread that hands one notice per pass to
// every listener registered at that moment. A notice is the 8-byte
// little-endian id followed by its payload.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "plugin/vq/Container.h"
#include "plugin/vq/Notify.h"

namespace vq {

constexpr uint64_t NOTICE_PROGRESS = 0x10000;
constexpr uint64_t NOTICE_QUOTE = 0x10002;
constexpr uint64_t NOTICE_SELECTION = 0x10003;

enum NoticeChannel : int { BusinessChannel = 0, MarketChannel = 1 };

class NotifyHub {
public:
    NotifyHub();  // starts the market, then the business dispatcher
    ~NotifyHub();  // stops both; undelivered notices are dropped
    NotifyHub(const NotifyHub&) = delete;
    NotifyHub& operator=(const NotifyHub&) = delete;

    void Post(uint64_t id, std::string payload, int channel);
    // Both tables, the business one first.
    void Register(Notify* listener, const std::string& name);
    // Market table first; waits for a delivery in progress to end.
    void Unregister(Notify* listener);

    // Not owned: a listener unregisters before it goes.
    vq::container::map<Notify*, std::string> marketListeners;
    vq::container::map<Notify*, std::string> businessListeners;
    vq::container::queue<std::string> marketQueue;
    vq::container::queue<std::string> businessQueue;

private:
    void Dispatch(vq::container::queue<std::string>& queue, vq::container::map<Notify*, std::string>& listeners,
                  void (Notify::*handler)(const char*, int), int pauseMs);

    std::atomic<bool> stopping{false};
    std::thread threads[2];
};

// The id of a notice (its first 8 bytes); 0 for a text shorter than that.
uint64_t NoticeId(const char* notice, int length);
std::string_view NoticePayload(const char* notice, int length);

// Posting through the hub the global holds; dropped when there is none.
void PostNotice(uint64_t id, std::string payload, int channel);
void PostProgress(int percentage);

}  // namespace vq
