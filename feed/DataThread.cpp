#include "feed/DataThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "common/LogWriters.h"
#include "feed/AgentControlFrame.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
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
      claimer_(mainFrame_.pending ? std::make_unique<CPendingPosts::Claimer>(*mainFrame_.pending) : nullptr),
      converter_(std::move(converter)),
      classifier_(std::move(classifier)),
      frames_(std::make_unique<FrameBuffer[]>(kStagedFrames)) {}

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
    blockBytes_ = -1;
    blockCut_ = 0;
    blockDone_ = false;
    blockHadStart_ = false;
    // NOTE: a block of up to kDataBlockBytes with the carried bytes, as a
    // pass always took; its frames go to the converter in turns of at most
    // kStagedFrames.
    while (!blockDone_) {
        staged_ = 0;
        uint32_t tailMoves = 0;
        const int maximum = blockBytes_ < 0 ? kDataBlockBytes - carried_ : blockBytes_ - blockCut_;
        const int consumed = ring_.ReadInPlace(maximum, wrapped_, &CDataThread::CutInPlace, this, &tailMoves);
        if (blockBytes_ < 0) {
            // Nothing fits behind the carried bytes, or the ring was emptied under us.
            carried_ = 0;
            return kIdleSleepMs;
        }
        blockCut_ += consumed;
        g_nBytesRead += consumed;
        if (!TakeStagedFrames()) {
            carried_ = 0;
            g_nBytesRead += ring_.DropUnread(blockBytes_ - blockCut_, tailMoves);
            return NextSleep();
        }
        // A block cut short (its bytes gone to an overflow) ends here.
        if (consumed == 0) break;
    }
    return blockHadStart_ ? NextSleep() : kNoFrameSleepMs;
}

int CDataThread::NextSleep() const {
    const int unread = ring_.GetDataLen();
    if (unread >= g_ShareBufMarks.high) return -1;
    if (unread >= g_ShareBufMarks.low) return 0;
    return kNoFrameSleepMs;
}

int CDataThread::CutInPlace(void* self, const uint8_t* bytes, int count, bool more) {
    return static_cast<CDataThread*>(self)->CutFrames(bytes, count, more);
}

int CDataThread::CutFrames(const uint8_t* bytes, int count, bool more) {
    int cursor = 0;
    if (blockBytes_ < 0) {
        blockBytes_ = count;
        if (carried_ > 0) {
            blockHadStart_ = true;
            cursor = CompleteCarriedFrame(bytes, count);
        } else {
            const void* start = std::memchr(bytes, kFrameStart, count);
            if (start == nullptr) {
                blockDone_ = true;
                return count;
            }
            blockHadStart_ = true;
            cursor = static_cast<int>(static_cast<const uint8_t*>(start) - bytes);
        }
    }
    while (cursor < count) {
        if (staged_ == kStagedFrames) return cursor;
        if (bytes[cursor] == kFrameStart) {
            bool stoppedAtFrame = false;
            cursor += UnstuffPlainFrames(
                {frames_[0].bytes, static_cast<int>(sizeof(FrameBuffer)), frameDirtyBytes_, unstuffed_, &staged_},
                kStagedFrames, bytes + cursor, count - cursor, &stoppedAtFrame);
            if (!stoppedAtFrame) continue;
        }
        const auto* zero = static_cast<const uint8_t*>(std::memchr(bytes + cursor, kFrameEnd, count - cursor));
        if (zero == nullptr) {
            // Incomplete: the next block begins with it, unless it fills a block alone.
            if (blockCut_ + cursor == 0 && count == kDataBlockBytes) break;
            blockDone_ = true;
            if (more) return cursor;
            Carry(bytes + cursor, count - cursor);
            return count;
        }
        const int end = static_cast<int>(zero - bytes);
        if (end == cursor) break;  // a zero where a frame should start drops the rest
        const int start = cursor;
        cursor = end + 1;
        if (cursor == count || bytes[cursor] == kFrameStart) CutFrame(bytes, start, end);
    }
    blockDone_ = true;
    return count;
}

int CDataThread::CompleteCarriedFrame(const uint8_t* bytes, int count) {
    const auto* zero = static_cast<const uint8_t*>(std::memchr(bytes, kFrameEnd, count));
    if (zero == nullptr) {
        // Still incomplete: carried on, unless it fills a block alone.
        if (carried_ + count < kDataBlockBytes) {
            std::memcpy(carry_ + carried_, bytes, count);
            carried_ += count;
        } else {
            carried_ = 0;
        }
        blockDone_ = true;
        return count;
    }
    const int taken = static_cast<int>(zero - bytes) + 1;
    std::memcpy(carry_ + carried_, bytes, taken);
    const int end = carried_ + taken - 1;
    carried_ = 0;
    if (taken == count || bytes[taken] == kFrameStart) CutFrame(carry_, 0, end);
    return taken;
}

void CDataThread::Carry(const uint8_t* bytes, int count) {
    // NOTE: the next block looks for its first start from the carried
    // bytes on, so bytes before their first start are dropped now.
    const void* start = bytes[0] == kFrameStart ? bytes : std::memchr(bytes, kFrameStart, count);
    if (start == nullptr) return;
    carried_ = count - static_cast<int>(static_cast<const uint8_t*>(start) - bytes);
    std::memcpy(carry_, start, carried_);
}

void CDataThread::CutFrame(const uint8_t* bytes, int start, int end) {
    if (bytes[start] != kFrameStart) return;
    uint8_t* frame = frames_[staged_].bytes;
    int& dirty = frameDirtyBytes_[staged_];
    // NOTE: a frame that fits is unstuffed in one scan for escapes and
    // starts; only one that holds another 0xFF takes the cut frame's way.
    if (end - start < kFrameBufferSize) {
        const int unstuffed = UnstuffUncutFrameInto(frame, bytes + start, end - start, dirty);
        if (unstuffed != kCutFrame) {
            Stage(unstuffed, end - start);
            return;
        }
        dirty = std::max(dirty, end - start);
    }
    // A frame that holds another 0xFF was cut; the last 0xFF begins the real one.
    if (end - start > 1) {
        if (const void* last = memrchr(bytes + start + 1, kFrameStart, end - start - 1))
            start = static_cast<int>(static_cast<const uint8_t*>(last) - bytes);
    }
    const int length = end - start;
    if (length >= kFrameBufferSize) return;
    Stage(UnstuffFrameInto(frame, bytes + start, length, dirty), length);
}

void CDataThread::Stage(int unstuffed, int length) {
    // Behind what the converter may touch the frame buffer stays zero.
    if (unstuffed == 0) {
        int& dirty = frameDirtyBytes_[staged_];
        dirty = std::max(dirty, length);
        return;
    }
    StageUnstuffed(unstuffed);
}

bool CDataThread::TakeStagedFrames() {
    if (!converter_) return true;
    // NOTE: the wait window's state once a turn of frames (the frame's
    // answer takes the window registry's lock twice), and again after an
    // agent reply, which the frame handles before the next frame: only the
    // frame changes the window, as it takes the messages posted to it.
    BusyWindowState busy = BusyWindow();
    const FeedPacketCountTurn counting;
    for (int i = 0; i < staged_; ++i) {
        if (g_bCodeFilesReloading) continue;
        const int16_t result =
            converter_(frames_[i].bytes, static_cast<uint16_t>(unstuffed_[i] + 1), &converterResult_, converterCode_);
        // NOTE: a flag nothing waits on: a relaxed store, not a full fence a frame.
        g_bDataArrived.store(true, std::memory_order_relaxed);
        if (!ActOnConverterResult(result, busy)) return false;
        if (result == kResultAgentControl) busy = BusyWindow();
    }
    return true;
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
    } else if (claimer_ && !claimer_->Claim(number, wParam, lParam, nullptr)) {
        return;
    }
    mainFrame_.post(std::move(message));
}

void CDataThread::PostFeedUpdate(FeedUpdateKind kind, bool withCode, int32_t value) {
    if (!mainFrame_.post) return;
    FeedUpdateBlock block;
    block.Set(withCode ? converterCode_ : nullptr, value);
    if (claimer_ && !claimer_->Claim(WM_FEED_UPDATE, 0, kind, &block)) return;
    FeedWindowMessage message;
    message.number = WM_FEED_UPDATE;
    message.lParam = kind;
    message.block = std::make_unique<FeedUpdateBlock>(block);
    mainFrame_.post(std::move(message));
}

bool CDataThread::ActOnResult(int16_t result, BusyWindowState busy) {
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
