/*
 * Runs the plug-in's working parts between open and close. Init builds the window registry and the
 * business object; Start adds the quote thread, the request queue and the two windows. Stop ends
 * the threads and the main window, while the progress window's slot stays in the registry until
 * Uninit. A started core has to be stopped before Uninit, because the batches and the quote thread
 * use what Uninit frees.
 */
#include "plugin/core/Core.h"

#include <chrono>
#include <string>

#include "plugin/core/Global.h"
#include "plugin/model/Business.h"
#include "plugin/vq/Log.h"
#include "plugin/vq/NotifyHub.h"

namespace plugin {

Core::Core(Global* owner) : ImplObject(owner, "plugin::Core::Core") {}

Core::~Core() {
    Stop();
    Uninit();
}

int Core::Init() {
    windows = std::make_unique<WindowRegistry>();
    auto made = std::make_unique<Business>(owner, this);
    if (!made->Configured()) {
        windows.reset();
        return -1;
    }
    made->loginCode = loginCode;
    business = std::move(made);
    return 0;
}

int Core::Uninit() {
    mainWindow = nullptr;
    progressWindow = nullptr;
    windows.reset();  // stops every window still registered
    business.reset();
    return 0;
}

int Core::Start() {
    if (started) return 0;
    // Set before the thread starts: a thread that finds it false ends after its first pass.
    running = true;
    threads.emplace_back([this] { QuoteDispatchThread(); });
    requests = std::make_unique<vq::RequestQueue>();
    mainWindow = windows->OpenMain();
    progressWindow = windows->OpenProgress();
    if (business) business->Start();
    started = true;
    return 0;
}

int Core::Stop() {
    if (!started) return 0;
    running = false;
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
    threads.clear();
    // The batch running is ended and waited for before the windows and the
    // business object it uses go.
    if (business) business->running = false;
    requests.reset();
    if (windows) windows->CloseMain();
    mainWindow = nullptr;
    if (business) business->Stop();
    started = false;
    return 0;
}

void Core::QuoteDispatchThread() {
    auto& quotes = static_cast<Global*>(owner)->quotes;
    for (;;) {
        if (auto quote = quotes.try_pop())
            vq::PostNotice(vq::NOTICE_QUOTE, std::string(reinterpret_cast<const char*>(quote.get()), sizeof(shared::Quote)),
                           vq::MarketChannel);
        // At least 10 ms pass between two records, so 4096 waiting ones take about 41 s to hand
        // on. The flag is read after the pause, so Stop's join waits for it to end; quotes not yet
        // popped stay in the global queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!running) return;
    }
}

}  // namespace plugin
