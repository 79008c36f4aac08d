// The community panel on its own: its binding by the instrument's kind, the
// quote box, the tick list from the series and the ring, its painting and
// the code changes it passes up to its host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "feed/FeedResults.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TikListCtrl.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/Payload.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalAnswer.h"
#include "testing/CommunityServicePeer.h"
#include "webpanels/CommunityService.h"
#include "webpanels/CommunityServices.h"
#include "webpanels/NewRightView.h"
#include "webpanels/ZbptFilter.h"

using namespace platform::ui;

namespace {

// Prices are whole numbers of hundredths here: with the two decimals of these instruments 25000 is
// shown as 250.00. Date, hour and volume are fixed, so ticks differ only by minute, second and
// price.
TIK TickAt(int second, int32_t price, int minute = 5) {
    TIK tick{};
    tick.year = 2026;
    tick.month = 12;
    tick.day = 15;
    tick.hour = 10;
    tick.minute = static_cast<uint8_t>(minute);
    tick.second = static_cast<uint8_t>(second);
    tick.price = price;
    tick.volume = 3;
    return tick;
}

// The window above the panel's splitter: it keeps the code changes that reach it.
class HostView : public Window {
public:
    std::vector<std::pair<WParam, std::string>> changes;

protected:
    // Keeps the number and a copy of the code, since the payload belongs to the message and goes
    // with it. A change that came without a payload is kept as an empty text. Returning 1 without
    // calling the base ends the message here.
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number != WM_CHANGE_CODE) return Window::OnMessage(number, wParam, lParam);
        const Message* message = CurrentMessage();
        const char* code = message && message->payload ? message->payload.As<const char>() : nullptr;
        changes.emplace_back(wParam, code ? std::string(code) : std::string());
        return 1;
    }
};

// Four instruments of four kinds by TimeCodeType.ini, each with a quote.
class RightPanel : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        BeforePanel();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金", "9:00-11:30|13:30-15:00", 1),
                                   Instrument("SHFE", "CU", "沪铜", "9:00-11:30|13:30-15:00", 4),
                                   Instrument("SHFE", "AG", "白银", "9:00-11:30|13:30-15:00", 6),
                                   Instrument("SHFE", "ZN", "沪锌", "9:00-11:30|13:30-15:00", 9)}),
                  1);
        // The types of the instruments above decide their kind through these texts: AU's 1 is in
        // Type1, CU's 4 in Type2 and AG's 6 in Type3, while ZN's 9 is in none. key[4] is the digit
        // after Type.
        for (const char* key : {"Type1", "Type2", "Type3"}) {
            const char* value = key[4] == '1' ? "[1][5]" : key[4] == '2' ? "[4]" : "[6][7]";
            platform::ProfileWriteString("TimeCodeType.ini", "RIGHTVIEW_TYPE", key, value);
        }
        // Comes after LoadOneExchange, because Quote needs the instrument's entry in the store.
        for (const char* code : {"AU", "CU", "AG", "ZN"}) Quote(code, 25000, 24800);
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 284, 600}, WS_POPUP));
        // The panel's parent is the splitter and the splitter's is the host, so a code change is
        // recorded only if it gets past the panel's direct parent.
        ASSERT_TRUE(splitter.Create(&host, Rect{0, 0, 284, 600}, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(panel.CreatePanel(&splitter, Rect{0, 0, 284, 600}, &document));
    }
    void TearDown() override {
        // Destroying the host takes the splitter and the panel with it, while the document and the
        // nodes are still alive.
        host.Destroy();
        ProcessPendingEvents();
        // The services are global, and TradingPanel puts a function there that captures the
        // fixture; it must not outlive the test.
        CommunityServices::Get() = {};
    }
    virtual void BeforePanel() {}
    // The day's range is built from the two prices, open and low at the previous close and high at
    // the latest, so it is consistent only if latest is not below previousClose.
    void Quote(const char* code, int32_t latest, int32_t previousClose) {
        tagQUOTE_SNAPSHOT snapshot{};
        std::strncpy(snapshot.code, code, 6);
        std::snprintf(snapshot.fullName, sizeof snapshot.fullName, "%s的全名", code);
        snapshot.decimals = 2;
        snapshot.latestPrice = latest;
        snapshot.previousClose = previousClose;
        snapshot.open = previousClose;
        snapshot.high = latest;
        snapshot.low = previousClose;
        store.FindCodeInfo(code)->m_pStock->StoreSource(snapshot, 2, 0, nullptr);
    }
    // Nodes are held by pointer, so a reference returned earlier stays valid when the vector
    // grows. They live as long as the fixture.
    CTree& Node(const char* code) {
        auto node = std::make_unique<CTree>();
        node->m_nPageViewType = PageViewType::RealTime;
        node->SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        node->DrawViewInfo()->m_strCode = code;
        node->m_nDecimal = 2;
        nodes.push_back(std::move(node));
        return *nodes.back();
    }
    // Sends only the code; the tick itself must already be in the instrument's ring, from which
    // the panel takes it.
    void Trade(const char* code, int32_t kind = kUpdateNewPrice) {
        FeedUpdateBlock block;
        block.SetCode(code);
        document.DispatchQuoteUpdate(kind, &block);
    }
    void WriteTicks(const char* code, int count) {
        std::vector<TIK> ticks;
        // One tick a second from 10:00:00, each a hundredth dearer: tick 299 is 10:04:59 at
        // 252.99.
        for (int i = 0; i < count; ++i) ticks.push_back(TickAt(i % 60, 25000 + i, i / 60));
        int32_t markers[3] = {};
        ASSERT_EQ(store.WriteTikFile(ticks, SnapshotOf(code), 0, markers), 1);
    }

    CDrawGraphDoc document;
    HostView host;
    Window splitter;
    CNewRightView panel;
    std::vector<std::unique_ptr<CTree>> nodes;
};

TEST_F(RightPanel, EachKindGetsItsQuoteBoxFieldsTickColumnsAndPlace) {
    struct Case {
        const char* code;
        int kind;
        size_t fields;
        std::vector<std::string> tickTitles;
        int listTop;
    };
    const Case cases[] = {
        {"AU", 2, 8, {"时间", "最新价"}, 144},
        {"CU", 3, 9, {"时间", "最新价"}, 214},
        {"AG", 6, 32, {"时间", "最新价", "成交量", "-"}, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // One panel is bound to each code in turn, so a box, a title or a list place left over
        // from the kind before would show.
        panel.BindPane(PaneBinding(Node(c.code)));
        EXPECT_EQ(panel.Code(), c.code);
        EXPECT_EQ(panel.Name(), std::string(c.code) + "的全名");
        EXPECT_EQ(panel.ShortName(), store.FindCodeInfo(c.code)->m_szShortName);
        EXPECT_EQ(panel.TickKind(), c.kind);
        EXPECT_EQ(panel.FieldTexts().size(), c.fields);
        ASSERT_FALSE(panel.FieldTexts().empty());
        EXPECT_EQ(panel.FieldTexts()[0], store.FindCodeInfo(c.code)->m_pStock->GetFieldText(panel.Fields().ids[0]));
        EXPECT_EQ(panel.TickTitles(), c.tickTitles);
        EXPECT_EQ(panel.TickList()->WindowRect().top - panel.WindowRect().top, c.listTop);
        EXPECT_EQ(store.FindCodeInfo(c.code)->m_nTickRingOn, 1) << "binding switches the ring on";
    }
    // A type in none of the texts: no box, and the list stays where it was.
    const Rect before = panel.TickList()->WindowRect();
    panel.BindPane(PaneBinding(Node("ZN")));
    EXPECT_EQ(panel.TickKind(), -1);
    EXPECT_TRUE(panel.FieldTexts().empty());
    EXPECT_EQ(panel.TickList()->WindowRect(), before);
    EXPECT_FALSE(panel.TradeMode()) << "the plain panel never takes the trading mode by itself";
}

TEST_F(RightPanel, TheListShowsTheLast240TicksNewestOnTopAndTakesTheRingsTicksNotOlderThanTheSeries) {
    WriteTicks("AU", 300);
    panel.BindPane(PaneBinding(Node("AU")));
    CTikListCtrl& list = *panel.TickList();
    // Ticks 60 to 299 are kept, which puts tick 60 at the foot with 25000 + 60, or 250.60.
    ASSERT_EQ(list.GetItemCount(), 240);
    EXPECT_EQ(list.GetItemText(0, 1), "252.99") << "the newest of 300 on top";
    EXPECT_EQ(list.GetItemText(239, 1), "250.60") << "the 61st tick at the foot";
    EXPECT_EQ(list.GetItemText(0, 0), "10:04:59");
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.GetColumnWidth(1), 284 - 40 - 120) << "the resize widths once placed";

    tagALL_CODE_INFO& au = *store.FindCodeInfo("AU");
    // The last loaded tick is 10:04:59: an equal time is added, a second older is not.
    const TIK equal = TickAt(59, 26000, 4);
    const TIK older = TickAt(58, 27000, 4);
    au.m_TickRing.Put(&equal);
    au.m_TickRing.Put(&older);
    Trade("AU", 0);
    EXPECT_EQ(list.GetItemCount(), 240) << "a quote update of kind 0 adds no tick";
    // The code is padded with blanks to six characters and still has to match AU. Of the two ticks
    // waiting in the ring only the one of equal time is added.
    Trade("AU    ");
    ASSERT_EQ(list.GetItemCount(), 241);
    EXPECT_EQ(list.GetItemText(0, 1), "260.00");
    Trade("CU");
    EXPECT_EQ(list.GetItemCount(), 241) << "another code's trade";

    // The cap: the 12,001st row takes the bottom one away.
    while (list.GetItemCount() < CNewRightView::kMaxTickRows) panel.AddTickRow(TickAt(0, 30000, 30));
    // The row above the bottom one: it becomes the bottom row when the next tick pushes the last
    // one out.
    const std::string bottom = list.GetItemText(list.GetItemCount() - 2, 1);
    panel.AddTickRow(TickAt(1, 31000, 30));
    EXPECT_EQ(list.GetItemCount(), CNewRightView::kMaxTickRows);
    EXPECT_EQ(list.GetItemText(0, 1), "310.00");
    EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 1), bottom);
}

// A series fetched up to the moment ends with trades the ring still holds:
// at the join each trade shows once.
TEST_F(RightPanel, TheRingsTradesThatTheSeriesEndsWithAreListedOnce) {
    WriteTicks("AU", 300);
    panel.BindPane(PaneBinding(Node("AU")));
    CTikListCtrl& list = *panel.TickList();
    ASSERT_EQ(list.GetItemCount(), 240);
    tagALL_CODE_INFO& au = *store.FindCodeInfo("AU");
    // The series' last two trades (10:04:58, 10:04:59), another of 10:04:59 and one of 10:05:00.
    const std::vector<TIK> ring = {TickAt(58, 25298, 4), TickAt(59, 25299, 4), TickAt(59, 25299, 4),
                                   TickAt(0, 25400, 5)};
    for (const TIK& tick : ring) au.m_TickRing.Put(&tick);
    Trade("AU    ");
    // The series ends with 10:04:58 and 10:04:59, which use up the first two ring entries. The
    // third equals the second in time, price and volume but is a trade of its own, so comparing
    // values alone is not enough; matching entries have to be counted off one for one. With
    // 10:05:00 that makes 240 + 2.
    ASSERT_EQ(list.GetItemCount(), 242) << "the second trade of 10:04:59 and the new one";
    EXPECT_EQ(list.GetItemText(0, 1), "254.00");
    EXPECT_EQ(list.GetItemText(1, 1), "252.99");
    EXPECT_EQ(list.GetItemText(2, 1), "252.99") << "the series' own";
    EXPECT_EQ(list.GetItemText(3, 1), "252.98");
}

TEST_F(RightPanel, TheQuoteBoxOfTheBestPricesIsFramedAboveTheListsTitleBand) {
    panel.BindPane(PaneBinding(Node("CU")));
    ProcessPendingEvents();
    const Bitmap picture = RenderClientArea(panel);
    const ColorRef line = Rgb(178, 0, 0);
    for (const int y : {40, 70, 100}) EXPECT_EQ(picture.GetPixel(150, y), line) << y;
    EXPECT_EQ(picture.GetPixel(55, 85), line) << "the titles' column line";
    EXPECT_EQ(picture.GetPixel(150, 129), line) << "the frame's foot";
    EXPECT_NE(picture.GetPixel(150, 131), line);
    // The band fills the 24 pixels from 190 to the list, whose top is 214 for this kind.
    EXPECT_EQ(picture.GetPixel(270, 200), Rgb(68, 68, 68)) << "the tick titles' band from 190";
    EXPECT_NE(picture.GetPixel(270, 188), Rgb(68, 68, 68));
    // The name in its yellow right of x 0..130 and the short name in cyan from 150 (smoothed edges aside).
    const auto near = [](ColorRef pixel, int r, int g, int b) {
        // Each channel may be off by less than 60, which accepts smoothed pixels but keeps the
        // yellow and the cyan apart.
        return std::abs(RedOf(pixel) - r) < 60 && std::abs(GreenOf(pixel) - g) < 60 &&
               std::abs(BlueOf(pixel) - b) < 60;
    };
    bool name = false;
    bool shortName = false;
    for (int x = 0; x < 284; ++x)
        for (int y = 0; y < 40; ++y) {
            name = name || (x < 131 && near(picture.GetPixel(x, y), 216, 216, 0));
            shortName = shortName || (x >= 150 && near(picture.GetPixel(x, y), 0, 255, 255));
        }
    EXPECT_TRUE(name);
    EXPECT_TRUE(shortName);
}

// The smallest box of `area` holding every pixel of the colour `ink`.
Rect InkBoxOf(const Bitmap& picture, const Rect& area, ColorRef ink) {
    // The box starts inside out, so the first pixel found sets all four sides; right and bottom
    // are exclusive, hence the + 1. Without any such pixel it stays inside out, which the caller
    // has to test as empty.
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (picture.GetPixel(x, y) == ink)
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
    return box;
}

// The pixels of `ink` in `area` as rows of '#' and '.', cut to their own box.
std::vector<std::string> InkOf(const Bitmap& picture, const Rect& area, ColorRef ink) {
    // Cutting to the ink's own box removes the position, so the same character drawn in two places
    // gives equal rows. With no ink the loops do not run and the result is empty.
    const Rect box = InkBoxOf(picture, area, ink);
    std::vector<std::string> rows;
    for (int y = box.top; y < box.bottom; ++y) {
        std::string row;
        for (int x = box.left; x < box.right; ++x) row += picture.GetPixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The five-level box's side titles run downwards from (30, 60) and (30, 160):
// each a tall narrow column left of x 30, its characters standing upright.
TEST_F(RightPanel, TheFiveLevelBoxsSideTitlesRunDownwardsFromTheirPointsWithUprightCharacters) {
    panel.BindPane(PaneBinding(Node("AG")));
    ASSERT_EQ(panel.TickKind(), 6);
    ProcessPendingEvents();
    const Bitmap picture = RenderClientArea(panel);
    const ColorRef white = Rgb(255, 255, 255);

    // A title's first character as it stands unturned, and a title's length along its line.
    const Font song{-14, 0, FW_NORMAL, false, false, false, "宋体"};
    // Draws one character unturned, white on black, as the pattern to compare the panel's titles
    // with. Only pure white pixels count, so smoothed edges play no part.
    const auto unturned = [&song, white](const char* character) {
        Bitmap probe(40, 40, Rgb(0, 0, 0));
        DeviceContext dc(probe);
        dc.SelectFont(song);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(white);
        dc.TextOut(10, 10, character);
        return InkOf(probe, Rect{0, 0, 40, 40}, white);
    };
    Bitmap measure(1, 1);
    DeviceContext measuring(measure);
    measuring.SelectFont(song);
    // Measured as a normal line: its width becomes the length downwards and its height the breadth
    // of the column. The one measure is used for both sides.
    const Size title = measuring.GetTextExtent("卖    盘");
    struct Side {
        const char* first;
        int top;
        int bottom;
    };
    for (const Side side : {Side{"卖", 60, 140}, Side{"买", 160, 240}}) {
        SCOPED_TRACE(side.first);
        const std::vector<std::string> upright = unturned(side.first);
        ASSERT_FALSE(upright.empty());
        // Left of the level column's line at x 40, inside the side's half of the frame.
        const Rect ink = InkBoxOf(picture, Rect{1, side.top - 19, 40, side.bottom}, white);
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_LE(ink.right, 30) << "the line's characters stand left of the point";
        EXPECT_GE(ink.left, 30 - title.height);
        EXPECT_NEAR(ink.top, side.top, 2) << "the line starts at the point";
        EXPECT_GE(ink.Height(), title.width - 4) << "both characters, the blanks between them";
        EXPECT_LE(ink.bottom, side.top + title.width + 2);
        EXPECT_GT(ink.Height(), 3 * ink.Width()) << "tall and narrow, not a wide line";
        // The area ends 16 below the point: room for one character of the 14 pixel font, while the
        // blanks keep the title's second one out of it.
        EXPECT_EQ(InkOf(picture, Rect{1, side.top - 19, 40, side.top + 16}, white), upright)
            << "the first character stands as it does unturned";
    }
}

TEST_F(RightPanel, ACodeChangeGoesUpToTheHostUnlessItIsBorrowedOrDataForAnotherCode) {
    panel.BindPane(PaneBinding(Node("AU")));
    struct Case {
        WParam kind;
        const char* code;
        bool reachesHost;
    };
    const Case cases[] = {
        {1, "AU", true},   // data for the panel's own code
        {1, "CU", false},  // data for another code is dropped
        {0, "CU", true},   // any other kind goes up as it came
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<long long>(c.kind)) + " " + c.code);
        host.changes.clear();
        // make_unique fills the seven bytes with zeros, so copying at most six leaves the code
        // terminated. The block then belongs to the posted message.
        auto block = std::make_unique<char[]>(7);
        std::strncpy(block.get(), c.code, 6);
        ASSERT_TRUE(panel.PostMessage(WM_CHANGE_CODE, c.kind, 0, Payload(std::move(block))));
        ProcessPendingEvents();
        if (c.reachesHost) {
            ASSERT_EQ(host.changes.size(), 1u);
            EXPECT_EQ(host.changes[0].first, c.kind);
            EXPECT_EQ(host.changes[0].second, c.code);
        } else {
            EXPECT_TRUE(host.changes.empty());
        }
    }
    // A borrowed code (the frame's broadcast) is not the panel's to pass on.
    host.changes.clear();
    char borrowed[7] = "CU";
    // The pointer goes in lParam without a payload and the array stays the caller's. The panel
    // answers 0 and passes nothing on.
    EXPECT_EQ(panel.SendMessage(WM_CHANGE_CODE, kChangeCodeBorrowed, reinterpret_cast<LParam>(borrowed)), 0);
    ProcessPendingEvents();
    EXPECT_TRUE(host.changes.empty());
}

// The panel in the trading mode against the community's service on the loopback.
class TradingPanel : public RightPanel {
protected:
    void BeforePanel() override {
        // The peer is started before its interface address goes into server.ini. The signing word
        // written there must be the one the peer was constructed with.
        ASSERT_TRUE(community.Start());
        platform::ProfileWriteString("server.ini", "ZBPTCFG", "InterFace", community.InterFace());
        platform::ProfileWriteString("server.ini", "ZBPTCFG", "SignWord", "vorns");
        community.SetLevels("AU", {{"250.00", "1", "2"}});
        community.SetTraderTrades("AU", "L001", {{"", "11", "2026-12-01 10:00:00", "250.00", "1", "1"},
                                                 {"11", "12", "2026-12-08 14:00:00", "252.00", "0", "2"}});
        // Reads the member at every call, so a test can change the mode later by assigning to
        // pageMode.
        CommunityServices::Get().pageMode = [this] { return pageMode; };
    }
    size_t Asked(const std::string& name) const {
        size_t count = 0;
        for (const CommunityPeerRequest& request : community.Requests()) count += request.name == name;
        return count;
    }
    // Whether a request of `name` carried `key` (with `value` unless it is null).
    bool AskedWith(const std::string& name, const std::string& key, const char* value) const {
        for (const CommunityPeerRequest& request : community.Requests()) {
            const auto found = request.fields.find(key);
            if (request.name == name && found != request.fields.end() && (!value || found->second == value)) return true;
        }
        return false;
    }
    // Lets the running requests end.
    void Settle() {
        // The condition is never met, so events are processed for the whole time given. Tests that
        // expect no further request need this, since there is nothing they could wait for.
        ProcessEventsUntil([] { return false; }, 300);
    }

    int pageMode = CNewRightView::kLiveTradingMode;
    // Destroyed before the panel object in the base class; by then TearDown has destroyed the
    // panel's window, which ends its requests.
    CCommunityServicePeer community{"vorns"};
};

TEST_F(TradingPanel, TheTradeTabAsksOnceThoughPressedTwiceAndATradeTypeAsksAgainWithItsType) {
    // The mode has to be offered before the binding, because it is the binding that opens the
    // trade tab and starts the requests.
    panel.OfferTradeMode();
    ASSERT_TRUE(panel.TradeMode());
    panel.BindPane(PaneBinding(Node("AU")));
    EXPECT_FALSE(panel.QuoteTabShown()) << "a binding in the trading mode opens the trade tab";
    // The binding has already asked for both replies, so this press must not ask again; the Settle
    // below gives a second request time to show itself before the counts are checked.
    panel.SendMessage(WM_COMMAND, CNewRightView::kTradeTabCommand, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Asked("getLiveReport") == 1 && Asked("getCodeTradeInfo") == 1; }));
    Settle();
    EXPECT_EQ(Asked("getLiveReport"), 1u);
    EXPECT_EQ(Asked("getCodeTradeInfo"), 1u);

    panel.SendMessage(WM_COMMAND, CNewRightView::kOpenTypeCommand, 0);
    EXPECT_EQ(panel.TradeType(), '1');
    ASSERT_TRUE(ProcessEventsUntil([&] { return Asked("getLiveReport") == 2; }));
    EXPECT_TRUE(AskedWith("getLiveReport", "tradeType", "1"));

    // A panel outside the trading mode never takes it.
    CNewRightView plain;
    // Another page mode than kLiveTradingMode, so the offer below is declined.
    pageMode = 10;
    ASSERT_TRUE(plain.CreatePanel(&splitter, Rect{0, 0, 284, 600}, &document));
    plain.OfferTradeMode();
    EXPECT_FALSE(plain.TradeMode());
    plain.Destroy();
}

TEST_F(TradingPanel, TheFilterDialogsOkTakesItsFieldsAndAsksAgainWhileCancelChangesNothing) {
    panel.OfferTradeMode();
    panel.BindPane(PaneBinding(Node("AU")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Asked("getLiveReport") == 1; }));
    struct Case {
        int answer;
        size_t asked;
        bool userFilter;
        std::string dearName;
    };
    // The asked counts run on from case to case: 1 is the binding's own request, still alone after
    // Cancel, and OK adds the second. Both cases make the same entries, so the answer alone
    // decides.
    const Case cases[] = {{IDCANCEL, 1, false, ""}, {IDOK, 2, true, "老王"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScopedModalAnswer answer([&c](Window& window) {
            auto& dialog = dynamic_cast<CZbptFilter&>(window);
            dynamic_cast<Button*>(dialog.Item(CZbptFilter::IDC_USER_CHECK))->Click();
            ChooseComboItem(dialog.KindBox(), 1);
            dialog.Item(CZbptFilter::IDC_DEAR_NAME)->SetText("老王");
            return c.answer;
        });
        panel.SendMessage(WM_COMMAND, CNewRightView::kUserFilterCommand, 0);
        // Needed for both answers: OK's request has to arrive, and after Cancel a wrong one must
        // have had its chance.
        Settle();
        EXPECT_EQ(Asked("getLiveReport"), c.asked);
        EXPECT_EQ(panel.Service()->Request().userFilter, c.userFilter);
        EXPECT_EQ(panel.Service()->Request().dearName, c.dearName);
    }
    EXPECT_EQ(panel.Service()->Request().filterKind, 1);
    // A null value checks only that the field was sent, not what it held.
    EXPECT_TRUE(AskedWith("getLiveReport", "dearName", nullptr)) << "the nickname goes with the report";
}

TEST_F(TradingPanel, ATradersTradesOutsideARealTimePageAreBuiltAndKeptWithoutAChart) {
    panel.OfferTradeMode();
    panel.BindPane(PaneBinding(Node("AU")));
    // Thirty zeroed bytes with at most 29 copied, so the login stays terminated.
    auto login = std::make_unique<char[]>(30);
    std::strncpy(login.get(), "L001", 29);
    ASSERT_TRUE(panel.PostMessage(WM_ZBPT_USER_TRADES, 0, 0, Payload(std::move(login))));
    // The marks are shared with the code that builds them, so they are read under TradePointLock
    // and returned as a copy that can be used after the lock is released.
    const auto marks = [this] {
        std::lock_guard lock(TradePointLock());
        return panel.Service()->TradePoints();
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return marks().size() == 2; }));
    EXPECT_EQ(marks()[0].label, "(1)买开 ");
    EXPECT_EQ(marks()[1].time, "2026-12-08 14:00:00");
    EXPECT_TRUE(AskedWith("getNewTradeInfos", "loginCode", "L001"));
}

TEST_F(TradingPanel, APanelDestroyedWhileItsRequestsWaitStopsThemFirstAndNothingReachesItAfterwards) {
    // Scripted before the binding, so both requests are taken by the peer and not answered.
    for (const char* name : {"getLiveReport", "getCodeTradeInfo"})
        community.Script(name, HttpPeerResponse{200, {}, "", HttpPeerResponse::Behaviour::Silent});
    auto doomed = std::make_unique<CNewRightView>();
    ASSERT_TRUE(doomed->CreatePanel(&splitter, Rect{0, 0, 284, 600}, &document));
    doomed->OfferTradeMode();
    doomed->BindPane(PaneBinding(Node("AU")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Asked("getLiveReport") == 1 && Asked("getCodeTradeInfo") == 1; }));
    // The two requests hang on a silent service: the panel's end cancels and waits for them (a
    // worker left running would redraw a panel that is gone).
    const WindowHandle handle = doomed->Handle();
    doomed->Destroy();
    doomed.reset();
    Settle();
    EXPECT_FALSE(IsWindow(handle));
    // The document let it go: the next update of its code reaches the panel that is left.
    panel.BindPane(PaneBinding(Node("AU")));
    Quote("AU", 26000, 24800);
    // Kind 0 goes through the document to its views. A registration left behind by the deleted
    // panel would be reached here, while the living panel must show 26000 as 260.00.
    Trade("AU", 0);
    ASSERT_FALSE(panel.FieldTexts().empty());
    EXPECT_EQ(panel.FieldTexts()[0], "260.00");
}

}  // namespace
