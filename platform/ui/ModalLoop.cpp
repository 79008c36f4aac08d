/*
 * Runs a window modally, with the state of each run kept in a map under the window's handle id.
 * RunModal either spins a nested event loop or, when a test answer is set, presses buttons in
 * rounds. EndModal records the result and quits the loop if there is one. RunModal then reads the
 * result and erases the entry.
 */
#include "platform/ui/ModalLoop.h"

#include <QEventLoop>
#include <QWidget>
#include <map>

#include "platform/ui/Button.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr int kMostAnswers = 10;

struct ModalRun {
    QEventLoop* loop = nullptr;  // Not owned: lives on RunModal's stack.
    bool running = false;
    bool ended = false;
    int result = IDCANCEL;
};

// By window handle, so that a window that is gone is never touched.
std::map<uint32_t, ModalRun>& Runs() {
    static std::map<uint32_t, ModalRun> runs;
    return runs;
}

// A control that has the id but is no Button gets neither click nor command; the round still
// counts towards kMostAnswers.
void PressButton(Window& window, int id) {
    Window* control = window.FindChild(static_cast<uint32_t>(id));
    if (auto* button = dynamic_cast<Button*>(control))
        button->Click();
    else if (!control)
        window.SendMessage(WM_COMMAND, MakeWParam(static_cast<uint32_t>(id), BN_CLICKED));
}

}  // namespace

int RunModal(Window& window) {
    const uint32_t key = window.Handle().id;
    if (!key) return IDCANCEL;
    // Finds the entry an earlier EndModal left, if any: its ended flag is already set, so both
    // branches below are passed over and its result is returned.
    ModalRun& run = Runs()[key];
    run.running = true;
    if (const ModalAnswer& answer = ModalAnswerForTests()) {
        for (int round = 0; round < kMostAnswers && !Runs()[key].ended && window.Exists(); ++round)
            PressButton(window, answer(window));
        if (!Runs()[key].ended) EndModal(window, IDCANCEL);
    } else if (!run.ended) {
        // Input goes to this window alone while it runs.
        window.BlockOtherWindows();
        QEventLoop loop;
        run.loop = &loop;
        loop.exec(QEventLoop::DialogExec);
    }
    const int result = Runs()[key].result;
    // Without this the next run under the same id would find ended set and return at once.
    Runs().erase(key);
    return result;
}

void EndModal(Window& window, int result) {
    const uint32_t key = window.Handle().id;
    if (!key) return;
    ModalRun& run = Runs()[key];
    run.ended = true;
    run.result = result;
    // The loop is null before the run begins and under a test answer; there the ended flag alone
    // stops the run.
    if (run.loop) run.loop->quit();
}

bool IsModalEnded(const Window& window) {
    auto it = Runs().find(window.Handle().id);
    return it != Runs().end() && it->second.ended;
}

}  // namespace platform::ui

namespace platform::ui {

bool IsModalRunning(const Window& window) {
    auto it = Runs().find(window.Handle().id);
    return it != Runs().end() && it->second.running && !it->second.ended;
}

}  // namespace platform::ui
