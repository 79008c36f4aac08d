#pragma once
// The data thread: drains the receive ring in blocks, cuts and unstuffs the
// frames, hands each to the converter and turns the converter's result into
// messages for the main frame.
#include <cstdint>
#include <functional>

#include "feed/FeedBufferSizes.h"
#include "feed/FeedMessages.h"
#include "feed/FeedResults.h"
#include "feed/FrameStuffing.h"

class CShareBuf;

// The converter's entry as the data thread calls it: the unstuffed frame, its
// length counting the frame's terminating zero, the converter's result value
// and the code buffer of the updated instrument (NUL-terminated, at most 7
// bytes). Returns the converter result.
using FeedFrameConverter = std::function<int16_t(uint8_t* frame, uint16_t length, int32_t* result, char* code)>;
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
    void CutFrames(int cursor, int inHand);
    // The frame unstuffed into the frame buffer (0 when it was no frame) to
    // the converter; false when the rest of the bytes in hand is to be dropped.
    bool TakeFrame(int unstuffed, int length);
    bool ActOnConverterResult(int16_t result);
    void PostFeedUpdate(FeedUpdateKind kind, bool withCode, int32_t value);
    void Post(uint32_t number, intptr_t wParam, intptr_t lParam);
    BusyWindowState BusyWindow() const;
    int NextSleep() const;

    CShareBuf& ring_;
    MainFrameLink mainFrame_;
    FeedFrameConverter converter_;
    EconomyFileClassifier classifier_;
    // The last byte stays 0, as every block ends there.
    uint8_t block_[kDataBlockBytes + 1] = {};
    int carried_ = 0;
    uint8_t frame_[kFrameBufferSize] = {};
    // Bytes at the start of frame_ that may be other than zero.
    int frameDirtyBytes_ = 0;
    int sleepMs_ = -1;
    int32_t converterResult_ = 0;
    char converterCode_[8] = "000001";
};

// Thread procedure: the parameter is the CDataThread to run. Returns 0.
unsigned ReadShareBuf(void* dataThread);
