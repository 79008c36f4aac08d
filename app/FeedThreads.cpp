#include "app/FeedThreads.h"

#include "common/StopFlag.h"
#include "feed/FeedFlags.h"
#include "feed/ShareBuf.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// FIXME: the feed converter (MainConver) is not written yet. The data
// thread converts only while the agent link is open, which the missing
// agent connection never opens, so no frame reaches this.
int16_t FeedConverterHook(uint8_t*, uint16_t, int32_t* result, char*) {
    if (result) *result = 0;
    return 0;
}

int32_t EconomyClassifierHook(int16_t) { return 0; }

}  // namespace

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

void CFeedThreads::Start(WindowHandle frame, WindowHandle busyWindow) {
    g_ShareBuf.SetSize(kRingBytes);
    g_ShareBuf.Create();
    g_ShareBufMarks.high = kHighMark;
    g_ShareBufMarks.low = kLowMark;
    // FIXME: the receive thread (ReceiveData) belongs to the agent connection,
    // which is not written yet; it starts here, before the data thread.
    data_ = std::make_unique<CDataThread>(g_ShareBuf, MakeMainFrameLink(frame, busyWindow), FeedConverterHook,
                                          EconomyClassifierHook);
    dataThread_ = std::thread([data = data_.get()] { ReadShareBuf(data); });
}

void CFeedThreads::StopAndJoin() {
    StopFlag = true;
    if (receiveThread_.joinable()) receiveThread_.join();
    if (dataThread_.joinable()) dataThread_.join();
}
