// The panes of the Hong Kong screen reach their screen through any number of
// windows between them, and its labels read by index.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmMessages.h"
#include "hkscreen/KelmPane.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The code is held as a string of its own, so an entry stays valid after the message is gone.
struct Received {
    uint32_t number;
    WParam wParam;
    std::string code;
};

// The KelmScreenMark base is what sets this window apart from the plain ones between it and a
// pane. It keeps what arrives in order of arrival.
class RecordingScreen : public Window, public KelmScreenMark {
public:
    std::vector<Received> received;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_CHANGE_CODE || number == WM_KELM_HISTORY_PAGE || number == WM_KELM_QUOTE_PAGE) {
            // The text is read from the payload the message carries and not from lParam. Without a
            // message or payload the entry gets an empty code.
            const Message* message = CurrentMessage();
            const char* code = message && message->payload ? message->payload.As<const char>() : nullptr;
            received.push_back({number, wParam, code ? std::string(code) : std::string()});
            // The pane's own answers below are 0 and 3, so this 1 would show if the screen's
            // result came back through the pane.
            return 1;
        }
        return Window::OnMessage(number, wParam, lParam);
    }
    void OnKeyDown(uint32_t key, uint32_t, uint32_t) override { received.push_back({WM_KEYDOWN, key, {}}); }
};

// The using line makes OnScreenCommand public so that a test can call it directly.
class TestPane : public CKelmPane {
public:
    using CKelmPane::OnScreenCommand;
};

// A plain window lies between pane and screen, so looking at the direct parent alone would not
// find the screen.
class KelmPaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(screen.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP));
        ASSERT_TRUE(splitter.Create(&screen, Rect{0, 0, 300, 200}));
        ASSERT_TRUE(pane.Create(&splitter, Rect{0, 0, 100, 100}));
    }
    RecordingScreen screen;
    Window splitter;
    TestPane pane;
};

}  // namespace

TEST_F(KelmPaneFixture, ACodeChangeGoesOnToTheScreenWithItsCodeAndABorrowedOneStays) {
    EXPECT_EQ(pane.Screen(), &screen);
    char code[7] = "02800";
    // The pane answers with the wParam it was given, 0 here and 3 below, except for a borrowed
    // code, which is answered with 0.
    EXPECT_EQ(pane.SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<LParam>(code)), 0);
    char borrowed[7] = "27001";
    EXPECT_EQ(pane.SendMessage(WM_CHANGE_CODE, kChangeCodeBorrowed, reinterpret_cast<LParam>(borrowed)), 0);
    EXPECT_EQ(pane.SendMessage(WM_CHANGE_CODE, 3, reinterpret_cast<LParam>(code)), 3);
    // What the pane passes on is delivered here, so the list may only be checked afterwards. Three
    // codes went in and two come out, because the borrowed one is not forwarded.
    ProcessPendingEvents();
    ASSERT_EQ(screen.received.size(), 2u);
    EXPECT_EQ(screen.received[0].code, "02800");
    EXPECT_EQ(screen.received[1].wParam, 3u);
    EXPECT_STREQ(borrowed, "27001");
}

TEST_F(KelmPaneFixture, TheContextMenusScreenCommandsBecomeTheScreensMessages) {
    struct Case {
        uint32_t command;
        uint32_t message;
        WParam wParam;
    };
    const Case cases[] = {{ID_QUOTE_LIST_SCREEN, WM_KEYDOWN, VK_ESCAPE},
                          {ID_HISTORY_SCREEN, WM_KELM_HISTORY_PAGE, 0},
                          {ID_TRADE_DETAIL_SCREEN, WM_KELM_QUOTE_PAGE, 0}};
    for (const Case& c : cases) {
        // Emptied for each command, so the count of one proves that a command makes a single
        // message.
        screen.received.clear();
        EXPECT_TRUE(pane.OnScreenCommand(c.command));
        ProcessPendingEvents();
        ASSERT_EQ(screen.received.size(), 1u) << c.command;
        EXPECT_EQ(screen.received[0].number, c.message) << c.command;
        EXPECT_EQ(screen.received[0].wParam, c.wParam) << c.command;
    }
    // A number that is none of the three is refused, which leaves it to the caller.
    EXPECT_FALSE(pane.OnScreenCommand(ID_QUOTE_LIST_SCREEN + 1));
}

TEST(KelmPane, APaneOutsideAScreenFindsNone) {
    EnsureTestApplication();
    Window host;
    ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 100, 100}, WS_POPUP));
    TestPane pane;
    ASSERT_TRUE(pane.Create(&host, Rect{0, 0, 50, 50}));
    // The host does not carry the screen's mark, so the search ends in null. A code change is then
    // still answered as usual, with nowhere to go.
    EXPECT_EQ(pane.Screen(), nullptr);
    char code[7] = "02800";
    EXPECT_EQ(pane.SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<LParam>(code)), 0);
}

TEST(HKFieldTitles, TheShortTablesEndInEmptyTextsAndTheRecallExpiryKeepsItsBlanks) {
    // The five blanks in front are part of the text, so trimming the table would change the title.
    // From index 9 on the entries are empty strings and not null, and can be read up to
    // kShortCount.
    EXPECT_STREQ(hk_titles::kRecallShortTitles[8], "     到期");
    for (const auto* table : {&hk_titles::kShareShortTitles, &hk_titles::kWarrantShortTitles,
                              &hk_titles::kRecallShortTitles})
        for (int index = 9; index < hk_titles::kShortCount; ++index) EXPECT_STREQ((*table)[index], "") << index;
    EXPECT_STREQ(hk_titles::kWarrantTitles[16], "溢价/对冲");
    EXPECT_STREQ(hk_titles::kRecallTitles[22], "回收价");
}
