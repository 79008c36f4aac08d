#include "app/FeedThreads.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "common/StopFlag.h"
#include "common/controls/PromptMessage.h"
#include "feed/FeedConverter.h"
#include "feed/FeedFlags.h"
#include "feed/ShareBuf.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

int16_t ConvertFrame(uint8_t* frame, uint16_t length, int32_t* result, char* code) {
    return MainConver(1, frame, length, result, code);
}

// The receive thread's reconnect runs the frame's connect command and waits
// until the connect it began has ended (the open runs on the command's
// worker, so the frame goes on answering meanwhile). The waits also end on
// the stop flag, so a close that joins this thread never waits on a command
// that the closing frame will not run.
std::function<void()> ReconnectThroughFrame(WindowHandle frame, std::function<bool()> connecting) {
    return [frame, connecting = std::move(connecting)] {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        PostToUiThread([frame, ran] {
            SendMessage(frame, WM_AUTO_RECONNECT, 0, 0);
            *ran = true;
        });
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        while (!*ran && !g_bStopThreads) pause();
        while (connecting && connecting() && !g_bStopThreads) pause();
    };
}

}  // namespace

void PromptFromFeedThread(const std::string& text) {
    auto closed = std::make_shared<std::atomic<bool>>(false);
    PostToUiThread([text, closed] {
        // A notice still queued when the threads stop is not shown to a closing program.
        if (!g_bStopThreads) PromptMessage(text);
        *closed = true;
    });
    while (!*closed && !g_bStopThreads) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

MainFrameLink MakeMainFrameLink(WindowHandle frame, WindowHandle busyWindow) {
    MainFrameLink link;
    link.post = [frame](FeedWindowMessage message) {
        Payload payload = message.block ? Payload(std::move(message.block)) : Payload();
        PostMessage(frame, message.number, static_cast<WParam>(message.wParam), message.lParam, std::move(payload));
    };
    link.send = [frame](uint32_t number, intptr_t wParam, intptr_t lParam, int timeoutMs) {
        SendMessageTimeout(frame, number, static_cast<WParam>(wParam), lParam, timeoutMs);
    };
    link.busyWindow = [busyWindow] {
        if (!IsWindow(busyWindow)) return BusyWindowState::Missing;
        return IsWindowVisible(busyWindow) ? BusyWindowState::Visible : BusyWindowState::Hidden;
    };
    return link;
}

CFeedThreads::~CFeedThreads() { StopAndJoin(); }

void CFeedThreads::Start(WindowHandle frame, WindowHandle busyWindow, TCP_CONNECTION* connection,
                         std::function<bool()> connecting) {
    g_ShareBuf.SetSize(kRingBytes);
    g_ShareBuf.Create();
    g_ShareBufMarks.high = kRingHighMark;
    g_ShareBufMarks.low = kRingLowMark;
    receiveLink_ = std::make_unique<ReceiveThreadLink>();
    receiveLink_->connection = connection;
    receiveLink_->ring = &g_ShareBuf;
    receiveLink_->autoReconnect = ReconnectThroughFrame(frame, std::move(connecting));
    receiveLink_->promptUser = [frame](int code) { PostMessage(frame, WM_PROMPT_USER, static_cast<WParam>(code), 0); };
    receiveLink_->prompt = PromptFromFeedThread;
    receiveThread_ = std::thread([link = receiveLink_.get()] { ReceiveData(link); });
    MainFrameLink link = MakeMainFrameLink(frame, busyWindow);
    link.pending = &pending_;
    data_ = std::make_unique<CDataThread>(g_ShareBuf, std::move(link), ConvertFrame, ClassifyEconomyFile);
    dataThread_ = std::thread([data = data_.get()] { ReadShareBuf(data); });
}

void CFeedThreads::StopAndJoin() {
    g_bStopThreads = true;
    if (receiveThread_.joinable()) receiveThread_.join();
    if (dataThread_.joinable()) dataThread_.join();
}
