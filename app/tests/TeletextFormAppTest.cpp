// The Hong Kong teletext form in the running terminal: the shipped page
// opens it on the fund 02800, registered and subscribed; the feed's Hong
// Kong records fill its lists, a changed broker queue blinks, and Esc or
// the page menu's "返    回" turn the page back into a quote list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HongKongScreenFixture.h"
#include "pages/PageViewType.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/DlsFromView.h"
#include "hkscreen/KelmPageColors.h"
#include "lists/MyStockView.h"
#include "market/ManageHistoryData.h"
#include "news/NewsView.h"
#include "pages/MyColorDlg.h"
#include "pages/MyFontDlg.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"

using namespace platform::ui;

namespace {

// The helpers here work through the base fixture's frame, install folder and feed peer, so they
// are of use only once SetUp has run.
class TeletextFormApp : public HongKongScreenApp {
protected:
    // copy_file without options throws when the target is there already, so the install folder
    // must not hold a broker file before this point.
    void SetUp() override {
        // The shipped broker list, read when the terminal makes its document.
        std::filesystem::copy_file(ShippedInstallFolder() / CDlsFromView::kBrokerFile,
                                   install.Path() / CDlsFromView::kBrokerFile);
        // The base set-up comes second because it starts the terminal; a broker file copied
        // afterwards would miss the reading.
        HongKongScreenApp::SetUp();
    }
    // The cast gives null when the pane holds another kind of view, so the tests assert the result
    // before they use it.
    CDlsFromView* OpenForm() { return dynamic_cast<CDlsFromView*>(OpenShippedPageView("HKFORM")); }

    // Copies the rows as they stand at the moment of the call, so a wait has to call it again on
    // each round instead of keeping one result.
    std::vector<std::string> Lines(CDlsFromView& form, CDlsFromView::ListIndex index) {
        std::vector<std::string> lines;
        for (int i = 0; i < form.List(index).GetCount(); ++i) lines.push_back(form.List(index).GetText(i));
        return lines;
    }

    // The code and the side are fixed: side 'B' of 02800, whose seats the tests read back from
    // kBuyBrokers.
    void SendBrokers(const std::vector<std::string>& seats, uint8_t control) {
        peers->Agent().SendToClient(StuffFrame(BrokerQueuePacket("02800", 'B', seats, control)));
    }

    // The pixels of the list's rows drawn in `colour`.
    static int PixelsOf(const Window& list, ColorRef colour) {
        // The rows are drawn afresh into a bitmap and whole colour values are compared. A pixel
        // blended at a letter's edge matches neither colour, so callers can ask for none or some,
        // but not for an exact count.
        const Bitmap image = RenderClientArea(list);
        int count = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y) == colour;
        return count;
    }

    // Null while no page is shown; otherwise the search for the active pane starts at the page's
    // root.
    CTree* ActivePane() { return frame->PageBook().ShownRoot() ? SearchActive(frame->PageBook().ShownRoot()) : nullptr; }
};

}  // namespace

// Walks the chain that opening the page sets off: the page itself, the registration of the window,
// the subscription in the store, and then the price that shows the answer arrived.
TEST_F(TeletextFormApp, TheShippedPageOpensTheFormOnTheFundRegisteredAndSubscribed) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr) << "the page's pane is the teletext form";
    EXPECT_EQ(frame->PageBook().ShownPageName(), "HKFORM.TPT");
    EXPECT_STREQ(form->Code(), "02800");
    const std::vector<tagManagerGoodsAndLinked> registrations = TheHongKongGoods().Registrations();
    // Other windows may have entries of their own, so window and code have to match within one and
    // the same entry.
    EXPECT_TRUE(std::any_of(registrations.begin(), registrations.end(), [&](const tagManagerGoodsAndLinked& entry) {
        return entry.window == form->Handle().id && std::string(entry.code) == "02800";
    })) << "the form's window receives the fund's blocks";
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("02800"), 1);
    // Item hands back a pointer that may be null, hence the assertion before the text is read.
    ASSERT_NE(form->Item(1064), nullptr);
    EXPECT_EQ(form->Item(1064)->Text(), "02800") << "the header line's code field";
    // The price depends on the peer's answer, so the wait asks for some text and not for a given
    // figure.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !form->Item(1016)->Text().empty(); })) << "the price beside 现价";
    // The rows exist before a trade arrives. Other tests rely on this when they read row 0 of the
    // trades while still waiting for a record.
    EXPECT_EQ(Lines(*form, CDlsFromView::kTrades).size(), 4u) << "four trade rows, empty at first";
    EXPECT_EQ(Lines(*form, CDlsFromView::kBuyQueue).size(), 5u);
}

TEST_F(TeletextFormApp, TheFeedsRecordsOfTheFundFillTheFormsLists) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    // The four frames go out in one send with the tick last, so a filled trade row tells that the
    // broker queue and the levels before it have been taken in as well.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(BrokerQueuePacket("02800", 'B', {"1234", "6003"}, 0x22)) +
                                StuffFrame(FiveLevelsPacket("02800", 'A', {{"12K", "7"}}, 0x23)) +
                                StuffFrame(TickPacket("02800", "10:30", 'U', 2000, "25.35", 0x24)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Lines(*form, CDlsFromView::kTrades)[0] != std::string(); }))
        << "the trade, the last record";
    // Seven characters cover the time, a blank and the direction letter; the price is looked for
    // separately, which leaves the way the volume is written out of this test.
    EXPECT_EQ(Lines(*form, CDlsFromView::kTrades)[0].substr(0, 7), "10:30 U");
    EXPECT_NE(Lines(*form, CDlsFromView::kTrades)[0].find("25.35"), std::string::npos);
    EXPECT_EQ(Lines(*form, CDlsFromView::kBuyBrokers), (std::vector<std::string>{"1234", "6003"}));
    // An item as wide as a column, and not as wide as the list, is what shows that the seats are
    // laid out side by side.
    EXPECT_EQ(form->List(CDlsFromView::kBuyBrokers).GetItemRect(0).Width(), CDlsFromView::kBrokerColumnWidth)
        << "the brokers stand in columns";
    // Levels of side 'A' land in the sell queue. One level was sent, so row 0 is the one to look
    // at.
    EXPECT_EQ(Lines(*form, CDlsFromView::kSellQueue)[0], "12K(7)") << "volume and order count";
}

// Follows one list through fresh, settled and changed. The pixel counts are taken along with
// IsBlinking, because the flag alone would not show that the drawing follows it.
TEST_F(TeletextFormApp, AChangedBrokerQueueBlinksUntilItsListsTimerHasTickedTwice) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    CWListBox& brokers = form->List(CDlsFromView::kBuyBrokers);
    const ColorRef blink = Rgb(255, 255, 0);
    const ColorRef text = Rgb(255, 255, 255);
    SendBrokers({"1234", "6003"}, 0x22);
    ASSERT_TRUE(ProcessEventsUntil([&] { return brokers.GetCount() == 2; }));
    // Asserted, since the pixel checks below mean nothing for a list that is not blinking.
    ASSERT_TRUE(brokers.IsBlinking());
    EXPECT_GT(PixelsOf(brokers, blink), 0) << "the fresh queue is drawn in the blink colour";
    // While blinking, the whole text is in the blink colour, so none of the usual text colour may
    // be left.
    EXPECT_EQ(PixelsOf(brokers, text), 0);
    // The ticks are sent by hand and handled before SendMessage returns, so the test need not sit
    // through the timer's real interval.
    brokers.SendMessage(WM_TIMER, CWListBox::kBlinkTimer);
    brokers.SendMessage(WM_TIMER, CWListBox::kBlinkTimer);
    EXPECT_FALSE(brokers.IsBlinking());
    EXPECT_EQ(PixelsOf(brokers, blink), 0);
    EXPECT_GT(PixelsOf(brokers, text), 0) << "then in the list's text colour";
    // The same queue again refills the list without blinking.
    SendBrokers({"1234", "6003"}, 0x23);
    SendBrokers({"1234", "6003", "7010"}, 0x24);
    // Both earlier queues had two seats, so a third row can only come from the last one, and the
    // flag below is read after that queue was handled.
    ASSERT_TRUE(ProcessEventsUntil([&] { return brokers.GetCount() == 3; }));
    EXPECT_TRUE(brokers.IsBlinking()) << "a changed queue blinks again";
}

// The shipped broker list names the seats of the fed queue under the mouse.
TEST_F(TeletextFormApp, TheBrokerListsNameTheBrokerOfTheSeatUnderTheMouse) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    CWListBox& brokers = form->List(CDlsFromView::kBuyBrokers);
    SendBrokers({"1234", "6003", "8102", "9999"}, 0x22);
    ASSERT_TRUE(ProcessEventsUntil([&] { return brokers.GetCount() == 4; }));
    // In the tips a slash shortens a range to the last digit of its end: 6001/5 runs to 6005 and
    // so holds 6003. 8102 lies outside 8001/3 but inside 8101/2 of the same line. 9999 is in no
    // line and falls back to the list's tip.
    const std::pair<int, const char*> rows[] = {
        {0, "1234 演示证券"},            // the seat in the line
        {1, "6001/5 九龙证券"},          // within a seat range
        {2, "8001/3 8101/2 海湾经纪"},   // within the line's second range
        {3, "买盘经纪人列表"},           // no broker: the list's own tip
    };
    for (const auto& [row, tip] : rows) {
        const Rect place = brokers.GetItemRect(row);
        // The point lies two pixels inside the item, in the list's client coordinates, the same
        // ones GetItemRect uses. The message is handled at once, so the tip can be read straight
        // after.
        brokers.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(place.left + 2, place.top + 2));
        EXPECT_EQ(brokers.ShownTip(), tip) << row;
    }
}

// Both the node's view type and the window in the pane are checked, as a changed type alone would
// not prove that the view was exchanged.
TEST_F(TeletextFormApp, EscTurnsThePageIntoAQuoteList) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    TypeIntoWindow(*form, "", VK_ESCAPE);
    ProcessPendingEvents();
    // The pane is looked up afresh from the page; the form pointer must not be used once the pane
    // has changed its view.
    CTree* active = ActivePane();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::QuoteList);
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(active)), nullptr);
}

TEST_F(TeletextFormApp, ThePageMenusAutomaticTurningItemSwitchesTheFormsPageTurning) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    // One item does both switches: the first pick has to leave turning on and the second off. This
    // also requires it to be off at the start, or the first pass would fail.
    for (const bool turning : {true, false}) {
        bool offered = false;
        // Stands in for a person at the popup: the returned id is the item picked, and 0 picks
        // nothing.
        SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
            for (int position = 0; position < menu.ItemCount(); ++position)
                if (menu.ItemText(position) == "自动翻屏") {
                    // Stays false both when the item is missing and when it is greyed, so the one
                    // check below covers the two cases.
                    offered = menu.IsItemEnabled(menu.ItemId(position));
                    return menu.ItemId(position);
                }
            return 0;
        });
        form->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(20, 40));
        ProcessPendingEvents();
        // The answer holds a reference to this pass's flag, so it has to be taken back before the
        // flag goes out of scope.
        SetPopupAnswerForTests(nullptr);
        EXPECT_TRUE(offered);
        EXPECT_EQ(frame->PageBook().ShownFrame()->IsPageTurning(form->Node()), turning);
    }
}

TEST_F(TeletextFormApp, ThePageMenusReturnItemTurnsThePageIntoAQuoteList) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    bool offered = false;
    // Starts as true so that a menu that never came up cannot pass for one with the item greyed.
    bool basicDataOffered = true;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        // Read before the loop, because picking the return item leaves the function early.
        basicDataOffered = menu.IsItemEnabled(32930);
        for (int position = 0; position < menu.ItemCount(); ++position)
            if (menu.ItemText(position) == "返    回") {
                offered = true;
                return menu.ItemId(position);
            }
        return 0;
    });
    form->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(20, 40));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered) << "the form's page menu has the return item";
    EXPECT_FALSE(basicDataOffered) << "基本资料 is greyed";
    CTree* active = ActivePane();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::QuoteList);
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(grid, nullptr);
    // The shipped node carries no list titles: the list shows the usual columns and the fund's row.
    EXPECT_EQ(grid->ColumnCount(), 17);
    ASSERT_FALSE(grid->Codes().empty());
    // Five characters are compared, so anything that follows the code in the string does not
    // matter.
    EXPECT_EQ(grid->Codes().front().substr(0, 5), "02800");
    EXPECT_FALSE(grid->Rows().empty());
}

TEST_F(TeletextFormApp, TheFieldsBesideTheirCaptionsShowTheFundsGoodsFiguresAndTheListsTheirTips) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    // No record has been sent by the test yet, so the currency has to be there without one.
    EXPECT_EQ(form->Item(1062)->Text(), "HKD") << "the currency beside 货币, from the goods file";
    EXPECT_EQ(form->Item(1033)->Text(), "HKD");
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(QuotePricePacket('i', "02800", {{1, "25050"}, {3, "25100"}}, 0x2E)));
    // The feed gives prices in thousandths: 25100 in field 3 becomes a text beginning with 25.1.
    // Demanding position 0 keeps a text such as 125.1 from passing.
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->Item(1018)->Text().find("25.1") == 0; }))
        << "the ask: " << form->Item(1018)->Text();
    // A price near 25 dollars moves by 5 cents.
    EXPECT_EQ(form->Item(1027)->Text(), "0.050") << "买差价";
    EXPECT_EQ(form->Item(1028)->Text(), "0.050") << "卖差价";
    // Compared with the field of the latest price instead of a figure, so the check holds whatever
    // that price is.
    EXPECT_EQ(form->Item(1025)->Text(), form->Item(1016)->Text()) << "today's close is the latest price";
    EXPECT_FALSE(form->Item(1031)->Text().empty()) << "市盈率";
    EXPECT_FALSE(form->Item(1034)->Text().empty()) << "息率";
    peers->Agent().SendToClient(StuffFrame(LongTextPacket("02800", "基金今日派息", 1, 0x22)));
    // An expectation and not an assertion, so the tips below are still checked when the notice
    // does not come.
    EXPECT_TRUE(ProcessEventsUntil([&] { return form->Item(1035)->Text() == "基金今日派息"; }))
        << "the notice: " << form->Item(1035)->Text();
    const std::pair<CDlsFromView::ListIndex, const char*> tips[] = {
        {CDlsFromView::kTrades, "最近成交列表"},      {CDlsFromView::kBuyQueue, "买量列表"},
        {CDlsFromView::kSellQueue, "卖量列表"},       {CDlsFromView::kBuyBrokers, "买盘经纪人列表"},
        {CDlsFromView::kSellBrokers, "卖盘经纪人列表"},
    };
    // No mouse move was sent to the lists here, so each still shows its own tip; a move over a
    // known seat would put a broker's name in its place.
    for (const auto& [index, tip] : tips) EXPECT_EQ(form->List(index).ShownTip(), tip) << tip;
}

// The 页面 menu's colour and font dialogs open on the active pane's own
// category: the news ones for a news pane, the teletext colours for the form
// (the font dialog has no teletext fonts and opens on its first category).
TEST_F(TeletextFormApp, ThePageMenusColourAndFontDialogsOpenOnTheNewsPanesAndTheFormsCategories) {
    // Opens a dialog from the menu and returns the category it started on. The two dialogs have
    // separate category constants, so a result must be compared with those of the dialog the item
    // opens.
    const auto openedOn = [&](const char* item) {
        // Stays -1 when neither dialog came up, which keeps a missing dialog from looking like a
        // real category.
        int category = -1;
        // The category is read while the dialog is up; the cancel then closes it without a person
        // and without taking over any settings.
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* colours = dynamic_cast<CMyColor_dlg*>(&window)) category = colours->CurrentCategory();
            if (auto* fonts = dynamic_cast<CMyFontDlg*>(&window)) category = fonts->CurrentCategory();
            return IDCANCEL;
        });
        EXPECT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", item)) << item;
        return category;
    };
    Window* list = frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()->m_pSecondChild.get());
    ASSERT_NE(list, nullptr);
    // A full click into the root's second pane comes first, because the news command and the
    // dialogs go by the active pane.
    SendPointer(*list, WM_LBUTTONDOWN, {40, 40});
    SendPointer(*list, WM_LBUTTONUP, {40, 40});
    ProcessPendingEvents();
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "资讯", "新闻资讯"));
    ProcessPendingEvents();
    // Makes sure the news view really is the active one; otherwise the categories below would be
    // those of some other pane.
    ASSERT_NE(dynamic_cast<CNewsView*>(frame->PageBook().ShownFrame()->ActiveView()), nullptr);
    EXPECT_EQ(openedOn("颜色设置"), CMyColor_dlg::kNews);
    EXPECT_EQ(openedOn("字体设置"), CMyFontDlg::kNews);

    ASSERT_NE(OpenForm(), nullptr);
    EXPECT_EQ(openedOn("颜色设置"), CMyColor_dlg::kTeleText);
    EXPECT_EQ(openedOn("字体设置"), CMyFontDlg::kChart);
}

// The form's fields and captions are the program's coloured controls: they
// show the page's teletext colours, and a right click on a field is the
// form's own, which offers the page's menu.
TEST_F(TeletextFormApp, TheFieldsAndCaptionsWearTheTeletextColoursAndARightClickOnAFieldOffersThePageMenu) {
    CDlsFromView* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ProcessPendingEvents();
    // Entry 1 of the table colours the captions and entry 2 the fields: m_crColor is the
    // background and, for the fields, m_crTitle the text.
    const auto& formats = KelmPageColorsOf(*form).m_TeleTextFormat;
    const ColorRef labels = static_cast<ColorRef>(formats[1].m_crColor);
    const ColorRef fields = static_cast<ColorRef>(formats[2].m_crColor);
    // The controls' own start colours are the button face's, not the table's.
    ASSERT_NE(fields, GetSysColor(COLOR_BTNFACE));
    ASSERT_NE(labels, GetSysColor(COLOR_BTNFACE));
    const CMystatic& caption = form->Captions()[2];  // 今日最高
    ASSERT_EQ(caption.Text(), "今日最高");
    // A pixel at the corner is taken to meet the background and not a letter.
    EXPECT_EQ(RenderClientArea(caption).GetPixel(1, 1), labels);
    const CMyEdit& high = form->ValueFields()[4];  // beside 今日最高
    // The field is picked by its place in the array, so its id is checked to be sure it is the one
    // beside the caption.
    EXPECT_EQ(high.ControlId(), 1019u);
    EXPECT_EQ(high.BackColor(), fields);
    EXPECT_EQ(high.TextColor(), static_cast<ColorRef>(formats[2].m_crTitle));
    EXPECT_EQ(RenderClientArea(high).GetPixel(2, 2), fields);

    int offered = 0;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        // Counts over all menus put up, so the 1 expected below also rules out a second popup from
        // the same click.
        for (int position = 0; position < menu.ItemCount(); ++position) offered += menu.ItemText(position) == "返    回";
        return 0;
    });
    // The point is in the field's own coordinates, and the message goes to the field and not to
    // the form, so a menu can appear only if the field passes the click on.
    const_cast<CMyEdit&>(high).SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(5, 5));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_EQ(offered, 1) << "the field's right click reached the form and its page";
}
