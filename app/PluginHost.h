#pragma once
// The terminal's side of the trading-panel plug-in: opening it in its fixed
// call order, handing its quote callback to the feed, the close thread that
// shrinks the panel towards its button and closes the plug-in, and the
// close at the frame's end.
// NOTE: every open and close runs under one lock; the user-interface thread
// keeps handling its queue while it waits for it, because a close on
// another thread needs that thread to take the panel's window down.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/PluginTable.h"
#include "platform/ui/Geometry.h"

// The file the host loads for "plugin.dll": in the install folder.
std::string PluginLibraryPath();

// How the panel shrinks towards its button: per-step size change and
// offset, and which edges stay.
struct PanelCloseMotion {
    int shrinkWidth = 0;
    int shrinkHeight = 0;
    int moveX = 0;
    int moveY = 0;
    bool keepRight = false;
    bool keepTop = false;
};
inline constexpr int kPanelCloseSteps = 15;
inline constexpr int kPanelCloseStepMs = 10;
PanelCloseMotion PlanPanelClose(const platform::ui::Rect& panel, const platform::ui::Rect& button);
// One step: the shrunk rectangle, and the same offset towards the button.
platform::ui::Rect ShrinkPanel(const PanelCloseMotion& motion, const platform::ui::Rect& panel);
platform::ui::Rect MovePanel(const PanelCloseMotion& motion, const platform::ui::Rect& shrunk);

// The login code as the plug-in gets it: the text's leading decimal number.
int64_t LoginCodeNumber(const std::string& text);

class CPluginHost {
public:
    enum class OpenOutcome { Opened, Busy, NoLibrary, MissingExport, Refused };

    // The open command's steps after its rights checks.
    OpenOutcome Open(int64_t loginCode);
    // The close thread's work after the button's rectangle is known; true
    // when the plug-in was closed.
    bool CloseAnimated(const platform::ui::Rect& button);
    // Closes at once (the frame's end).
    void Close();
    bool HasTable() const;
    // The panel's window, 0 without one.
    uint64_t PanelWindow();
    std::string LastLoadError() const;

    void SetLibraryPath(std::string path);
    // The frame's part: whether there is a frame, the screen rectangle of
    // its trading-panel button, and the open command the close thread runs
    // when no plug-in is open.
    struct FrameLinks {
        std::function<bool()> hasFrame;
        std::function<platform::ui::Rect()> buttonRect;
        std::function<void()> reopen;
    };
    void SetFrameLinks(FrameLinks links);
    bool HasFrameLinks() const;

    // Starts the close thread (the close callback and the toggle command).
    void StartCloseThread();
    // Waits for close threads started so far.
    void JoinCloseThreads();

private:
    class Guard;
    void CloseLocked();

    mutable std::mutex m_lock;
    std::thread::id m_holder;
    // NOTE: read without the lock above, which a close on another thread
    // holds while it needs the user-interface thread.
    std::atomic<bool> m_hasTable{false};
    mutable std::mutex m_textLock;  // the path and the last error
    std::string m_libraryPath;
    std::string m_lastError;
    std::unique_ptr<PluginTable> m_table;
    PluginTable* m_tableWord = nullptr;
    PluginQuoteCallback m_quoteSlot = nullptr;
    FrameLinks m_frame;
    struct CloseThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    mutable std::mutex m_threadsLock;
    std::vector<CloseThread> m_closeThreads;
};

CPluginHost& ThePluginHost();

// The host callbacks handed to the plug-in.
int OnPluginCloseNotify();
