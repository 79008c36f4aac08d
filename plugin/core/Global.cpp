/*
 * Builds and frees the core and the notice hub, and takes in the host's quotes. One flag guards
 * Init and Uninit, so a repeated call does nothing and a new open can follow a close. Neither of
 * them empties the quote queue.
 */
#include "plugin/core/Global.h"

#include <cstring>

#include "plugin/core/Core.h"
#include "plugin/vq/Log.h"
#include "plugin/vq/NotifyHub.h"

namespace plugin {

Global::Global() = default;

Global::~Global() { Uninit(); }

int Global::Init() {
    if (initialised) return 0;
    auto* made = new Core(this);
    vq::log::Log* logInUse = vq::log::Log::Instance();
    made->SetLog(&logInUse);
    if (made->Init() != 0) {
        delete made;
        return -1;
    }
    // Published only after its Init succeeded, so whoever loads core gets null or a built object.
    core = made;
    notifyHub = new vq::NotifyHub;
    initialised = true;
    return 0;
}

int Global::Uninit() {
    if (!initialised) return 0;
    // The pointer becomes null before the object goes, so a later load cannot return a core being
    // freed.
    if (Core* built = core.exchange(nullptr)) {
        built->Uninit();
        delete built;
    }
    delete notifyHub.exchange(nullptr);
    initialised = false;
    return 0;
}

Global& TheGlobal() {
    static Global global;
    return global;
}

int OnHostQuote(int reserved, const shared::Quote* quote) {
    if (!quote) return 0;
    TheGlobal().quotes.push_coalesced(*quote, kQuoteQueueLimit, [quote](const shared::Quote& queued) {
        return std::memcmp(queued.code, quote->code, sizeof queued.code) == 0;
    });
    return 0;
}

}  // namespace plugin
