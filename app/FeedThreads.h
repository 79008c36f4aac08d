#pragma once
// The main frame's two feed threads: the receive thread fills the receive
// ring from the agent socket, the data thread drains it and tells the frame.
// Both end on the stop flag; the frame joins them before anything they use
// is freed.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "feed/DataThread.h"
#include "feed/PendingPosts.h"
#include "feed/ReceiveData.h"
#include "platform/ui/WindowHandle.h"

class CFeedThreads {
public:
    ~CFeedThreads();

    // Sizes and allocates the receive ring, then starts the threads with the
    // frame and the busy window as the windows they tell; the receive thread
    // reads `connection` (not owned; it outlives the threads). After asking
    // the frame to reconnect, the receive thread waits while `connecting`
    // says the frame's connect is under way.
    void Start(platform::ui::WindowHandle frame, platform::ui::WindowHandle busyWindow, TCP_CONNECTION* connection,
               std::function<bool()> connecting);
    // Sets the stop flag and waits for both threads to end.
    void StopAndJoin();
    bool IsDataThreadRunning() const { return dataThread_.joinable(); }
    // What the threads were given; null before Start.
    const ReceiveThreadLink* ReceiveLink() const { return receiveLink_.get(); }
    const CDataThread* DataThread() const { return data_.get(); }
    // The data thread's posts in flight; the frame releases each as it takes it.
    CPendingPosts& PendingPosts() { return pending_; }
    const CPendingPosts& PendingPosts() const { return pending_; }

private:
    CPendingPosts pending_;
    std::unique_ptr<CDataThread> data_;
    std::unique_ptr<ReceiveThreadLink> receiveLink_;
    std::thread dataThread_;
    std::thread receiveThread_;
};

// A feed thread's notice (the kick-out's, text as it stands): the program's
// message box on the user-interface thread; the thread waits until it is
// closed, or until the threads are told to stop, so a closing frame that
// joins them never waits on a box it will not show.
void PromptFromFeedThread(const std::string& text);

// What the frame registers for the feed threads: posts and sends to the
// frame, and the busy window's state asked from the data thread.
MainFrameLink MakeMainFrameLink(platform::ui::WindowHandle frame, platform::ui::WindowHandle busyWindow);
