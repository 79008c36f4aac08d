#pragma once
// The plug-in's one process-wide object: the module paths, the log in use,
// the core and the notice hub while the plug-in is open, and the queue of the
// host's quotes, which outlives every close.
#include <atomic>
#include <cstdint>
#include <memory>

#include "feed/PluginQuote.h"
#include "plugin/vq/Container.h"
#include "plugin/vq/ImplGlobal.h"

namespace vq {
class NotifyHub;
namespace log {
class Log;
}
}  // namespace vq

namespace plugin {
class Core;

// NOTE: the host's quotes are coalesced per code in the queue (the latest
// price replaces a waiting one of its code), and the queue never holds more
// than this many records, so a burst neither grows it without end nor lets
// a window show a price older than the last one received.
constexpr size_t kQuoteQueueLimit = 4096;

class Global : public vq::core::ImplGlobal {
public:
    Global();
    ~Global() override;

    // Builds the core (registry, business object) and the notice hub once;
    // -1 when the core cannot be built (nothing is left built).
    int Init() override;
    int Uninit() override;

    std::atomic<vq::log::Log*> log{nullptr};  // Not owned: the host's slot's.
    std::atomic<Core*> core{nullptr};         // Owned.
    int32_t hostTable = 0;
    std::atomic<vq::NotifyHub*> notifyHub{nullptr};  // Owned.
    vq::container::queue<shared::Quote> quotes;
};

Global& TheGlobal();

// The plug-in's quote callback: queues a copy of the host's record.
int OnHostQuote(int reserved, const shared::Quote* quote);

}  // namespace plugin
