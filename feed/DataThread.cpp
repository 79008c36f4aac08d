#include "feed/DataThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "common/LogWriters.h"
#include "feed/AgentControlFrame.h"
#include "feed/FeedFlags.h"
#include "feed/PendingPosts.h"
#include "feed/ShareBuf.h"

namespace {

void SleepFor(int milliseconds) {
    if (milliseconds < 0) return;
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

CDataThread::CDataThread(CShareBuf& ring, MainFrameLink mainFrame, FeedFrameConverter converter,
                         EconomyFileClassifier classifier)
    : ring_(ring),
      mainFrame_(std::move(mainFrame)),
      converter_(std::move(converter)),
      classifier_(std::move(classifier)) {}

void CDataThread::Run() {
    while (!g_bStopThreads) {
        SleepFor(sleepMs_);
        sleepMs_ = RunPass();
    }
}

int CDataThread::RunPass() {
    if (g_bFeedPaused || g_nLinkState != 2) return kIdleSleepMs;
    const int waiting = ring_.GetDataLen();
    g_nBytesWaiting = waiting;
    if (waiting == 0 || g_bCodeFilesReloading) return kIdleSleepMs;
    const int count = ring_.GetOnNewPocket(block_ + carried_, kDataBlockBytes - carried_);
    if (count == 0) {
        // Nothing fits behind the carried bytes: they are a frame too long to keep.
        carried_ = 0;
        return kIdleSleepMs;
    }
    g_nBytesRead += count;
    const int inHand = carried_ + count;
    carried_ = 0;
    const void* start = std::memchr(block_, kFrameStart, inHand);
    if (start == nullptr) return kNoFrameSleepMs;
    CutFrames(static_cast<int>(static_cast<const uint8_t*>(start) - block_), inHand);
    return NextSleep();
}

int CDataThread::NextSleep() const {
    const int unread = ring_.GetDataLen();
    if (unread >= g_ShareBufMarks.high) return -1;
    if (unread >= g_ShareBufMarks.low) return 0;
    return kNoFrameSleepMs;
}

void CDataThread::CutFrames(int cursor, int inHand) {
    while (cursor < inHand) {
        const auto* zero = static_cast<const uint8_t*>(std::memchr(block_ + cursor, kFrameEnd, inHand - cursor));
        if (zero == nullptr) {
            // Incomplete: keep its bytes for the next block.
            carried_ = inHand - cursor;
            std::memmove(block_, block_ + cursor, carried_);
            return;
        }
        const int end = static_cast<int>(zero - block_);
        if (end == cursor) return;  // a zero where a frame should start drops the rest
        const bool followedByFrame = end + 1 == inHand || block_[end + 1] == kFrameStart;
        const bool startsAFrame = block_[cursor] == kFrameStart;
        int start = cursor;
        cursor = end + 1;
        if (!startsAFrame || !followedByFrame) continue;
        // NOTE: a frame that fits is unstuffed in one scan for escapes and
        // starts; only one that holds another 0xFF takes the cut frame's way.
        if (end - start < kFrameBufferSize) {
            const int unstuffed = UnstuffUncutFrameInto(frame_, block_ + start, end - start, frameDirtyBytes_);
            if (unstuffed != kCutFrame) {
                if (!TakeFrame(unstuffed, end - start)) return;
                continue;
            }
            frameDirtyBytes_ = std::max(frameDirtyBytes_, end - start);
        }
        // A frame that holds another 0xFF was cut; the last 0xFF begins the real one.
        if (end - start > 1) {
            if (const void* last = memrchr(block_ + start + 1, kFrameStart, end - start - 1))
                start = static_cast<int>(static_cast<const uint8_t*>(last) - block_);
        }
        const int length = end - start;
        if (length >= kFrameBufferSize) continue;
        if (!TakeFrame(UnstuffFrameInto(frame_, block_ + start, length, frameDirtyBytes_), length)) return;
    }
}

bool CDataThread::TakeFrame(int unstuffed, int length) {
    // Behind what the converter may touch the frame buffer stays zero.
    frameDirtyBytes_ = unstuffed == 0 ? std::max(frameDirtyBytes_, length) : unstuffed + 1;
    if (unstuffed == 0 || g_bCodeFilesReloading || !converter_) return true;
    const int16_t result =
        converter_(frame_, static_cast<uint16_t>(unstuffed + 1), &converterResult_, converterCode_);
    // NOTE: a flag nothing waits on: a relaxed store, not a full fence a frame.
    g_bDataArrived.store(true, std::memory_order_relaxed);
    return ActOnConverterResult(result);
}

BusyWindowState CDataThread::BusyWindow() const {
    if (!mainFrame_.busyWindow || !mainFrame_.post) return BusyWindowState::Missing;
    return mainFrame_.busyWindow();
}

void CDataThread::Post(uint32_t number, intptr_t wParam, intptr_t lParam) {
    if (!mainFrame_.post) return;
    FeedWindowMessage message;
    message.number = number;
    message.wParam = wParam;
    message.lParam = lParam;
    CPendingPosts* pending = mainFrame_.pending;
    if (pending && number == WM_INVALIDATE && wParam == kShowBusyWindow) {
        // NOTE: a show is never held back, and a hide after it posts anew,
        // so the last request the frame takes is the last one made.
        pending->Release(WM_INVALIDATE, kHideBusyWindow, 0, nullptr);
    } else if (pending && !pending->Claim(number, wParam, lParam, nullptr)) {
        return;
    }
    mainFrame_.post(std::move(message));
}

void CDataThread::PostFeedUpdate(FeedUpdateKind kind, bool withCode, int32_t value) {
    if (!mainFrame_.post) return;
    FeedUpdateBlock block;
    if (withCode) block.SetCode({converterCode_, strnlen(converterCode_, 6)});
    block.SetValue(value);
    if (mainFrame_.pending && !mainFrame_.pending->Claim(WM_FEED_UPDATE, 0, kind, &block)) return;
    FeedWindowMessage message;
    message.number = WM_FEED_UPDATE;
    message.lParam = kind;
    message.block = std::make_unique<FeedUpdateBlock>(block);
    mainFrame_.post(std::move(message));
}

bool CDataThread::ActOnConverterResult(int16_t result) {
    const BusyWindowState busy = BusyWindow();
    if (result == kResultShowBusyWindow) {
        if (!g_bStopThreads && !g_bBusyWindowClosed && busy != BusyWindowState::Missing)
            Post(WM_INVALIDATE, kShowBusyWindow, 0);
        return true;
    }
    if (busy == BusyWindowState::Visible) Post(WM_INVALIDATE, kHideBusyWindow, 0);
    if (g_bNewsArrived) Post(WM_NEWS_UPDATE, 0, 0);
    if (result == kResultNone || result == kResultNothing) return true;
    if (g_bStopThreads) return false;

    if (result == kResultAgentControl) {
        auto send = [this](intptr_t lParam) {
            if (mainFrame_.send) mainFrame_.send(WM_AGENT_REPLY, kAgentReplyParameter, lParam, kAgentReplyTimeoutMs);
        };
        switch (converterResult_) {
        case kAgentAccepted:
            send(1);
            break;
        case kAgentRefused:
            send(0);
            WriteDownLoadLog("ReadShareBuf接收失败\r\n");
            break;
        case kAgentKickedOut:
            g_bConnectWanted = false;
            WriteDownLoadLog("ReadShareBuf:你的帐号在别处登陆，你现在将中断连接!\r\n");
            send(-1);
            return false;
        default:
            break;
        }
        return true;
    }
    if (IsEconomyResult(result)) {
        const int32_t economy = classifier_ ? classifier_(result) : -1;
        PostFeedUpdate(result == kResultSupportResistanceFile ? kUpdateSupportResistance : kUpdateEconomyFile, false,
                       economy);
        return true;
    }
    PostFeedUpdate(UpdateKindOf(result), true, 0);
    return true;
}

unsigned ReadShareBuf(void* dataThread) {
    try {
        static_cast<CDataThread*>(dataThread)->Run();
    } catch (const std::exception& error) {
        // An exception ends the thread, as a class-library exception did.
        WriteDroppedError("ReadShareBuf", error);
    }
    return 0;
}
