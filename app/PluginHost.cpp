/*
 * Opens, animates and closes the trading-panel plug-in, one operation at a time. Open loads the
 * library into m_table, calls its exports in sequence and hands over the host's callbacks;
 * CloseLocked undoes that. When the plug-in reports a close, OnPluginCloseNotify starts a thread
 * that shrinks the panel through CloseAnimated and then calls Close; with nothing open, the same
 * path runs the frame's reopen command. SetFrameLinks must come first, or the notification is
 * ignored. Threads started this way stay in m_closeThreads until JoinCloseThreads collects them.
 */
#include "app/PluginHost.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "feed/PluginCodes.h"
#include "feed/PluginQuoteLink.h"
#include "platform/Paths.h"
#include "platform/ui/ForeignWindow.h"
#include "platform/ui/Messaging.h"

using platform::ui::Rect;

namespace {

// Together these give the plug-in about three seconds (1000 polls of 3 ms) to create its window.
constexpr int kWindowPolls = 1000;
constexpr int kWindowPollMs = 3;

int Magnitude(int value) { return value < 0 ? -value : value; }

// Below one pixel a step still moves: towards the sign, 0 counting as negative.
int AtLeastOne(int value) {
    if (Magnitude(value) >= 1) return value;
    return value > 0 ? 1 : -1;
}

}  // namespace

std::string PluginLibraryPath() { return platform::InstallPath("libplugin.so").string(); }

// Example: a panel from (100,200) to (400,350) and a button from (120,400) to (160,430) give a
// shrink of 20 by 10 per step. The button is nearer the left and bottom edges, so those stay, and
// the offset is (160-100)/15 = 4 and (400-350)/15 = 3. Integer division drops remainders, so a 100
// pixel width loses 6 per step and ends at 10.
PanelCloseMotion PlanPanelClose(const Rect& panel, const Rect& button) {
    PanelCloseMotion motion;
    motion.shrinkWidth = panel.Width() / kPanelCloseSteps;
    motion.shrinkHeight = panel.Height() / kPanelCloseSteps;
    // The edge farther from the button gives way: a button nearer the right edge keeps the right
    // one, and the width comes off the left.
    motion.keepRight = Magnitude(button.left - panel.left) > Magnitude(button.left - panel.right);
    motion.moveX = motion.keepRight ? (button.left - panel.right) / kPanelCloseSteps
                                    : (button.right - panel.left) / kPanelCloseSteps;
    motion.keepTop = Magnitude(button.top - panel.bottom) > Magnitude(button.top - panel.top);
    motion.moveY = motion.keepTop ? (button.bottom - panel.top) / kPanelCloseSteps
                                  : (button.top - panel.bottom) / kPanelCloseSteps;
    motion.moveX = AtLeastOne(motion.moveX);
    motion.moveY = AtLeastOne(motion.moveY);
    return motion;
}

// Moving the left edge in by the amount the width loses holds the right edge still; the top and
// height work the same way. With the example above, the first step gives left 100, top 210, size
// 280 by 140, so the bottom stays at 350.
Rect ShrinkPanel(const PanelCloseMotion& motion, const Rect& panel) {
    const int left = motion.keepRight ? panel.left + motion.shrinkWidth : panel.left;
    const int top = motion.keepTop ? panel.top : panel.top + motion.shrinkHeight;
    return Rect::FromSize(left, top, panel.Width() - Magnitude(motion.shrinkWidth),
                          panel.Height() - Magnitude(motion.shrinkHeight));
}

Rect MovePanel(const PanelCloseMotion& motion, const Rect& shrunk) { return shrunk.Offset(motion.moveX, motion.moveY); }

// Text that does not start with a number gives 0, and a number too large for 64 bits is clamped to
// the limit.
int64_t LoginCodeNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Holds the host's lock. On the user-interface thread it keeps handling the
// queue while another thread holds it; a nested attempt on the thread that
// already holds it fails instead of waiting for itself.
class CPluginHost::Guard {
public:
    explicit Guard(CPluginHost& host) : m_host(host) {
        const std::thread::id self = std::this_thread::get_id();
        // Other threads simply block, with no test for nesting, so code holding a Guard there must
        // not build a second one. That is why CloseLocked takes none itself.
        if (!platform::ui::IsUiThread()) {
            m_host.m_lock.lock();
        } else {
            while (!m_host.m_lock.try_lock()) {
                // Open pumps messages while it holds the lock, so a handled message can call back
                // into the host on this same thread; waiting here would then never end.
                if (m_host.m_holder == self) return;
                platform::ui::PumpMessagesFor(1);
            }
        }
        m_host.m_holder = self;
        m_owned = true;
    }
    ~Guard() {
        if (!m_owned) return;
        // Cleared before the unlock; afterwards it could wipe out the id the next holder has just
        // written.
        m_host.m_holder = {};
        m_host.m_lock.unlock();
    }
    bool Owned() const { return m_owned; }

private:
    CPluginHost& m_host;
    bool m_owned = false;
};

CPluginHost::OpenOutcome CPluginHost::Open(int64_t loginCode) {
    Guard guard(*this);
    if (!guard.Owned()) return OpenOutcome::Busy;
    if (!m_table) m_table = std::make_unique<PluginTable>();
    m_hasTable = true;
    // A member and not a local, because the plug-in is given the address of this word and keeps
    // it.
    m_tableWord = m_table.get();
    std::string path, error;
    {
        // The path and error have their own lock, so setting or reading them does not wait for a
        // long open.
        std::lock_guard lock(m_textLock);
        path = m_libraryPath.empty() ? PluginLibraryPath() : m_libraryPath;
    }
    const bool loaded = LoadPluginModule(*m_table, &m_tableWord, path, &error);
    {
        std::lock_guard lock(m_textLock);
        m_lastError = error;
    }
    // On a repeated open a failed load is tolerated if the module was recorded earlier: the
    // exports recorded then are used.
    if (!loaded && !m_table->HasModule(kPluginModuleName)) return OpenOutcome::NoLibrary;
    const PluginTable& table = *m_table;

    auto open = table.Proc<PluginOpenFunction>("api_plugin_open");
    if (!open) return OpenOutcome::MissingExport;
    void* logSlot = nullptr;
    // NOTE: a plug-in that refuses to open (it has told the user why) is
    // closed again at once, instead of being polled for a window it will
    // never make.
    if (open(&logSlot) != 0) {
        CloseLocked();
        return OpenOutcome::Refused;
    }
    auto setLoginCode = table.Proc<PluginLoginCodeFunction>("api_plugin_set_logincode");
    if (!setLoginCode) return OpenOutcome::MissingExport;
    setLoginCode(&loginCode);
    auto setCodes = table.Proc<PluginCodesCallbackFunction>("api_plugin_theme_changed");
    if (!setCodes) return OpenOutcome::MissingExport;
    PluginCodesCallback codes = OnPluginCodes;
    setCodes(&codes);
    auto setClose = table.Proc<PluginCloseCallbackFunction>("api_plugin_set_close_nofity");
    if (!setClose) return OpenOutcome::MissingExport;
    PluginCloseCallback close = OnPluginCloseNotify;
    setClose(&close);
    auto getQuote = table.Proc<PluginQuoteSlotFunction>("api_plugin_get_quote_update");
    if (!getQuote) return OpenOutcome::MissingExport;
    // The plug-in fills the slot with its quote callback; if it stays null, the feed is not
    // connected.
    getQuote(&m_quoteSlot);
    if (m_quoteSlot) ThePluginQuoteLink().Open(m_quoteSlot);

    auto window = table.Proc<PluginWindowFunction>("api_plugin_hwnd");
    if (!window) return OpenOutcome::MissingExport;
    // The lock stays held during the polls, so an Open nested in a pumped message returns Busy.
    // Running out of polls is no failure: the race data is still requested and the outcome is
    // Opened.
    for (int poll = 0; poll < kWindowPolls; ++poll) {
        if (const intptr_t id = window()) {
            platform::ui::BringForeignWindowToTop(static_cast<platform::ui::ForeignWindowId>(id), false);
            break;
        }
        platform::ui::PumpMessagesFor(kWindowPollMs);
    }
    auto requestRaceData = table.Proc<PluginNoArgumentFunction>("api_plugin_core_request_race_data");
    if (!requestRaceData) return OpenOutcome::MissingExport;
    requestRaceData();
    return OpenOutcome::Opened;
}

uint64_t CPluginHost::PanelWindow() {
    // Owned needs no test: the guard fails only when this thread already holds the lock, so
    // m_table may be read either way.
    Guard guard(*this);
    if (!m_table) return 0;
    auto window = m_table->Proc<PluginWindowFunction>("api_plugin_hwnd");
    return window ? static_cast<uint64_t>(window()) : 0;
}

bool CPluginHost::CloseAnimated(const Rect& button) {
    bool open = false;
    {
        Guard guard(*this);
        open = guard.Owned() && m_table != nullptr;
    }
    if (!open) {
        std::function<void()> reopen;
        {
            // The command is copied under the lock and run outside it, so it can call host methods
            // that take m_threadsLock.
            std::lock_guard lock(m_threadsLock);
            reopen = m_frame.reopen;
        }
        if (reopen) reopen();
        return false;
    }
    const uint64_t id = PanelWindow();
    if (id == 0) return false;
    // NOTE: the panel moves without the lock held: its window is the
    // user-interface thread's, and that thread may be waiting for the lock.
    platform::ui::BringForeignWindowToTop(id, true);
    Rect panel = platform::ui::ForeignWindowRect(id);
    const PanelCloseMotion motion = PlanPanelClose(panel, button);
    // At least 150 ms for all 15 steps; the loop ends early once the window is gone or hidden.
    for (int step = 0; step < kPanelCloseSteps && platform::ui::ForeignWindowVisible(id); ++step) {
        const Rect shrunk = ShrinkPanel(motion, panel);
        platform::ui::MoveForeignWindow(id, shrunk);
        platform::ui::MoveForeignWindow(id, MovePanel(motion, shrunk));
        // The next step starts from the rectangle the window really took, not from the one
        // requested.
        panel = platform::ui::ForeignWindowRect(id);
        std::this_thread::sleep_for(std::chrono::milliseconds(kPanelCloseStepMs));
    }
    Close();
    return true;
}

// Does nothing when nested in another host operation on the user-interface thread, so an Open in
// progress keeps its table.
void CPluginHost::Close() {
    Guard guard(*this);
    if (guard.Owned()) CloseLocked();
}

// The caller must hold the lock. A second call finds no table and returns.
void CPluginHost::CloseLocked() {
    if (!m_table) return;
    // The feed stops pushing before the plug-in frees its queue's readers.
    ThePluginQuoteLink().Close();
    if (auto close = m_table->Proc<PluginNoArgumentFunction>("api_plugin_close")) close();
    m_table.reset();
    m_hasTable = false;
    m_tableWord = nullptr;
    m_quoteSlot = nullptr;
}

bool CPluginHost::HasTable() const { return m_hasTable; }

std::string CPluginHost::LastLoadError() const {
    std::lock_guard lock(m_textLock);
    return m_lastError;
}

void CPluginHost::SetLibraryPath(std::string path) {
    std::lock_guard lock(m_textLock);
    m_libraryPath = std::move(path);
}

void CPluginHost::SetFrameLinks(FrameLinks links) {
    std::lock_guard lock(m_threadsLock);
    m_frame = std::move(links);
}

// Tests only that the three functions are set; whether a frame exists is asked later, on the close
// thread.
bool CPluginHost::HasFrameLinks() const {
    std::lock_guard lock(m_threadsLock);
    return m_frame.hasFrame && m_frame.buttonRect && m_frame.reopen;
}

void CPluginHost::StartCloseThread() {
    std::lock_guard lock(m_threadsLock);
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread works on its own copy of the links, so a later SetFrameLinks does not affect it,
    // and it shares the done flag with its list entry. It uses this host, so it must be joined
    // before the host is destroyed.
    m_closeThreads.push_back({std::thread([this, frame = m_frame, done] {
                                  const Rect button = frame.hasFrame && frame.hasFrame() && frame.buttonRect
                                                          ? frame.buttonRect()
                                                          : Rect{};
                                  CloseAnimated(button);
                                  *done = true;
                              }),
                              done});
}

void CPluginHost::JoinCloseThreads() {
    std::vector<CloseThread> threads;
    {
        std::lock_guard lock(m_threadsLock);
        // The list is taken out so that the joins run without m_threadsLock, which a close thread
        // itself needs to fetch the reopen command.
        threads.swap(m_closeThreads);
    }
    for (CloseThread& close : threads) {
        // The close thread may be waiting for this thread's queue.
        while (platform::ui::IsUiThread() && !*close.done) platform::ui::PumpMessagesFor(5);
        close.thread.join();
    }
}

CPluginHost& ThePluginHost() {
    static CPluginHost host;
    return host;
}

// Only starts the thread, so api_plugin_close is not called from inside the plug-in's own
// callback.
int OnPluginCloseNotify() {
    CPluginHost& host = ThePluginHost();
    if (host.HasFrameLinks()) host.StartCloseThread();
    return 0;
}
