#include "platform/ui/ModalLoop.h"

#include <QEventLoop>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

struct ModalRun {
    QEventLoop* loop = nullptr;  // Not owned.
    bool ended = false;
    int result = 0;
};

std::map<const Window*, ModalRun*>& Runs() {
    static std::map<const Window*, ModalRun*> runs;
    return runs;
}

ModalHook& Hook() {
    static ModalHook hook;
    return hook;
}

}  // namespace

void SetModalHookForTests(ModalHook hook) { Hook() = std::move(hook); }

bool IsRunningModal(const Window& dialog) { return Runs().count(&dialog) != 0; }

bool EndModal(Window& dialog, int result) {
    auto found = Runs().find(&dialog);
    if (found == Runs().end()) return false;
    found->second->ended = true;
    found->second->result = result;
    if (found->second->loop) found->second->loop->exit(0);
    return true;
}

int RunModal(Window& dialog) {
    ModalRun run;
    Runs()[&dialog] = &run;
    Window* owner = MainWindow();
    const bool ownerWasEnabled = owner && owner != &dialog && owner->IsEnabled();
    if (ownerWasEnabled) owner->Enable(false);
    if (const ModalHook hook = Hook()) {
        if (std::optional<int> answer = hook(dialog); answer && !run.ended) EndModal(dialog, *answer);
    }
    if (!run.ended) {
        QEventLoop loop;
        run.loop = &loop;
        loop.exec();
        run.loop = nullptr;
    }
    Runs().erase(&dialog);
    if (ownerWasEnabled && MainWindow() == owner) owner->Enable(true);
    return run.ended ? run.result : 2;
}

}  // namespace platform::ui
