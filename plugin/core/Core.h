#pragma once
// The core: owns the business object and the window slots, and passes the
// host's quotes from the global queue to the windows, one per 10 ms.
#include <cstdint>
#include <memory>

#include "plugin/PluginInterface.h"
#include "plugin/core/WindowRegistry.h"
#include "plugin/vq/ImplObject.h"
#include "plugin/vq/RequestQueue.h"

namespace vq::log {
class Log;
}

namespace plugin {
class Business;
class Global;

class Core : public vq::core::ImplObject<vq::log::Log> {
public:
    explicit Core(Global* owner);
    ~Core() override;

    int Start() override;
    int Stop() override;
    // Builds the window registry and the business object; -1 when the
    // business object cannot read its configuration (nothing is kept).
    int Init() override;
    int Uninit() override;

    std::unique_ptr<Business> business;
    std::unique_ptr<WindowRegistry> windows;
    ui::UIWindow* mainWindow = nullptr;      // Not owned: the registry's slot.
    ui::UIWindow* progressWindow = nullptr;  // Not owned: the registry's slot.
    // The host's batches run here, from start to stop, so that the host's
    // user-interface thread never waits on the trading service.
    std::unique_ptr<vq::RequestQueue> requests;
    std::atomic<PluginCodesCallback> codesCallback{nullptr};
    std::atomic<PluginCloseCallback> closeCallback{nullptr};
    int64_t loginCode = 0;

private:
    void QuoteDispatchThread();
};

}  // namespace plugin
