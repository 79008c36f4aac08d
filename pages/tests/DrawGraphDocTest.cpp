#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "pages/DrawGraphDoc.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// Records the messages the document sends or posts to it.
class RecordingWindow : public Window {
public:
    std::vector<std::pair<uint32_t, std::string>> seen;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_QUOTE_UPDATE) {
            seen.emplace_back(number, reinterpret_cast<const char*>(wParam));
            return 1;
        }
        if (number == CDrawGraphDoc::kMarqueeRefreshMessage) {
            seen.emplace_back(number, std::to_string(wParam));
            return 1;
        }
        return Window::OnMessage(number, wParam, lParam);
    }
};

FeedUpdateBlock BlockFor(const char* code) {
    FeedUpdateBlock block;
    block.SetCode(code);
    return block;
}

class DocumentDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(chart.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
        ASSERT_TRUE(frame.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
        document.AddChartWindow(chart.Handle());
        document.SetTickerFrame(frame.Handle(), [] { return std::vector<std::string>{"000001", "ZZ9001", "000300"}; });
    }
    RecordingWindow chart;
    RecordingWindow frame;
    CDrawGraphDoc document;
};

}  // namespace

TEST_F(DocumentDispatch, EveryChartHearsTheUpdateAndATickerCodeRefreshesItsOwnPane) {
    struct Case {
        const char* code;
        std::string pane;  // empty: no refresh
    };
    for (const Case& c : {Case{"ZZ9001", "2"}, Case{"000300", "3"}, Case{"000001", "1"}, Case{"00700", ""}}) {
        SCOPED_TRACE(c.code);
        chart.seen.clear();
        frame.seen.clear();
        // The feed pads its codes with blanks.
        const FeedUpdateBlock block = BlockFor((std::string(c.code) + "      ").substr(0, 6).c_str());
        document.DispatchQuoteUpdate(1, &block);
        ProcessPendingEvents();
        ASSERT_EQ(chart.seen.size(), 1u);
        EXPECT_EQ(chart.seen[0].second.rfind(c.code, 0), 0u);
        if (c.pane.empty()) {
            EXPECT_TRUE(frame.seen.empty());
        } else {
            ASSERT_EQ(frame.seen.size(), 1u);
            EXPECT_EQ(frame.seen[0].second, c.pane);
        }
    }
}

TEST_F(DocumentDispatch, AGoneChartIsSkippedAndAnUpdateWithoutABlockReachesNoView) {
    document.DispatchQuoteUpdate(1, nullptr);
    ProcessPendingEvents();
    EXPECT_TRUE(chart.seen.empty());
    EXPECT_TRUE(frame.seen.empty());
    chart.Destroy();
    const FeedUpdateBlock block = BlockFor("000001");
    document.DispatchQuoteUpdate(1, &block);
    ProcessPendingEvents();
    EXPECT_EQ(frame.seen.size(), 1u) << "the ticker still follows the feed";
    EXPECT_EQ(document.DispatchedCount(), 2);
}
