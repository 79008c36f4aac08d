#pragma once
// The data thread: drains the receive ring in blocks, cuts and unstuffs the
// frames, hands each to the converter and turns the converter's result into
// messages for the main frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "feed/FeedBufferSizes.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "feed/FeedResults.h"
#include "feed/FrameStuffing.h"
#include "feed/PendingPosts.h"

class CShareBuf;

// The converter's entry as the data thread calls it: the unstuffed frame, its
// length counting the frame's terminating zero, the converter's result value
// and the code buffer of the updated instrument (NUL-terminated, at most 7
// bytes). Returns the converter result. It holds any callable of that form.
// NOTE: a call is one virtual call with the arguments in registers, where a
// std::function passes them through memory: it is made for every frame.
class FeedFrameConverter {
public:
    FeedFrameConverter() = default;
    template <typename Function,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Function>, FeedFrameConverter> &&
                                          std::is_invocable_r_v<int16_t, Function&, uint8_t*, uint16_t, int32_t*, char*>>>
    FeedFrameConverter(Function function) : entry_(std::make_unique<Entry<Function>>(std::move(function))) {}

    int16_t operator()(uint8_t* frame, uint16_t length, int32_t* result, char* code) const {
        return entry_->Call(frame, length, result, code);
    }
    explicit operator bool() const { return entry_ != nullptr; }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual int16_t Call(uint8_t* frame, uint16_t length, int32_t* result, char* code) = 0;
    };
    template <typename Function>
    struct Entry final : Callable {
        explicit Entry(Function held) : function(std::move(held)) {}
        int16_t Call(uint8_t* frame, uint16_t length, int32_t* result, char* code) override {
            return function(frame, length, result, code);
        }
        Function function;
    };
    std::unique_ptr<Callable> entry_;
};
// The economy number of an economy result (10 to 16), from the converter.
using EconomyFileClassifier = std::function<int32_t(int16_t converterResult)>;

class CDataThread {
public:
    static constexpr int kIdleSleepMs = 5;
    static constexpr int kNoFrameSleepMs = 1;

    CDataThread(CShareBuf& ring, MainFrameLink mainFrame, FeedFrameConverter converter,
                EconomyFileClassifier classifier);

    // Loops until g_bStopThreads is set.
    void Run();
    // One turn without its sleep; returns the sleep before the next turn in
    // milliseconds, 0 for a yield and -1 for none.
    int RunPass();

    // What the thread was given.
    const MainFrameLink& MainFrame() const { return mainFrame_; }
    const FeedFrameConverter& Converter() const { return converter_; }
    const EconomyFileClassifier& Classifier() const { return classifier_; }

private:
    // A frame's own buffer of kFrameBufferSize bytes and the plain
    // unstuffer's slack, a whole number of cache lines.
    struct alignas(64) FrameBuffer {
        uint8_t bytes[(kFrameBufferSize + kPlainFrameSlack + 63) / 64 * 64];
    };
    static constexpr int kStagedFrames = 64;

    static int CutInPlace(void* self, const uint8_t* bytes, int count, bool more);
    // Cuts and unstuffs the frames of the block's next `count` bytes, where
    // they lie in the ring, into the staged frames' buffers; returns the
    // bytes consumed. An incomplete last frame stays in the ring where `more`
    // bytes follow it, else it is carried out to wait for its rest.
    int CutFrames(const uint8_t* bytes, int count, bool more);
    // The carried frame completed by the first bytes of the block; the
    // bytes of the block it took.
    int CompleteCarriedFrame(const uint8_t* bytes, int count);
    void Carry(const uint8_t* bytes, int count);
    // The frame from `start` to its zero at `end` the general way: a cut
    // frame resynchronises on its last start.
    void CutFrame(const uint8_t* bytes, int start, int end);
    // The frame unstuffed into the next buffer (0 when it was no frame,
    // which keeps the buffer) waits for the converter.
    void Stage(int unstuffed, int length);
    void StageUnstuffed(int unstuffed) {
        frameDirtyBytes_[staged_] = unstuffed + 1;
        unstuffed_[staged_++] = unstuffed;
    }
    // The staged frames to the converter; false when the rest of the block
    // is to be dropped.
    bool TakeStagedFrames();
    bool ActOnConverterResult(int16_t result, BusyWindowState busy) {
        // NOTE: what most frames ask for, nothing, is decided without a call.
        if ((result == kResultNone || result == kResultNothing) && busy != BusyWindowState::Visible &&
            !g_bNewsArrived)
            return true;
        return ActOnResult(result, busy);
    }
    bool ActOnResult(int16_t result, BusyWindowState busy);
    void PostFeedUpdate(FeedUpdateKind kind, bool withCode, int32_t value);
    void Post(uint32_t number, intptr_t wParam, intptr_t lParam);
    BusyWindowState BusyWindow() const {
        if (!mainFrame_.busyWindow || !mainFrame_.post) return BusyWindowState::Missing;
        return mainFrame_.busyWindow();
    }
    int NextSleep() const;

    CShareBuf& ring_;
    MainFrameLink mainFrame_;
    // The pending set's claims of this thread, made without its lock while a
    // key is still pending (one claim or more a frame); null without a set.
    std::unique_ptr<CPendingPosts::Claimer> claimer_;
    FeedFrameConverter converter_;
    EconomyFileClassifier classifier_;
    // NOTE: the frames are cut where they lie in the ring and unstuffed
    // straight into buffers of their own, one a frame, so that the ring is
    // released before the converter runs; only a block that runs past the
    // ring's end is copied, into wrapped_, and an incomplete frame at the end
    // of the unread bytes into carried_.
    uint8_t wrapped_[kDataBlockBytes] = {};
    uint8_t carry_[kDataBlockBytes] = {};
    int carried_ = 0;
    std::unique_ptr<FrameBuffer[]> frames_;
    // Bytes at the start of each frame buffer that may be other than zero.
    int frameDirtyBytes_[kStagedFrames] = {};
    int unstuffed_[kStagedFrames] = {};
    int staged_ = 0;
    // The pass's block in the ring: its size (-1 before its first bytes),
    // the bytes of it consumed, and whether it is cut to its end.
    int blockBytes_ = -1;
    int blockCut_ = 0;
    bool blockDone_ = false;
    bool blockHadStart_ = false;
    int sleepMs_ = -1;
    int32_t converterResult_ = 0;
    char converterCode_[8] = "000001";
};

// Thread procedure: the parameter is the CDataThread to run. Returns 0.
unsigned ReadShareBuf(void* dataThread);
