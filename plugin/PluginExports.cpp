// The nine functions the host calls by name.
#include <cstring>
#include <mutex>

#include "plugin/PluginInterface.h"
#include "plugin/core/Core.h"
#include "plugin/core/Global.h"
#include "plugin/model/Business.h"

#define PLUGIN_EXPORT __attribute__((visibility("default")))

using plugin::TheGlobal;

namespace {
// NOTE: open and close (and every export between them) are serialised, so an
// export never meets a core that another thread is building or freeing. The
// quote callback stays outside: it touches only the quote queue.
std::recursive_mutex& ExportLock() {
    static std::recursive_mutex m;
    return m;
}

plugin::Core* CoreOrNull() { return TheGlobal().core.load(); }
}  // namespace

extern "C" {

PLUGIN_EXPORT int api_object(const int* hostTable) {
    std::lock_guard lock(ExportLock());
    if (hostTable) TheGlobal().hostTable = *hostTable;
    return 0;
}

PLUGIN_EXPORT int api_plugin_open(void** logSlot) {
    std::lock_guard lock(ExportLock());
    plugin::Global& global = TheGlobal();
    if (global.Init() != 0) return -1;
    auto** slot = reinterpret_cast<vq::log::Log**>(logSlot);
    global.log = slot ? *slot : nullptr;
    plugin::Core* core = CoreOrNull();
    if (slot) core->SetLog(slot);
    core->Start();
    return 0;
}

PLUGIN_EXPORT int api_plugin_close() {
    std::lock_guard lock(ExportLock());
    if (plugin::Core* core = CoreOrNull()) core->Stop();
    TheGlobal().Uninit();
    return 0;
}

PLUGIN_EXPORT intptr_t api_plugin_hwnd() {
    std::lock_guard lock(ExportLock());
    plugin::Core* core = CoreOrNull();
    if (!core || !core->windows) return 0;
    return core->windows->Handle(plugin::kMainWindowClass);
}

PLUGIN_EXPORT int api_plugin_set_logincode(const int64_t* loginCode) {
    std::lock_guard lock(ExportLock());
    plugin::Core* core = CoreOrNull();
    if (!core || !core->business || !loginCode) return -1;
    int64_t code;
    std::memcpy(&code, loginCode, sizeof code);
    core->business->loginCode.store(code);
    return 0;
}

PLUGIN_EXPORT int api_plugin_theme_changed(const PluginCodesCallback* callback) {
    std::lock_guard lock(ExportLock());
    plugin::Core* core = CoreOrNull();
    if (!core || !callback) return -1;
    core->codesCallback = *callback;
    return 0;
}

PLUGIN_EXPORT int api_plugin_get_quote_update(PluginQuoteCallback* slot) {
    std::lock_guard lock(ExportLock());
    if (!CoreOrNull() || !slot) return -1;
    *slot = &plugin::OnHostQuote;
    return 0;
}

PLUGIN_EXPORT int api_plugin_set_close_nofity(const PluginCloseCallback* callback) {
    std::lock_guard lock(ExportLock());
    plugin::Core* core = CoreOrNull();
    if (!core || !callback) return -1;
    core->closeCallback = *callback;
    return 0;
}

PLUGIN_EXPORT int api_plugin_core_request_race_data() {
    std::lock_guard lock(ExportLock());
    plugin::Core* core = CoreOrNull();
    if (!core || !core->business || !core->requests) return -1;
    // NOTE: the batch runs on the core's request thread, not the host's: the
    // panel is shown at once and its replies fill it as they come.
    plugin::Business* business = core->business.get();
    core->requests->Push([business] {
        plugin::RequestBatch batch;
        batch.set(plugin::RequestRaceList, plugin::tagRequestParam{});
        batch.set(plugin::RequestQuotes, plugin::tagRequestParam{});
        business->RunRequests(batch, false);
    });
    return 0;
}

}  // extern "C"
