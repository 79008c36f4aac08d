/*
 * Drives a data thread by hand, one RunPass at a time on the test's own thread, so that each step
 * from ring bytes to window messages can be checked. Bytes written to the ring are cut into
 * frames, unstuffed and handed to a converter; its scripted answer decides what the thread posts
 * or sends to a recording main frame. The fixture and the feed code share global flags, which
 * SetUp puts back before each fixture test. Further tests call the unstuffing routines directly
 * and compare the faster ones with the general one, check the update block's bytes, and follow the
 * packet counters through a wrap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/PendingPosts.h"
#include "feed/ShareBuf.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// Reads the log of the current day by a path relative to the working directory. A log that cannot
// be read gives an empty string, so a search for an expected line then fails as an ordinary
// expectation.
std::string TodaysGeneralLog() {
    const platform::LocalTime now = platform::NowLocal();
    char name[32];
    std::snprintf(name, sizeof name, "Log/%04d-%02d-%02d.txt", now.year, now.month, now.day);
    return platform::ReadWholeFile(name).value_or("");
}

// One record type serves both recorders. For a posted message, code and value are copied out of
// its update block, or are empty and 0 where there is no block. For a sent message there is no
// block, and value holds the timeout in milliseconds instead.
struct PostedMessage {
    uint32_t number;
    intptr_t wParam;
    intptr_t lParam;
    bool hasBlock;
    std::string code;
    int32_t value;
};

// A ring, a converter that records what it gets and answers from a script,
// and a main frame that records what it is told.
class DataThreadTest : public ::testing::Test {
protected:
    // The flags are process-wide, so a value left by one test would steer the next. Link state 2
    // with the pause and reload flags clear is the state in which a pass reads the ring; tests
    // that need another state change it after this.
    void SetUp() override {
        ring.SetSize(kRingBytes);
        ring.Create();
        g_nLinkState = 2;
        g_bFeedPaused = false;
        g_bCodeFilesReloading = 0;
        g_bNewsArrived = false;
        g_bStopThreads = false;
        g_bBusyWindowClosed = false;
        g_bConnectWanted = true;
    }
    void TearDown() override { g_nLinkState = 0; }

    // Builds a thread whose callbacks all write into this fixture, so it must not outlive the
    // test. Without pending posts, repeated messages are not held back and each one shows up in
    // posted, which the tests of result kinds rely on.
    CDataThread MakeThread(CPendingPosts* pending = nullptr) {
        MainFrameLink link;
        link.pending = pending;
        link.post = [this](FeedWindowMessage m) {
            // The block's contents are copied here, during the call, so the record does not depend
            // on how long the block lives.
            posted.push_back({m.number, m.wParam, m.lParam, m.block != nullptr,
                              m.block ? std::string(m.block->Code()) : "", m.block ? m.block->Value() : 0});
        };
        link.send = [this](uint32_t number, intptr_t wParam, intptr_t lParam, int timeoutMs) {
            // Recorded before onSend runs, so a hook finds its own message already in sent. The
            // last field takes the timeout, there being no block value to keep.
            sent.push_back({number, wParam, lParam, false, "", timeoutMs});
            if (onSend) onSend();
        };
        link.busyWindow = [this] {
            ++busyWindowAsked;
            return busyWindow;
        };
        auto converter = [this](uint8_t* frame, uint16_t length, int32_t* result, char* code) -> int16_t {
            // length includes the closing zero, so one less is recorded: the frame 0xFF 'a' 0
            // comes with length 3 and is kept as two bytes. The explicit size also keeps zeros
            // that unstuffing put inside a frame.
            frames.emplace_back(reinterpret_cast<char*>(frame), length - 1);
            EXPECT_EQ(frame[length - 1], 0) << "the length counts the frame's zero";
            // With the script used up the answer is 1, which posts nothing. Tests that look at the
            // cutting alone therefore need no script.
            if (script.empty()) return 1;
            // Copied rather than referenced, because the erase on the next line removes the
            // element.
            const Answer answer = script.front();
            script.erase(script.begin());
            *result = answer.result;
            // Room for seven characters and the zero. A seven-character code gets through whole,
            // so the cut to six is seen to be made by the thread and not by this converter.
            std::snprintf(code, 8, "%s", answer.code);
            return answer.returned;
        };
        // The last callable gives the number an economy result is posted with. Adding 100 makes
        // its use visible: result 10 must turn up as value 110.
        return CDataThread(ring, link, converter, [](int16_t result) { return 100 + result; });
    }
    void Write(const std::string& bytes) { ring.Write(bytes.data(), static_cast<int>(bytes.size())); }
    // Builds a string from integers so that zeros and bytes above 0x7F can be listed plainly. A
    // string made from a bare literal would end at its first zero.
    static std::string Bytes(std::initializer_list<int> values) {
        std::string s;
        for (int v : values) s.push_back(static_cast<char>(v));
        return s;
    }

    struct Answer {
        // What the converter hands back: returned picks the message, and result refines it, as in
        // the agent replies where returned is 18. code is a bare pointer, so it has to point at
        // text that outlives the script, such as a literal.
        int16_t returned;
        int32_t result;
        const char* code;
    };
    CShareBuf ring;
    std::vector<std::string> frames;
    std::vector<Answer> script;
    std::vector<PostedMessage> posted;
    std::vector<PostedMessage> sent;
    BusyWindowState busyWindow = BusyWindowState::Hidden;
    // Counts the calls of link.busyWindow, so that a test can tell a remembered answer from a
    // fresh one.
    int busyWindowAsked = 0;
    // What the frame does while it handles a sent message.
    std::function<void()> onSend;
};

}  // namespace

TEST_F(DataThreadTest, ThreeFramesInOneBlockAreConvertedInOrder) {
    CDataThread thread = MakeThread();
    Write(Bytes({0xFF, 'a', 0, 0xFF, 'b', 'b', 0, 0xFF, 'c', 0}));
    thread.RunPass();
    // The literals are split after \xFF because a hex escape takes every hex digit that follows:
    // "\xFFa" would be read as one oversized escape and not as two bytes.
    EXPECT_EQ(frames, (std::vector<std::string>{"\xFF" "a", "\xFF" "bb", "\xFF" "c"}));
}

// The first block ends inside a frame. The thread has to keep 0xFF 'x' 'y' until 'z' and the zero
// come with the second block, and must neither convert the part nor repeat 'a'.
TEST_F(DataThreadTest, FrameSplitAcrossBlocksIsConvertedOnceWhole) {
    CDataThread thread = MakeThread();
    Write(Bytes({0xFF, 'a', 0, 0xFF, 'x', 'y'}));
    thread.RunPass();
    EXPECT_EQ(frames, std::vector<std::string>{"\xFF" "a"});
    Write(Bytes({'z', 0}));
    thread.RunPass();
    EXPECT_EQ(frames, (std::vector<std::string>{"\xFF" "a", "\xFF" "xyz"}));
}

struct CutCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> frames;
};

// GoogleTest calls this to print the parameter. Without it a failure would show the struct's raw
// bytes instead of the case's name.
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class DataThreadCutTest : public DataThreadTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(DataThreadCutTest, CutsTheFramesTheWireRulesAllow) {
    CDataThread thread = MakeThread();
    Write(GetParam().bytes);
    thread.RunPass();
    EXPECT_EQ(frames, GetParam().frames);
}

// A cut frame restarts at the last 0xFF before its zero: FF 12 34 FF 41 42 00 gives FF 41 42. A
// frame counts when its zero is followed by 0xFF or by the end of the bytes, so in FF 41 00 41 00
// FF 43 00 the first one is skipped. Two zeros in a row cost the whole block, the frames on both
// sides included. The sizes are given explicitly because the literals hold zeros.
INSTANTIATE_TEST_SUITE_P(
    WireCases, DataThreadCutTest,
    ::testing::Values(
        CutCase{"CutFrameResynchronisesOnItsLastStart", std::string("\xFF\x12\x34\xFF\x41\x42\x00", 7),
                {"\xFF\x41\x42"}},
        CutCase{"TwiceCutFrameResynchronisesOnItsLastStart", std::string("\xFF\x12\xFF\x34\x56\xFF\x41\x00", 8),
                {"\xFF\x41"}},
        CutCase{"FrameNotFollowedByAStartIsSkipped", std::string("\xFF\x41\x00\x41\x00\xFF\x43\x00", 8),
                {"\xFF\x43"}},
        CutCase{"ZeroWhereAFrameShouldStartDropsTheRest", std::string("\xFF\x41\x00\x00\xFF\x42\x00", 7), {}},
        CutCase{"BytesBeforeTheFirstStartAreDropped", std::string("xyz\xFF\x41\x00", 6), {"\xFF\x41"}},
        CutCase{"EscapesAreUndoneBeforeTheConverter", std::string("\xFF\x41\xFE\x02\x42\x00", 6),
                {std::string("\xFF\x41\x00\x42", 4)}},
        CutCase{"BadEscapeDropsTheFrameAndTheNextGoodFrameArrives",
                std::string("\xFF\xFE\x05\x00\xFF\x44\x00", 7), {"\xFF\x44"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 1101 bytes before the zero do not fit the frame buffer, yet both frames lie in one block. A
// single pass must therefore get rid of the first and still deliver the second.
TEST_F(DataThreadTest, FrameLongerThanTheFrameBufferIsDroppedAndTheNextArrives) {
    CDataThread thread = MakeThread();
    Write("\xFF" + std::string(1100, 'q') + std::string(1, '\0'));
    Write(Bytes({0xFF, 'o', 'k', 0}));
    thread.RunPass();
    EXPECT_EQ(frames, std::vector<std::string>{"\xFF" "ok"});
}

// The long frame's zero is not in the block where the frame starts, so the thread has to go on
// discarding across passes until it finds a start it can trust again.
TEST_F(DataThreadTest, FrameLongerThanABlockIsDroppedAndTheNextArrives) {
    CDataThread thread = MakeThread();
    Write("\xFF" + std::string(5000, 'q') + std::string(1, '\0'));
    Write(Bytes({0xFF, 'o', 'k', 0}));
    // Limited to six passes, so that a thread which stopped consuming the ring would fail the
    // expectation below instead of hanging the test.
    for (int i = 0; i < 6 && ring.GetDataLen() > 0; ++i) thread.RunPass();
    EXPECT_EQ(frames, std::vector<std::string>{"\xFF" "ok"});
}

// Tries the two gates one at a time: first the link state at 0, then the right state with the
// pause flag set. Either one is enough for an idle sleep, and the three bytes stay in the ring
// unread.
TEST_F(DataThreadTest, RingIsNotReadWhileTheLinkIsNotLoggedIn) {
    CDataThread thread = MakeThread();
    Write(Bytes({0xFF, 'a', 0}));
    g_nLinkState = 0;
    EXPECT_EQ(thread.RunPass(), CDataThread::kIdleSleepMs);
    g_bFeedPaused = true;
    g_nLinkState = 2;
    EXPECT_EQ(thread.RunPass(), CDataThread::kIdleSleepMs);
    EXPECT_EQ(ring.GetDataLen(), 3);
    EXPECT_TRUE(frames.empty());
}

// During a reload the pass leaves the ring alone: its length is still 3 afterwards. Once the flag
// is back at 0, the same frame is read and converted, so a reload delays these bytes.
TEST_F(DataThreadTest, FramesAreDroppedWhileCodeFilesReload) {
    CDataThread thread = MakeThread();
    Write(Bytes({0xFF, 'a', 0}));
    g_bCodeFilesReloading = 1;
    thread.RunPass();
    EXPECT_EQ(ring.GetDataLen(), 3);
    g_bCodeFilesReloading = 0;
    thread.RunPass();
    EXPECT_EQ(frames.size(), 1u);
}

// The return value is the sleep before the next pass. An empty ring gives the idle sleep, and a
// pass that leaves nothing behind gives kNoFrameSleepMs, whether or not it found a frame. With a
// backlog the result depends on what remains after the block was taken: -1 above the high mark, 0
// between the marks.
TEST_F(DataThreadTest, SleepFollowsTheBacklog) {
    CDataThread thread = MakeThread();
    EXPECT_EQ(thread.RunPass(), CDataThread::kIdleSleepMs);  // empty ring
    Write("no frame start here");
    EXPECT_EQ(thread.RunPass(), CDataThread::kNoFrameSleepMs);
    Write(Bytes({0xFF, 'a', 0}));
    EXPECT_EQ(thread.RunPass(), CDataThread::kNoFrameSleepMs);
    const std::string frame = Bytes({0xFF, 'a', 0});
    std::string backlog;
    while (backlog.size() < 45000) backlog += frame;
    // At least 45000 bytes, enough to stay above the high mark after one block is taken. The loop
    // further down then drains just below that mark, so the last pass is judged between the two.
    Write(backlog);
    EXPECT_EQ(thread.RunPass(), -1);  // above the high mark after one block
    while (ring.GetDataLen() >= g_ShareBufMarks.high) thread.RunPass();
    EXPECT_EQ(thread.RunPass(), 0);  // between the marks
}

// Results 3, 4, 9, 23 and 24 have kinds of their own; 2, 17 and 25 stand for the results that fall
// back to kind 0. All eight frames carry the same code, and all eight are posted because this
// thread has no pending posts to merge them.
TEST_F(DataThreadTest, ConverterResultsBecomeTheirUpdateKinds) {
    struct Case {
        int16_t result;
        int32_t kind;
    };
    const Case cases[] = {{3, 1}, {4, 14}, {9, 19}, {23, 23}, {24, 24}, {2, 0}, {17, 0}, {25, 0}};
    CDataThread thread = MakeThread();
    for (const Case& c : cases) {
        script.push_back({c.result, 0, "IF1234"});
        Write(Bytes({0xFF, 'q', 0}));
    }
    thread.RunPass();
    ASSERT_EQ(posted.size(), std::size(cases));
    for (size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].number, WM_FEED_UPDATE);
        EXPECT_EQ(posted[i].lParam, cases[i].kind) << "result " << cases[i].result;
        EXPECT_TRUE(posted[i].hasBlock);
        EXPECT_EQ(posted[i].code, "IF1234");
        EXPECT_EQ(posted[i].value, 0);
    }
}

TEST_F(DataThreadTest, CodeLongerThanSixCharactersIsCut) {
    CDataThread thread = MakeThread();
    script.push_back({3, 0, "ABCDEFG"});
    Write(Bytes({0xFF, 'q', 0}));
    thread.RunPass();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, "ABCDEF");
}

// Result 10 is posted as kind 5, results 11 and 16 as kind 6. The value comes from the number
// callable, 100 plus the result here, and the code is left empty even when the converter filled
// one in, as with "XAUUSD".
TEST_F(DataThreadTest, EconomyResultsPostTheEconomyNumberWithoutACode) {
    CDataThread thread = MakeThread();
    script = {{10, 0, "XAUUSD"}, {11, 0, ""}, {16, 0, ""}};
    for (int i = 0; i < 3; ++i) Write(Bytes({0xFF, 'e', 0}));
    thread.RunPass();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].lParam, 5);
    EXPECT_EQ(posted[0].value, 110);
    EXPECT_EQ(posted[0].code, "");
    EXPECT_EQ(posted[1].lParam, 6);
    EXPECT_EQ(posted[1].value, 111);
    EXPECT_EQ(posted[2].lParam, 6);
    EXPECT_EQ(posted[2].value, 116);
}

// Both answers come with a code, to show that the result alone decides about posting. The arrival
// flag is raised all the same, since it stands for received frames and not for updates.
TEST_F(DataThreadTest, NothingIsPostedForResultsZeroAndOne) {
    CDataThread thread = MakeThread();
    script = {{0, 0, "A"}, {1, 0, "B"}};
    Write(Bytes({0xFF, 'a', 0, 0xFF, 'b', 0}));
    thread.RunPass();
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(g_bDataArrived);
}

// Answer -1 asks for the busy window. While the window is visible, the next ordinary frame first
// posts the hide request, then the news that has arrived, and last its own update; the indexes
// below check that order.
TEST_F(DataThreadTest, BusyWindowIsShownOnRequestAndHiddenByTheNextFrame) {
    CDataThread thread = MakeThread();
    script = {{-1, 0, ""}};
    Write(Bytes({0xFF, 'w', 0}));
    thread.RunPass();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].number, WM_INVALIDATE);
    EXPECT_EQ(posted[0].wParam, kShowBusyWindow);

    posted.clear();
    busyWindow = BusyWindowState::Visible;
    g_bNewsArrived = true;
    script = {{3, 0, "AU"}};
    Write(Bytes({0xFF, 'q', 0}));
    thread.RunPass();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].number, WM_INVALIDATE);
    EXPECT_EQ(posted[0].wParam, kHideBusyWindow);
    EXPECT_EQ(posted[1].number, WM_NEWS_UPDATE);
    EXPECT_EQ(posted[2].number, WM_FEED_UPDATE);
}

// Either condition alone must suppress the request: first the closed flag with the window merely
// hidden, then a missing window with the flag clear again.
TEST_F(DataThreadTest, BusyWindowIsNotAskedForOnceItIsClosedOrMissing) {
    CDataThread thread = MakeThread();
    script = {{-1, 0, ""}, {-1, 0, ""}};
    g_bBusyWindowClosed = true;
    Write(Bytes({0xFF, 'w', 0}));
    thread.RunPass();
    g_bBusyWindowClosed = false;
    busyWindow = BusyWindowState::Missing;
    Write(Bytes({0xFF, 'w', 0}));
    thread.RunPass();
    EXPECT_TRUE(posted.empty());
}

// The frame's answer about its wait window takes the window registry's lock:
// a turn of frames asks once, and again after an agent reply, which the
// frame handles (and may show the window in) before the next frame.
TEST_F(DataThreadTest, TheWaitWindowIsAskedForOnceATurnAndAgainAfterAnAgentReply) {
    platform::ScopedInstallFolder folder;
    CDataThread thread = MakeThread();
    script = {{3, 0, "AU"}, {3, 0, "AG"}, {4, 0, "AU"}, {1, 0, ""}};
    for (int i = 0; i < 4; ++i) Write(Bytes({0xFF, 'q', 0}));
    thread.RunPass();
    EXPECT_EQ(busyWindowAsked, 1);
    // Four frames but three posts: the last answer is 1, which posts nothing.
    EXPECT_EQ(posted.size(), 3u);

    posted.clear();
    busyWindowAsked = 0;
    // Imitates a frame that opens its window while it handles the reply. The thread had been told
    // Hidden before the send, so if it went on with that answer it would post no hide request for
    // the second frame.
    onSend = [this] { busyWindow = BusyWindowState::Visible; };
    script = {{18, 1, ""}, {3, 0, "AU"}};
    Write(Bytes({0xFF, 'r', 0, 0xFF, 'q', 0}));
    thread.RunPass();
    EXPECT_EQ(busyWindowAsked, 2);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].number, WM_INVALIDATE);
    EXPECT_EQ(posted[0].wParam, kHideBusyWindow) << "the window the reply showed is hidden by the next frame";
    EXPECT_EQ(posted[1].number, WM_FEED_UPDATE);
}

// For answer 18 the result says what kind of reply it is. 1 and 0 are sent on unchanged as lParam,
// while 7 is not sent at all, which leaves two messages for three frames. Replies go through send
// with a timeout, never through post.
TEST_F(DataThreadTest, AgentRepliesAreSentWithTheirResult) {
    platform::ScopedInstallFolder folder;
    CDataThread thread = MakeThread();
    script = {{18, 1, ""}, {18, 0, ""}, {18, 7, ""}};
    Write(Bytes({0xFF, 'r', 0, 0xFF, 'r', 0, 0xFF, 'r', 0}));
    thread.RunPass();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].number, WM_AGENT_REPLY);
    EXPECT_EQ(sent[0].wParam, kAgentReplyParameter);
    EXPECT_EQ(sent[0].lParam, 1);
    EXPECT_EQ(sent[0].value, kAgentReplyTimeoutMs);
    EXPECT_EQ(sent[1].lParam, 0);
    EXPECT_TRUE(posted.empty());
    EXPECT_NE(TodaysGeneralLog().find("ReadShareBuf接收失败"), std::string::npos);
}

// Result 2 under answer 18 is the kick-out: the frame is told -1, the wish to connect is cleared,
// and the second frame of the block never reaches the converter. That frame's scripted answer
// stays unused, so it goes to the frame written afterwards.
TEST_F(DataThreadTest, KickOutClearsTheConnectWishAndDropsTheRestOfTheBlock) {
    platform::ScopedInstallFolder folder;
    CDataThread thread = MakeThread();
    script = {{18, 2, ""}, {3, 0, "AU"}};
    Write(Bytes({0xFF, 'k', 0, 0xFF, 'q', 0}));
    thread.RunPass();
    EXPECT_FALSE(g_bConnectWanted);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lParam, -1);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_TRUE(posted.empty());
    EXPECT_NE(TodaysGeneralLog().find("你的帐号在别处登陆"), std::string::npos);
    // The thread goes on with the next block.
    Write(Bytes({0xFF, 'q', 0}));
    thread.RunPass();
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(DataThreadTest, ValidFramesInRandomChunksAllArriveInOrder) {
    CDataThread thread = MakeThread();
    // A fixed seed repeats the same run every time. The C++ standard fixes the output of mt19937,
    // and plain remainders are used in place of the library's distributions, whose results may
    // differ between implementations.
    std::mt19937 random(20261215);
    std::vector<std::string> expected;
    std::string stream;
    for (int i = 0; i < 2000; ++i) {
        std::string packet("\xFF", 1);
        const int length = 1 + random() % 150;
        // The bytes are unrestricted, so 0xFF, 0xFE and 0 turn up inside packets. StuffFrame has
        // to escape them before they go on the wire, while expected keeps the packet as it was.
        for (int j = 0; j < length; ++j) packet.push_back(static_cast<char>(random()));
        expected.push_back(packet);
        stream += StuffFrame(packet);
    }
    size_t at = 0;
    while (at < stream.size()) {
        // The added 1 guarantees progress, and the minimum stops at the stream's end. Chunks of up
        // to 3000 bytes ignore frame borders, so they may end inside a frame or between an escape
        // and its code. The ring is emptied before the next chunk, so the stream cannot pile up in
        // it.
        const size_t chunk = std::min<size_t>(stream.size() - at, 1 + random() % 3000);
        Write(stream.substr(at, chunk));
        at += chunk;
        while (ring.GetDataLen() > 0) thread.RunPass();
    }
    EXPECT_EQ(frames, expected);
}

// Feeds noise with one pass per chunk and then checks what must hold for whatever came out: a
// frame is not empty, starts with 0xFF and is shorter than the frame buffer, which leaves room for
// its zero.
TEST_F(DataThreadTest, RandomAndTruncatedBytesNeverBreakTheCutter) {
    CDataThread thread = MakeThread();
    std::mt19937 random(4102);
    // About a third of the noise is drawn from these bytes. Evenly spread bytes would seldom form
    // starts, ends and escape pairs close enough together to reach the cutter's special cases.
    const uint8_t special[] = {0xFF, 0x00, 0xFE, 0x01, 0x02, 0x03};
    for (int round = 0; round < 3000; ++round) {
        std::string chunk(random() % 700, '\0');
        for (char& c : chunk)
            c = static_cast<char>(random() % 3 == 0 ? special[random() % 6] : random());
        Write(chunk);
        thread.RunPass();
    }
    for (const std::string& frame : frames) {
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(static_cast<uint8_t>(frame[0]), 0xFF);
        EXPECT_LT(frame.size(), static_cast<size_t>(kFrameBufferSize));
    }
    // After the noise a good frame still arrives.
    frames.clear();
    // The leading zero closes a frame the noise may have left open. If none was open, that zero
    // stands where a frame should start and costs the rest of the block, so this first "ok" may be
    // lost. The second one, written after the ring is drained, must arrive, which is why only the
    // last frame is checked.
    Write(Bytes({0, 0xFF, 'o', 'k', 0}));
    while (ring.GetDataLen() > 0) thread.RunPass();
    Write(Bytes({0xFF, 'o', 'k', 0}));
    while (ring.GetDataLen() > 0) thread.RunPass();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), "\xFF" "ok");
}

// The frame as the pending posts see it: it takes the messages posted so far.
void TakePosted(CPendingPosts& pending, const std::vector<PostedMessage>& posted) {
    for (const PostedMessage& m : posted) {
        // The recorder kept the code and value but not the block, so an equal block is rebuilt for
        // Release. A message that had no block is released with a null pointer, just as it was
        // posted.
        FeedUpdateBlock block;
        block.SetCode(m.code);
        block.SetValue(m.value);
        pending.Release(m.number, m.wParam, m.lParam, m.hasBlock ? &block : nullptr);
    }
}

// Seven frames give five messages. The repeated IF1234 trades and the second economy result equal
// messages still waiting, so they are held back. The day-price update has the same code but kind
// 14 instead of 1, and so is posted on its own.
TEST_F(DataThreadTest, UpdatesOfACodeWaitingForTheFramePostNothingMore) {
    CPendingPosts pending;
    CDataThread thread = MakeThread(&pending);
    g_bNewsArrived = true;
    // Three trades of IF, one of AU, a day-price update of IF and two economy results.
    script = {{3, 0, "IF1234"}, {3, 0, "IF1234"}, {3, 0, "AU"}, {4, 0, "IF1234"}, {3, 0, "IF1234"},
              {11, 0, ""}, {11, 0, ""}};
    // The script is consumed by RunPass and not by Write, so its size stays 7 throughout this
    // loop.
    for (size_t i = 0; i < script.size(); ++i) Write(Bytes({0xFF, 'q', 0}));
    thread.RunPass();
    std::vector<std::pair<uint32_t, std::string>> seen;
    for (const PostedMessage& m : posted) seen.emplace_back(m.number, m.code + ":" + std::to_string(m.lParam));
    EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, std::string>>{{WM_NEWS_UPDATE, ":0"},
                                                                   {WM_FEED_UPDATE, "IF1234:1"},
                                                                   {WM_FEED_UPDATE, "AU:1"},
                                                                   {WM_FEED_UPDATE, "IF1234:14"},
                                                                   {WM_FEED_UPDATE, ":6"}}));
    EXPECT_EQ(pending.Count(), 5u);

    // Once the frame took them, the next trade of IF posts again.
    TakePosted(pending, posted);
    EXPECT_EQ(pending.Count(), 0u);
    posted.clear();
    // Cleared so that a news message cannot add to the count; the one message left is then the
    // first of the two trades.
    g_bNewsArrived = false;
    script = {{3, 0, "IF1234"}, {3, 0, "IF1234"}};
    Write(Bytes({0xFF, 'q', 0, 0xFF, 'q', 0}));
    thread.RunPass();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, "IF1234");
}

// Answer 0 posts nothing of its own, so whatever is posted here is a busy window request. The last
// hide equals one the frame has not yet taken, but a show lies between them. Were it held back as
// a repeat, the show would be the last request taken and the window would stay open.
TEST_F(DataThreadTest, TheLastBusyWindowRequestIsTheLastTheFrameTakes) {
    CPendingPosts pending;
    CDataThread thread = MakeThread(&pending);
    busyWindow = BusyWindowState::Visible;
    // hide, hide (held back), show, hide (posted anew after the show).
    script = {{0, 0, ""}, {0, 0, ""}, {-1, 0, ""}, {0, 0, ""}};
    for (int i = 0; i < 4; ++i) Write(Bytes({0xFF, 'w', 0}));
    thread.RunPass();
    std::vector<intptr_t> requests;
    for (const PostedMessage& m : posted) {
        EXPECT_EQ(m.number, WM_INVALIDATE);
        requests.push_back(m.wParam);
    }
    EXPECT_EQ(requests, (std::vector<intptr_t>{kHideBusyWindow, kShowBusyWindow, kHideBusyWindow}));
}

// FF 41 FE 02 42 becomes FF 41 00 42. Five bytes are compared although the new length is 4: the
// fifth held 0x42 before, so a zero there proves that the freed tail is cleared.
TEST(UnstuffFrame, UndoesEscapesInPlace) {
    uint8_t frame[kFrameBufferSize] = {0xFF, 0x41, 0xFE, 0x02, 0x42};
    EXPECT_EQ(UnstuffFrame(frame, 5), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 5), std::string("\xFF\x41\x00\x42\x00", 5));
}

// 0 can serve as the refusal because a frame that is accepted holds at least its start byte.
TEST(UnstuffFrame, InvalidEscapeGivesZero) {
    uint8_t frame[kFrameBufferSize] = {0xFF, 0xFE, 0x05};
    EXPECT_EQ(UnstuffFrame(frame, 3), 0);
}

TEST(UnstuffFrame, FrameWithoutEscapesIsLeftAsItIs) {
    uint8_t frame[kFrameBufferSize] = {0xFF, 'a', 'b', 'c'};
    EXPECT_EQ(UnstuffFrame(frame, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 4), "\xFF" "abc");
}

// In FE FE 01 the doubled escape counts once, giving a single 0xFF. The lone FE at the end has no
// code and is left out without the frame being refused, so six bytes become FF FF 41.
TEST(UnstuffFrame, RepeatedEscapeKeepsItAndATrailingEscapeIsDropped) {
    uint8_t repeated[kFrameBufferSize] = {0xFF, 0xFE, 0xFE, 0x01, 0x41, 0xFE};
    EXPECT_EQ(UnstuffFrame(repeated, 6), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(repeated), 3), "\xFF\xFF\x41");
}

TEST(UnstuffFrame, EscapesAtEitherEndAndInRunsAreUndone) {
    const struct {
        const char* name;
        std::string wire;
        std::string unstuffed;  // empty: the frame is refused
    } cases[] = {
        {"escape first", std::string("\xFE\x01\x41", 3), std::string("\xFF\x41", 2)},
        {"escape last", std::string("\xFF\x41\xFE\x03", 4), std::string("\xFF\x41\xFE", 3)},
        {"escapes back to back", std::string("\xFF\xFE\x01\xFE\x02\xFE\x03", 7), std::string("\xFF\xFF\x00\xFE", 4)},
        {"repeated escape at the end is dropped", std::string("\xFF\x41\xFE\xFE", 4), std::string("\xFF\x41", 2)},
        {"bad escape after good ones", std::string("\xFF\xFE\x01\x41\xFE\x04", 6), ""},
        {"long run after an escape", std::string("\xFF\xFE\x02") + std::string(300, 'r'),
         std::string("\xFF\x00", 2) + std::string(300, 'r')},
    };
    for (const auto& c : cases) {
        uint8_t frame[kFrameBufferSize];
        // Filled with a nonzero byte so that zeros found behind the result were written by the
        // call. The count further down covers the whole rest of the buffer, not just the bytes
        // that unstuffing freed.
        std::memset(frame, 0x5A, sizeof frame);
        std::memcpy(frame, c.wire.data(), c.wire.size());
        const int length = UnstuffFrame(frame, static_cast<int>(c.wire.size()));
        EXPECT_EQ(length, static_cast<int>(c.unstuffed.size())) << c.name;
        // For a refused frame only the length 0 is checked; the buffer's contents are left open.
        if (c.unstuffed.empty()) continue;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), length), c.unstuffed) << c.name;
        EXPECT_EQ(std::count(frame + length, frame + kFrameBufferSize, 0), kFrameBufferSize - length) << c.name;
    }
}

// The last argument tells how much of the target may hold old data: 0 for the fresh buffer, then
// 602 once a frame of 601 bytes has been there. The three-byte frame that follows must leave no
// 'a' behind it.
TEST(UnstuffFrame, CopyingFromAnotherBufferLeavesZerosBehindWhateverCameBefore) {
    uint8_t frame[kFrameBufferSize] = {};
    const std::string first = "\xFF" + std::string(600, 'a');
    ASSERT_EQ(UnstuffFrameInto(frame, reinterpret_cast<const uint8_t*>(first.data()), 601, 0), 601);
    const std::string second("\xFF\x42\xFE\x02", 4);
    ASSERT_EQ(UnstuffFrameInto(frame, reinterpret_cast<const uint8_t*>(second.data()), 4, 602), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 3), std::string("\xFF\x42\x00", 3));
    EXPECT_EQ(std::count(frame + 3, frame + kFrameBufferSize, 0), kFrameBufferSize - 3);
}

// Every length around the scan's steps, with an escape or a start at every
// place, or none: the first of them is found, and nothing beyond the length.
TEST(UnstuffFrame, TheScanFindsTheFirstEscapeOrStartAtEveryPlace) {
    uint8_t bytes[100];
    for (int length = 0; length <= 70; ++length)
        for (int place = -1; place < length; ++place)
            for (uint8_t special : {kFrameEscape, kFrameStart}) {
                // The filler is neither an escape nor a start, so the byte put at place is the
                // only match within the length. Place -1 puts none, and the answer must then be
                // null in spite of the start that sits directly behind the range.
                std::memset(bytes, 0x7F, sizeof bytes);
                bytes[length] = kFrameStart;  // past the end: never found
                if (place >= 0) bytes[place] = special;
                const uint8_t* found = FindEscapeOrStart(bytes, length);
                EXPECT_EQ(found, place < 0 ? nullptr : bytes + place) << "length " << length << " place " << place;
            }
}

// The one-scan unstuffer gives what unstuffing gives, from runs longer than
// its scan's step to escapes on either side of one, and names every frame
// that holds a second 0xFF, also behind a bad escape, as cut.
TEST(UnstuffFrame, TheOneScanUnstufferGivesTheUnstuffersFramesAndNamesCutOnes) {
    const std::string run(40, 'r');
    const struct {
        const char* name;
        std::string wire;
        bool cut;
    } cases[] = {
        {"start only", std::string("\xFF", 1), false},
        {"no escape, short", std::string("\xFF\x41\x42", 3), false},
        {"no escape, long", "\xFF" + run + run, false},
        {"escape at the scan's step", "\xFF" + std::string(15, 'a') + std::string("\xFE\x01", 2) + run, false},
        {"escapes in runs", "\xFF" + run + std::string("\xFE\x02", 2) + run + std::string("\xFE\x03", 2), false},
        {"repeated escape at the end", std::string("\xFF\x41\xFE\xFE", 4), false},
        {"bad escape", "\xFF" + run + std::string("\xFE\x04", 2) + run, false},
        {"second start in a run", "\xFF" + run + std::string("\xFF\x43", 2), true},
        {"second start after an escape", std::string("\xFF\x41\xFE\xFF\x44", 5), true},
        {"second start behind a bad escape", std::string("\xFF\xFE\x04\x41\xFF\x45", 6), true},
    };
    for (const auto& c : cases) {
        const auto* wire = reinterpret_cast<const uint8_t*>(c.wire.data());
        const int length = static_cast<int>(c.wire.size());
        uint8_t expected[kFrameBufferSize];
        std::memset(expected, 0x5A, sizeof expected);
        // The full buffer size is passed as the amount of old data, matching the fill above. Both
        // routines then have to clear everything behind their frame, which makes the comparison of
        // whole buffers meaningful.
        const int expectedLength = UnstuffFrameInto(expected, wire, length, kFrameBufferSize);
        uint8_t actual[kFrameBufferSize];
        std::memset(actual, 0x5A, sizeof actual);
        const int actualLength = UnstuffUncutFrameInto(actual, wire, length, kFrameBufferSize);
        // A cut frame has its own return value, apart from the 0 for a bad escape, and it wins
        // when both apply: FF FE 04 41 FF 45 is reported as cut. The general unstuffer's answer is
        // not compared for these.
        if (c.cut) {
            EXPECT_EQ(actualLength, kCutFrame) << c.name;
            continue;
        }
        ASSERT_EQ(actualLength, expectedLength) << c.name;
        if (expectedLength > 0) EXPECT_EQ(std::memcmp(actual, expected, kFrameBufferSize), 0) << c.name;
    }
}

// The plain unstuffer gives the general way's frame wherever it takes one,
// takes every plain frame whose zero lies more than a step before the end of
// the bytes at hand (where the processor has AVX2), reads nothing beyond them
// and leaves only zeros behind the frame, whatever the buffer held before.
TEST(UnstuffFrame, ThePlainUnstufferGivesTheGeneralWaysFramesAndReadsNothingBeyondItsBytes) {
    const long page = sysconf(_SC_PAGESIZE);
    auto* pages =
        static_cast<uint8_t*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    // The second page is made unreadable. Sources are placed so that their last byte is the last
    // one of the first page, and reading a single byte too far stops the test with a fault.
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);  // a read past the bytes faults
    const bool wide = __builtin_cpu_supports("avx2");
    const struct {
        const char* name;
        std::string inside;  // put at every place of the frame
        bool plain;
    } marks[] = {
        {"none", "", true},
        {"escaped start", std::string("\xFE\x01", 2), true},
        {"escaped zero", std::string("\xFE\x02", 2), true},
        {"escaped escape", std::string("\xFE\x03", 2), true},
        {"second start", std::string("\xFF", 1), false},
        {"bad escape", std::string("\xFE\x04", 2), false},
        {"repeated escape", std::string("\xFE\xFE\x01", 3), false},
        {"escape before the zero", std::string("\xFE", 1), false},
    };
    int taken = 0;
    for (const auto& mark : marks)
        for (int length : {1, 2, 30, 31, 32, 33, 34, 63, 64, 65, 66, 97, 100, 130, 1000, 1022, 1023, 1024, 1030})
            for (int place = 1; place <= length; place += length > 140 ? 97 : 1) {
                // With nothing to insert, every place gives the same frame, so one is enough.
                if (mark.inside.empty() && place > 1) break;
                std::string frame(1, '\xFF');
                for (int i = 1; i < length; ++i) frame.push_back(static_cast<char>('A' + i % 50));
                // At the last places the mark reaches past the text and makes the frame longer.
                // The real end is therefore searched for afterwards and not taken from length.
                if (!mark.inside.empty()) frame.replace(place, mark.inside.size(), mark.inside);
                frame.push_back('\0');
                const int zero = static_cast<int>(frame.find('\0'));
                // The reference result comes from the general unstuffer. A frame whose zero lies
                // at or beyond the buffer's size does not fit, and the plain unstuffer must not
                // take it.
                uint8_t expected[kFrameBufferSize] = {};
                const int expectedLength =
                    zero < kFrameBufferSize
                        ? UnstuffUncutFrameInto(expected, reinterpret_cast<const uint8_t*>(frame.data()), zero, 0)
                        : 0;
                for (int behind : {0, 1, 2, 31, 32, 33, 40}) {
                    // The bytes behind the zero are starts, which must not count as a second start
                    // of this frame. Their number moves the zero nearer to or further from the end
                    // of the readable bytes, on both sides of the slack the unstuffer needs.
                    const std::string bytes = frame + std::string(behind, '\xFF');
                    uint8_t* source = pages + page - bytes.size();
                    std::memcpy(source, bytes.data(), bytes.size());
                    const int available = static_cast<int>(bytes.size());
                    for (int dirty : {0, 5, 300, kFrameBufferSize}) {
                        // The buffer has kPlainFrameSlack extra bytes because the unstuffer may
                        // write past the frame's own end. Only the first dirty bytes are nonzero,
                        // which is what dirtyBytes promises to the call.
                        uint8_t buffer[kFrameBufferSize + kPlainFrameSlack] = {};
                        std::memset(buffer, 0x5A, dirty);
                        // No frame has this length, so a call that reported success without
                        // setting it would be noticed.
                        int unstuffed = -7;
                        int dirtyBytes = dirty;
                        const int end = UnstuffPlainFrame(buffer, source, available, &unstuffed, &dirtyBytes);
                        const std::string what = std::string(mark.name) + ", length " + std::to_string(length) +
                                                 ", place " + std::to_string(place) + ", behind " +
                                                 std::to_string(behind) + ", dirty " + std::to_string(dirty);
                        if (end == kNotPlain) {
                            // Leaving a frame to the general way is allowed except where all four
                            // conditions hold: AVX2 is there, the mark keeps the frame plain, the
                            // frame fits the buffer, and more than the slack lies behind its zero.
                            EXPECT_FALSE(wide && mark.plain && zero < kFrameBufferSize &&
                                         zero + kPlainFrameSlack < available)
                                << what << ": a plain frame was left to the general way";
                            // A refusal may come after part of the frame was written. The caller
                            // then relies on dirtyBytes to know what to clear, so everything from
                            // that count on must still be zero. The count may run into the slack
                            // and is limited to the frame buffer here.
                            const int zeroFrom = std::min(dirtyBytes, kFrameBufferSize);
                            EXPECT_EQ(std::count(buffer + zeroFrom, buffer + kFrameBufferSize, 0),
                                      kFrameBufferSize - zeroFrom)
                                << what << ": written beyond the raised dirty count";
                            continue;
                        }
                        ++taken;
                        ASSERT_TRUE(mark.plain) << what;
                        // The return value is the position of the zero in the source, while the
                        // length after unstuffing comes back separately. FF FE 01 00 gives 3 and
                        // 2.
                        ASSERT_EQ(end, zero) << what;
                        ASSERT_LT(zero, kFrameBufferSize) << what;
                        ASSERT_EQ(unstuffed, expectedLength) << what;
                        // After success the nonzero part can reach no further than the frame
                        // itself, so the count is lowered to its length even if the buffer was
                        // fully dirty before.
                        EXPECT_EQ(dirtyBytes, unstuffed) << what;
                        EXPECT_EQ(std::memcmp(buffer, expected, kFrameBufferSize), 0) << what;
                    }
                }
            }
    // Guards against a test that passes because every frame was refused. With AVX2 at least one
    // must have been taken; without it, none.
    EXPECT_EQ(taken > 0, wide);
    munmap(pages, 2 * page);
}

// More frames in one block than the thread unstuffs in one turn of the ring.
TEST_F(DataThreadTest, ManySmallFramesInOneBlockArriveInOrder) {
    CDataThread thread = MakeThread();
    std::vector<std::string> expected;
    std::string wire;
    for (int i = 0; i < 500; ++i) {
        expected.push_back("\xFF" + std::string(1 + i % 2, static_cast<char>('a' + i % 26)));
        wire += StuffFrame(expected.back());
    }
    // A condition of the test and not its result: if the bytes did not fit one block, a single
    // pass could not be expected to deliver all 500 frames.
    ASSERT_LE(wire.size(), static_cast<size_t>(kDataBlockBytes));
    Write(wire);
    thread.RunPass();
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(ring.GetDataLen(), 0);
}

// A kick-out in a later turn of a block drops the rest of that block only:
// the frames behind the block arrive with the next pass.
TEST_F(DataThreadTest, KickOutLateInABlockDropsTheRestOfThatBlockOnly) {
    platform::ScopedInstallFolder folder;
    CDataThread thread = MakeThread();
    std::string wire;
    for (int i = 0; i < 500; ++i) wire += StuffFrame("\xFF" "q" + std::string(1, static_cast<char>('a' + i % 26)) + "z");
    // A hundred harmless answers put the kick-out at frame 101, well into the block. When the
    // script is used up the converter answers 1 again, so the later frames are simply recorded.
    for (int i = 0; i < 100; ++i) script.push_back({1, 0, ""});
    script.push_back({18, 2, ""});
    Write(wire);
    thread.RunPass();
    EXPECT_EQ(frames.size(), 101u);
    // The whole block has left the ring although most of its frames were never converted. What
    // remains is exactly the part that was not read yet.
    EXPECT_EQ(ring.GetDataLen(), static_cast<int>(wire.size()) - kDataBlockBytes);
    // The frame the block's end cut is gone with the block; the ones behind it arrive.
    frames.clear();
    while (ring.GetDataLen() > 0) thread.RunPass();
    // Each wire frame takes five bytes: the start, three letters and the zero. The 2 takes off the
    // tail of the frame that the block's end cut in two; the rest are whole frames.
    EXPECT_EQ(frames.size(), (wire.size() - kDataBlockBytes - 2) / 5);
}

// The converter is given the frame buffer: behind the frame's zero it holds
// zeros only, whatever longer or refused frame came before.
TEST_F(DataThreadTest, TheConverterSeesOnlyZerosBehindEachFrame) {
    int checked = 0;
    // The link has no callbacks here, so the converter must give an answer that leads to no
    // message; 1 does.
    CDataThread thread(
        ring, MainFrameLink{},
        [&checked](uint8_t* frame, uint16_t length, int32_t*, char*) -> int16_t {
            const int behind = kFrameBufferSize - length;
            EXPECT_EQ(std::count(frame + length, frame + kFrameBufferSize, 0), behind) << "frame " << checked;
            ++checked;
            return 1;
        },
        nullptr);
    // The zero is appended as a character, since a zero at the end of a literal would be lost when
    // the strings are joined. Each long frame is followed by a short one, so anything left over
    // would show behind the short frame.
    const std::string longFrame = "\xFF" + std::string(900, 'L') + std::string("\xFE\x03", 2) + '\0';
    const std::string refused = "\xFF" + std::string(950, 'R') + std::string("\xFE\x07", 2) + '\0';
    Write(longFrame + std::string("\xFF\x41\x00", 3) + refused + std::string("\xFF\x42\xFE\x01\x00", 5));
    while (ring.GetDataLen() > 0) thread.RunPass();
    // Four frames are written and three converted: the one with the bad escape FE 07 is refused,
    // yet its bytes must not show behind the frame after it.
    EXPECT_EQ(checked, 3);
}

// Small ring: frames run over its end and escapes fall at the ends of reads.
TEST_F(DataThreadTest, FramesAcrossTheRingsWrapAndEscapesCutBetweenReadsArriveWhole) {
    CShareBuf small;
    small.SetSize(kRingMinimumBytes);
    small.Create();
    CDataThread thread(
        small, MainFrameLink{},
        [this](uint8_t* frame, uint16_t length, int32_t*, char*) -> int16_t {
            frames.emplace_back(reinterpret_cast<char*>(frame), length - 1);
            return 1;
        },
        nullptr);
    std::string expected;
    std::string wire;
    for (int i = 0; i < 40; ++i) {
        std::string packet = "\xFF" + std::string(20 + i % 7, static_cast<char>('a' + i % 26));
        // Puts the three bytes that need escaping into every packet, the last of them at its very
        // end, so that each wire frame holds three escape pairs.
        packet[5] = '\xFE';
        packet[9] = '\x00';
        packet.back() = '\xFF';
        wire += StuffFrame(packet);
        expected += packet;
    }
    // Reads cut after every escape byte in turn, so that codes begin reads.
    size_t at = 0;
    while (at < wire.size()) {
        // Finds the next escape and ends the write right behind it, so the escape's code is the
        // first byte of the next read. The search starts one past at to move on, and the last
        // write takes whatever is left. The ring is drained between writes, which lets its
        // positions run round the end.
        size_t cut = wire.find('\xFE', at + 1);
        cut = cut == std::string::npos ? wire.size() : std::min(cut + 1, wire.size());
        small.Write(wire.data() + at, static_cast<int>(cut - at));
        while (small.GetDataLen() > 0) thread.RunPass();
        at = cut;
    }
    std::string received;
    for (const std::string& frame : frames) received += frame;
    EXPECT_EQ(frames.size(), 40u);
    EXPECT_EQ(received, expected);
}

// The update block as the data thread fills it, in two word stores, against
// the same block filled field by field.
TEST(FeedUpdateBlockSet, GivesTheBytesOfTheCodeAndValueSetOneByOne) {
    const struct {
        const char code[8];
        int32_t value;
    } cases[] = {
        {"IF1612", 0},
        {"AU\0\x41\x42\x43\x44", -1},  // bytes after the code's zero are not the code's
        {"", 20261218},
        {"ABCDEFG", 0x7F00FF01},  // a seventh character is cut
    };
    for (const auto& c : cases) {
        FeedUpdateBlock expected;
        // Reads at most six characters and stops at a zero, the same rule Set has to follow by
        // itself: "AU" is taken from the second case and "ABCDEF" from the last.
        expected.SetCode({c.code, strnlen(c.code, 6)});
        expected.SetValue(c.value);
        FeedUpdateBlock block;
        // The old contents are nonzero, so the comparison of all bytes also shows that Set writes
        // the unused part of the code and the rest of the block.
        std::memset(block.bytes, 0xAA, sizeof block.bytes);
        block.Set(c.code, c.value);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.bytes), sizeof block.bytes),
                  std::string(reinterpret_cast<const char*>(expected.bytes), sizeof expected.bytes))
            << c.code;
    }
    FeedUpdateBlock none;
    std::memset(none.bytes, 0xAA, sizeof none.bytes);
    // A null code counts as an empty one, and the value is still stored.
    none.Set(nullptr, 7);
    EXPECT_EQ(none.Code(), "");
    EXPECT_EQ(none.Value(), 7);
    EXPECT_EQ(none.bytes[14], 0);
}

// The packets of a turn are counted in one add when the turn ends; where the
// count wraps to 0 inside the turn, the failure counts are cleared at that
// packet, as a packet-by-packet count clears them, and what the turn's later
// packets fail is kept.
struct TurnCountCase {
    const char* name;
    uint32_t packetsBefore;
    uint32_t failedBefore;
    std::vector<bool> checked;  // per packet: true for a good check
    uint32_t packetsAfter;
    uint32_t failedAfter;
};

void PrintTo(const TurnCountCase& c, std::ostream* out) { *out << c.name; }

class DataThreadPacketCountTest : public DataThreadTest, public ::testing::WithParamInterface<TurnCountCase> {};

// Runs real packets through the decoder in a single pass and compares the totals afterwards. The
// counters are global, so they are set by hand first and cleared again at the end for the tests
// that follow.
TEST_P(DataThreadPacketCountTest, ATurnCountsItsPacketsAsOneByOne) {
    const TurnCountCase& c = GetParam();
    FeedDecoderInit(0);
    ClearFeedPacketCounters();
    g_FeedPacketCounters.packets = c.packetsBefore;
    g_FeedPacketCounters.failedChecks = c.failedBefore;
    // A marker: no packet here is meant to change this count, so it stays 5 unless the failure
    // counts were cleared, and then reads 0.
    g_FeedPacketCounters.unknownLetters = 5;
    std::string stream;
    for (const bool good : c.checked) {
        std::string packet = QuotePricePacket('H', "AU", {{1, "123"}}, 0x00);
        // Flips one bit before the packet is stuffed. The frame stays well formed on the wire and
        // reaches the decoder, where its check fails.
        if (!good) packet[1] = static_cast<char>(packet[1] ^ 0x01);
        stream += StuffFrame(packet);
    }
    Write(stream);
    MainFrameLink link;
    CDataThread thread(
        ring, link,
        [](uint8_t* frame, uint16_t length, int32_t*, char*) -> int16_t {
            FEED_RECORD record;
            DecodeFeedPacket(frame, length, &record);
            return 0;
        },
        nullptr);
    thread.RunPass();
    // The turn has ended when the pass hands back.
    EXPECT_EQ(g_FeedPacketCounters.packets.load(), c.packetsAfter);
    EXPECT_EQ(g_FeedPacketCounters.failedChecks.load(), c.failedAfter);
    // The total can only be smaller than before if the 32-bit count passed 0.
    const bool wrapped = c.packetsAfter < c.packetsBefore;
    EXPECT_EQ(g_FeedPacketCounters.unknownLetters.load(), wrapped ? 0u : 5u);
    ClearFeedPacketCounters();
}

// Wrapping at the second packet: 0xFFFFFFFE goes to 0xFFFFFFFF and then 0, where the old 7
// failures are cleared; three more packets make 3, two of them bad, so 2 failures remain. Where
// the packet that wraps fails itself, its failure counts after the clearing: the first bad packet
// is forgotten and the last gives 1. Without a wrap the counts just add up, 7 and 2 giving 9.
INSTANTIATE_TEST_SUITE_P(
    Turns, DataThreadPacketCountTest,
    ::testing::Values(
        TurnCountCase{"EndingOnAFailedCheck", 10, 0, {true, true, true, false}, 14, 1},
        TurnCountCase{"WrappingAtItsSecondPacket", 0xFFFFFFFEu, 7, {true, true, false, true, false}, 3, 2},
        TurnCountCase{"WrappingAtItsLastPacketWhichFails", 0xFFFFFFFDu, 7, {false, true, false}, 0, 1},
        TurnCountCase{"WrappingAtItsFirstPacket", 0xFFFFFFFFu, 7, {true, false}, 1, 1},
        TurnCountCase{"WrappingAfterTheTurn", 0xFFFFFFF0u, 7, {false, false}, 0xFFFFFFF2u, 9}),
    [](const ::testing::TestParamInfo<TurnCountCase>& info) { return std::string(info.param.name); });
