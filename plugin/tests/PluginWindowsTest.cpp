// The plug-in's windows on their skins: the progress popup's notices, the
// main window's replies, ticket, live valuation, codes, close question and
// row menus, driven through the notifications their controls tell.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/skin/SkinWindow.h"
#include "plugin/model/Business.h"
#include "plugin/tests/PluginTestSupport.h"
#include "plugin/ui/UIWindowMain.h"
#include "plugin/ui/UIWindowMainNames.h"
#include "plugin/ui/UIWindowPopup.h"
#include "plugin/ui/UIWindowPopupOrderSetting.h"
#include "plugin/ui/UIWindowPopupPositionCloseSetting.h"
#include "plugin/ui/UIWindowPopupProgressBar.h"
#include "plugin/vq/NotifyHub.h"

using namespace plugin;
using namespace plugin::ui;
using platform::skin::Notification;

namespace {

// The account set in the fixture's Business, and the key under which the tests store positions and
// symbol replies.
constexpr int64_t kAccount = 77;

// Builds a notice as the windows receive it: eight bytes of id in the machine's byte order, then
// the payload without a terminator. A progress of 55 therefore makes ten bytes, which is why the
// callers pass the size along.
std::string Notice(uint64_t id, const std::string& payload) {
    std::string notice(8, '\0');
    std::memcpy(notice.data(), &id, 8);
    return notice + payload;
}

// Gives each test a Business over a fresh host folder with the shipped skin, and answers message
// boxes without a user. Windows opened through Open are tracked and closed by the destructor.
// Tests feed data into business, tell the window about it with a notice, and then read the
// controls.
class PluginWindows : public ::testing::Test {
protected:
    PluginWindows() {
        platform::skin::EnsureApplicationForTests();
        folder.WriteConfiguration("<setup/>");
        std::filesystem::copy(DEVA_SHIPPED_SKIN, folder.Folder() + "skin", std::filesystem::copy_options::recursive);
        // Business fails to initialise without a configuration, so the file must be written before
        // this line.
        business = std::make_unique<Business>(&TheGlobal());
        business->account = kAccount;
        // The handler reads answer each time a box is asked for, so a test can change the reply
        // between two clicks.
        platform::skin::SetMessageBoxAnswerForTests([this](const std::string& text) {
            messages.push_back(text);
            return answer;
        });
    }
    ~PluginWindows() override {
        // NOTE: a window whose deletion the toolkit runs later (in the next
        // test's loop) must not call back into this fixture, gone by then.
        for (UIFrame* window : windows)
            if (window) {
                window->SetOnFinal(nullptr);
                window->Window().Close();
            }
        // Runs what the closes have queued while business and folder still exist, since members
        // are destroyed only after this body.
        platform::skin::ProcessQueued();
        platform::skin::SetMessageBoxAnswerForTests(nullptr);
        platform::skin::SetMenuAnswerForTests(nullptr);
    }
    // Creates the window and registers it for the destructor. When the window goes earlier, its
    // final callback sets its slot to null, so the destructor skips it and never touches a dead
    // pointer.
    template <typename Window>
    Window* Open(Window* window) {
        // A function that returns a value cannot use ASSERT, so a failed creation is recorded and
        // the test carries on.
        EXPECT_TRUE(window->Create(false)) << "the shipped skin " << window->SkinFile();
        windows.push_back(window);
        window->SetOnFinal([this, window] {
            for (UIFrame*& w : windows)
                if (w == window) w = nullptr;
        });
        return window;
    }
    UIWindowMain* Main() { return Open(new UIWindowMain(business.get(), nullptr)); }
    // Adds a symbol in the two places the window draws on: its data in business->symbols under
    // mtName, and a reply row for kAccount under the currency code. A symbol with the first but
    // not the second is known yet not listed.
    void AddSymbol(const char* mtName, const char* showcode, int itemflag, int exchangeType, int showNum) {
        tagStockInfo symbol;
        std::strcpy(symbol.mtName, mtName);
        std::strcpy(symbol.showcode, showcode);
        std::strcpy(symbol.currencyName, showcode);
        symbol.itemflag = itemflag;
        symbol.Exchangetype = exchangeType;
        symbol.ShowNum = showNum;
        symbol.HYDX = 100000;
        // The size is read before the symbol is stored, so the first gets 1000 and the next 1001,
        // and their rows do not overwrite each other.
        symbol.currencyCode = 1000 + static_cast<int32_t>(business->symbols.size());
        business->symbols.set(mtName, symbol);
        ReplyRow row;
        row.set("currencyName", showcode);
        row.set("showcode", showcode);
        row.set("mtName", mtName);
        ReplyGroup rows;
        // Copies the account's present rows so that the set below, which replaces the whole group,
        // keeps the symbols added before. With no group yet, rows starts empty.
        business->actionReplies.visit(kAccount, [&](const int64_t&, ReplyGroup& group) { rows = group; });
        rows.set(symbol.currencyCode, row);
        business->actionReplies.set(kAccount, rows);
    }
    static Control& Named(UIFrame& window, const char* name) {
        Control* control = window.Window().Find(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    // Sends the notification that a real click would cause; -1 stands for no list item. The
    // handler runs within the call, so tests read the result straight afterwards.
    static void Click(UIFrame& window, const char* name) { window.Window().Dispatch({"click", name, {}, -1}); }

    // Declared first, so it exists before business is built and is removed only after business is
    // destroyed.
    plugin::testing::ScopedHostFolder folder;
    std::unique_ptr<Business> business;
    // These pointers do not own the windows; a null marks one that has already gone.
    std::vector<UIFrame*> windows;
    std::vector<std::string> messages;
    int answer = platform::skin::kAnswerNo;
};

}  // namespace

TEST_F(PluginWindows, TheProgressPopupFollowsItsNoticesOnItsOwnThread) {
    UIWindowPopupProgressBar* popup = Open(new UIWindowPopupProgressBar());
    Control& bar = Named(*popup, kProgressBarName);
    Control& status = Named(*popup, kProgressStatusName);
    // Each step lists the value sent, the value the bar must show and whether the popup is still
    // visible. Reaching 100 hides the popup, and the 10 that follows moves the bar without showing
    // it again. Values outside the range are clamped: 150 becomes 100 and -5 becomes 0.
    const struct {
        int value;
        int shown;
        bool visible;
    } steps[] = {{0, 0, true}, {10, 10, true}, {55, 55, true}, {100, 100, false}, {10, 10, false},
                 {150, 100, false}, {-5, 0, false}};
    popup->Window().Show(true);
    for (const auto& step : steps) {
        const std::string notice = Notice(vq::NOTICE_PROGRESS, std::to_string(step.value));
        popup->OnBusinessNotice(notice.data(), static_cast<int>(notice.size()));
        // The notice is applied from the UI queue, so the queue has to run before the bar is read.
        platform::skin::ProcessQueued();
        EXPECT_EQ(bar.Value(), step.shown) << step.value;
        EXPECT_EQ(popup->Window().IsVisible(), step.visible) << step.value;
    }
    // The later steps down to 10 and to 0 leave the finished text in place.
    EXPECT_EQ(status.Text(), "数据获取完成!");
    // The payload would read as 42 if the id were ignored; the bar has to stay at the 0 left by
    // the last step.
    const std::string other = Notice(vq::NOTICE_QUOTE, "42");
    popup->OnBusinessNotice(other.data(), static_cast<int>(other.size()));
    platform::skin::ProcessQueued();
    EXPECT_EQ(bar.Value(), 0) << "only progress notices move the bar";
    EXPECT_EQ(ProgressValue("not a number"), 0);
}

TEST_F(PluginWindows, RepliesFillTheSelectorsAndSkipRowsWithoutTheirMembers) {
    UIWindowMain* window = Main();
    // The row has a number but no name.
    ReplyRow unnamed;
    unnamed.set("raceNo", "5");
    ReplyGroup races;
    races.set(5, unnamed);
    business->raceReplies.set(1, races);
    window->HandleBusinessNotice(RequestRaceList);
    EXPECT_EQ(Named(*window, names::kRaces).Count(), 0) << "a contest without a name gets no item";

    AddSymbol("EURUSD", "EURUSD", 1, 2, 5);
    // This row has no showcode. Key 99 cannot collide with the codes from AddSymbol, which begin
    // at 1000, so both rows reach the window and just the complete one becomes an item.
    ReplyRow noShowcode;
    noShowcode.set("currencyName", "GOLD");
    noShowcode.set("mtName", "XAUUSD");
    ReplyGroup rows;
    business->actionReplies.visit(kAccount, [&](const int64_t&, ReplyGroup& group) { rows = group; });
    rows.set(99, noShowcode);
    business->actionReplies.set(kAccount, rows);
    window->HandleBusinessNotice(RequestSymbols);
    Control& symbols = Named(*window, names::kSymbols);
    ASSERT_EQ(symbols.Count(), 1);
    EXPECT_EQ(symbols.CurrentSelection(), 0) << "the first symbol is chosen";
    EXPECT_EQ(symbols.ItemAt(0).userData, "EURUSD");
    EXPECT_EQ(Named(*window, names::kCurrencyName).Text(), "EURUSD") << "choosing it shows it";
    EXPECT_EQ(Named(*window, names::kAsk).Text(), "-") << "no quote yet";
}

// Walks one ticket through its buttons in sequence; later steps rely on the symbol chosen by the
// first notice, until the selector is emptied at the end.
TEST_F(PluginWindows, TheTicketStepsChecksAndFillsForTheChosenSymbol) {
    UIWindowMain* window = Main();
    AddSymbol("EURUSD", "EURUSD", 1, 2, 5);
    window->HandleBusinessNotice(RequestSymbols);
    Control& takeProfit = Named(*window, names::kMarketTakeProfit);
    takeProfit.SetText("1.10000");
    Click(*window, names::kMarketTakeProfitPlus);
    // With ShowNum 5 one step is 0.00001, so 1.10000 becomes 1.10001.
    EXPECT_EQ(takeProfit.Text(), "1.10001");
    Click(*window, names::kMarketLotsPlus);
    // Lots move by tenths, not by the price step, yet are written with five decimals as well.
    EXPECT_EQ(Named(*window, names::kMarketLots).Text(), "0.10000");

    // Zero lots and an empty limit price each stop their order with one message, and the messages
    // come in the order of the clicks.
    Named(*window, names::kMarketLots).SetText("0");
    Click(*window, names::kMarketPlace);
    Named(*window, names::kPendingLimit).SetText("");
    Click(*window, names::kPendingPlace);
    EXPECT_EQ(messages, (std::vector<std::string>{kLotsTooFew, kLimitEmpty}));

    // The fill works from the order price in steps of 0.00001. From 1.23450 the limit lies 10
    // steps above, the take-profit 110 above and the stop-loss 100 below.
    Named(*window, names::kOrderPrice).SetText("1.23450");
    Click(*window, names::kPendingFill);
    EXPECT_EQ(Named(*window, names::kPendingLimit).Text(), "1.23460");
    EXPECT_EQ(Named(*window, names::kPendingTakeProfit).Text(), "1.23560");
    EXPECT_EQ(Named(*window, names::kPendingStopLoss).Text(), "1.23350");
    EXPECT_EQ(Named(*window, names::kPendingLots).Text(), "1");

    window->Window().Dispatch({"selectchanged", names::kMarketSell, {}, -1});
    EXPECT_EQ(takeProfit.Text(), "0.0") << "a new direction clears the stops";

    // Emptying the selector takes away the chosen symbol, which the step buttons need for the size
    // of their step.
    Named(*window, names::kSymbols).RemoveAll();
    takeProfit.SetText("2.0");
    Click(*window, names::kMarketTakeProfitPlus);
    EXPECT_EQ(takeProfit.Text(), "2.0") << "no chosen symbol: the buttons do nothing";
}

TEST_F(PluginWindows, AQuoteRevaluesTheShownPositionsAndTheQuotePanel) {
    UIWindowMain* window = Main();
    AddSymbol("EURUSD", "EURUSD", 1, 2, 5);
    window->HandleBusinessNotice(RequestSymbols);
    tagPositionField position;
    // Cut to 32 bits this ticket would be 705032704, and the tag check below would notice.
    position.ticket = 5000000000LL;  // more than 32 bits
    position.open_price = 1.10000;
    position.volume = 1;
    position.profit = 3;
    std::strcpy(position.symbol, "EURUSD");
    std::strcpy(position.mtName, "EURUSD");
    PositionTable table;
    table.set(static_cast<uint64_t>(position.ticket), position);
    business->positions.set(kAccount, table);
    window->HandleBusinessNotice(RequestPositions);
    Control& positions = Named(*window, names::kPositions);
    ASSERT_EQ(positions.Count(), 1);
    // The cell joins the open price and the current price; without a quote the second half is
    // zero.
    EXPECT_EQ(positions.CellText(0, 6), "1.10000/0.00000") << "no host quote yet";
    // Until a quote arrives the row shows the stored profit of 3 and no price movement.
    EXPECT_EQ(positions.CellText(0, 12), "3.00/0");
    EXPECT_EQ(positions.ItemAt(0).tag, 5000000000ULL) << "the row keeps the whole ticket";

    shared::Quote quote{};
    // The trailing blank is deliberate: the quote must still match the symbol and be found under
    // EURUSD.
    std::strcpy(quote.code, "EURUSD ");
    quote.bid = 1.10100;
    quote.ask = 1.10120;
    quote.last = 1.10110;
    quote.high = 1.2;
    quote.low = 1.0;
    std::strcpy(quote.time, "10:00:01");
    // Both quotes are delivered before the queue runs, so the window sees a burst and just the
    // second ask, 1.10120, may show.
    for (double ask : {1.10050, 1.10120}) {
        quote.ask = ask;
        // The payload is the raw bytes of the struct, zeros included, so the string needs an
        // explicit length; built from a plain pointer it would end at the first zero byte.
        const std::string notice = Notice(vq::NOTICE_QUOTE, std::string(reinterpret_cast<char*>(&quote), sizeof quote));
        window->OnMarketNotice(notice.data(), static_cast<int>(notice.size()));
    }
    platform::skin::ProcessQueued();
    // The position is valued at the ask: 1.10120 less 1.10000 is 0.00120, times the HYDX of 100000
    // and a volume of 1 gives 120.00. The 12 is the same move in steps of 0.0001. The bid would
    // have given 100.00, and the first quote of the burst 50.00.
    EXPECT_EQ(positions.CellText(0, 12), "120.00/12") << "a burst shows its latest price";
    EXPECT_EQ(positions.CellText(0, 6), "1.10000/1.10120");
    EXPECT_EQ(Named(*window, names::kAsk).Text(), "1.10120");
    EXPECT_EQ(Named(*window, names::kQuoteTime).Text(), "10:00:01");
    EXPECT_TRUE(business->FindHostQuote("EURUSD").has_value()) << "the quote is kept for the lookups";
}

TEST_F(PluginWindows, TheCodesAskedOfTheHostAreTheListedSymbolsAndTheirKnownUsdLegs) {
    UIWindowMain* window = Main();
    AddSymbol("EURJPY", "EURJPY", 1, 3, 3);
    AddSymbol("USDJPY", "USDJPY", 1, 1, 3);
    AddSymbol("XAUUSD", "XAUUSD", 2, 0, 2);
    tagStockInfo eurusd;
    std::strcpy(eurusd.mtName, "EURUSD");
    business->symbols.set("EURUSD", eurusd);  // a leg the selector does not list
    window->HandleBusinessNotice(RequestSymbols);
    // EURJPY brings in EURUSD although the selector does not list it. The result is in
    // alphabetical order and holds no code twice.
    EXPECT_EQ(window->CollectCodes(), (std::vector<std::string>{"EURJPY", "EURUSD", "USDJPY", "XAUUSD"}));
}

TEST_F(PluginWindows, LeavingIsAskedAndOnlyTheHostClosesThePanel) {
    UIWindowMain* window = Main();
    // Both answers must leave the window open, and each click must ask again, hence two equal
    // messages.
    for (int reply : {platform::skin::kAnswerNo, platform::skin::kAnswerYes}) {
        answer = reply;
        Click(*window, "closebtn");
        EXPECT_TRUE(window->Window().Exists()) << "without the host's close callback the panel stays";
    }
    EXPECT_EQ(messages, (std::vector<std::string>{kConfirmLeaving, kConfirmLeaving}));
}

TEST_F(PluginWindows, ARightClickOpensTheShownListsMenu) {
    UIWindowMain* window = Main();
    std::vector<std::string> menus;
    // Picks the first item of each menu, so an action really runs each time, and notes which menu
    // file was asked for.
    platform::skin::SetMenuAnswerForTests([&menus](const std::string& file, const std::vector<std::string>& items) {
        menus.push_back(file);
        return items.empty() ? std::string() : items.front();
    });
    for (int page : {2, 1, 0}) {
        Named(*window, names::kLists).SelectPage(page);
        // The sender is the trades list in each step, so the menu has to follow the selected page
        // and not the control's name.
        window->Window().Dispatch({"itemrclick", names::kTrades, {}, 0});
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"MenuListTrade.xml", "MenuListOrder.xml", "MenuListPosition.xml"}));
    EXPECT_TRUE(messages.empty()) << "with no row chosen the actions stop without a word";
    // Pages hold 20 trades: 39 loaded rows still lack the last of page 2, so page 2 is asked for
    // again, while 40 fill two pages and lead to page 3.
    EXPECT_EQ(NextTradesPage(39), 2);
    EXPECT_EQ(NextTradesPage(40), 3);
}

TEST_F(PluginWindows, MaximisingAndRestoringSwapTheCaptionButtons) {
    UIWindowMain* window = Main();
    Control& maximise = Named(*window, "maxbtn");
    Control& restore = Named(*window, "restorebtn");
    // Taken before the first click, because restoring must bring back exactly this box.
    const platform::ui::Rect normal = window->Window().ScreenBox();
    const platform::ui::Rect work = window->Window().WorkArea();
    ASSERT_NE(normal, work) << "the window must start smaller than the work area to show the change";
    const struct {
        const char* button;
        bool maximiseShown, restoreShown;
        platform::ui::Rect box;
    } steps[] = {{"maxbtn", false, true, work}, {"restorebtn", true, false, normal}};
    for (const auto& step : steps) {
        Click(*window, step.button);
        EXPECT_EQ(maximise.IsVisible(), step.maximiseShown) << step.button;
        EXPECT_EQ(restore.IsVisible(), step.restoreShown) << step.button;
        EXPECT_EQ(window->Window().ScreenBox(), step.box) << step.button;
    }
}

namespace {

// Runs `act` on the popup once its modal run has begun.
void WhenModal(platform::skin::SkinWindow& window, std::function<void(platform::skin::SkinWindow&)> act) {
    // Posted before ShowMessage is called, so it waits in the queue until the modal loop picks it
    // up. The action is moved into the closure because this function returns first; the window is
    // held by reference and must outlive the run.
    platform::skin::PostToUi([&window, act = std::move(act)] { act(window); });
}

}  // namespace

TEST_F(PluginWindows, AMessagePopupEndsWithItsButtonsResultAndFitsItsText) {
    // Each way of ending the popup has its own return value: 1 for the close button, 2 for cancel
    // and 0 for a system close.
    const struct {
        const char* how;
        std::function<void(platform::skin::SkinWindow&)> close;
        int result;
    } cases[] = {
        {"close button", [](platform::skin::SkinWindow& w) { w.Dispatch({"click", "closebtn", {}, -1}); }, 1},
        {"cancel button", [](platform::skin::SkinWindow& w) { w.Dispatch({"click", "cancelbtn", {}, -1}); }, 2},
        {"system close", [](platform::skin::SkinWindow& w) { w.RunSystemCommand(SystemCommand::Close); }, 0},
    };
    for (const auto& c : cases) {
        UIWindowPopup popup("UIWindowPopup.xml");
        // Both start at values the checks reject, so an action that never ran cannot pass.
        int width = 0;
        bool cancelShown = true;
        // Capturing locals by reference works here because ShowMessage returns only after the
        // action has closed the popup. The size is read inside the run, once the popup has been
        // fitted to its text.
        WhenModal(popup.Window(), [&, close = c.close](platform::skin::SkinWindow& w) {
            width = w.ClientBox().Width();
            cancelShown = w.Find("cancelbtn")->IsVisible();
            close(w);
        });
        // The text mixes both kinds of line break, and its longest line is in the middle, so
        // measuring just the first or last line would give a wrong width.
        EXPECT_EQ(popup.ShowMessage(nullptr, "short\r\nthe longest line of all\nmid", "caption", 0, true), c.result)
            << c.how;
        EXPECT_FALSE(cancelShown) << "hidden on request";
        EXPECT_EQ(width, popup.Window().MeasureLine("the longest line of all").width + 65)
            << "the icon area is hidden, so the text gets 65 more";
    }
}

// Each popup writes through the pointer to the caller's struct, so the checks look at the struct
// as well as at the return value of ShowMessage.
TEST_F(PluginWindows, TheSettingPopupsReturnTheirValuesOnlyOnConfirm) {
    {
        OrderSettingValues values{1.1, 1.2, -1, 0};
        UIWindowPopupOrderSetting popup(&values);
        std::string shownTakeProfit;
        WhenModal(popup.Window(), [&](platform::skin::SkinWindow& w) {
            shownTakeProfit = w.Find(kSettingTakeProfitName)->Text();
            w.Find(kSettingStopLossName)->SetText("1.05");
            w.Dispatch({"click", kSettingConfirmName, {}, -1});
        });
        EXPECT_EQ(popup.ShowMessage(nullptr, "", "提示", 4, true), 1);
        EXPECT_EQ(shownTakeProfit, "1.20000") << "five decimals whatever the symbol";
        EXPECT_EQ(values.result, 1);
        // The stop-loss comes from the typed text, while the untouched take-profit goes out as
        // 1.20000 and comes back as 1.2.
        EXPECT_DOUBLE_EQ(values.sl, 1.05);
        EXPECT_DOUBLE_EQ(values.tp, 1.2);
    }
    {
        OrderSettingValues values{1.1, 1.2, -1, 0};
        UIWindowPopupOrderSetting popup(&values);
        WhenModal(popup.Window(), [](platform::skin::SkinWindow& w) {
            w.Find(kSettingStopLossName)->SetText("9");
            w.Dispatch({"click", "cancelbtn", {}, -1});
        });
        EXPECT_EQ(popup.ShowMessage(nullptr, "", "提示", 4, false), 2);
        EXPECT_EQ(values.result, 2);
        EXPECT_DOUBLE_EQ(values.sl, 1.1) << "a cancel keeps the prices";
    }
    // The returned number alone does not tell a confirm from the close button, as both give 1.
    // Callers have to look at values.result, which is 1 only for the confirm.
    const struct {
        const char* button;
        int result;
        double lots;
        int returned;
    } closes[] = {{kCloseConfirmName, 1, 0.5, 1}, {"closebtn", 0, 1.0, 1}, {"cancelbtn", 0, 1.0, 2}};
    for (const auto& c : closes) {
        // Built anew for each button, so lots taken by the confirm cannot leak into the next case.
        CloseSettingValues values{1.0, 0};
        UIWindowPopupPositionCloseSetting popup(&values);
        std::string shown;
        WhenModal(popup.Window(), [&, button = c.button](platform::skin::SkinWindow& w) {
            shown = w.Find(kCloseLotsName)->Text();
            w.Find(kCloseLotsName)->SetText("0.5");
            w.Dispatch({"click", button, {}, -1});
        });
        EXPECT_EQ(popup.ShowMessage(nullptr, "", "提示", 4, true), c.returned) << c.button;
        // Lots are shown with two decimals.
        EXPECT_EQ(shown, "1.00") << c.button;
        EXPECT_EQ(values.result, c.result) << c.button;
        EXPECT_DOUBLE_EQ(values.lots, c.lots) << c.button << ": only a confirm takes the typed lots";
    }
}
