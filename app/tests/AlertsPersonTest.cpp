// The alert windows as a person uses them in the running frame: 查看 →
// 报警窗口 picked by its text, buttons pressed and held, boxes typed in key
// by key.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "PromptRecorder.h"
#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "alerts/DlgWarnset.h"
#include "app/DevaApp.h"
#include "app/DlgWarnYM.h"
#include "app/MainFrame.h"
#include "common/TextTrim.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// The centre of a dialog's control, in the dialog's client coordinates.
Point CentreOf(const Dialog& dialog, uint32_t id) {
    const Rect place = dialog.Item(id)->WindowRect();
    return dialog.ScreenToClient(Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

void PressButton(const Dialog& dialog, uint32_t id) { ClickAsPerson(const_cast<Dialog&>(dialog), CentreOf(dialog, id)); }

// What a person types into a box: a click in it, its text chosen whole, the new text key by key.
void TypeInto(Dialog& dialog, uint32_t id, const std::string& text) {
    ClickAsPerson(dialog, CentreOf(dialog, id));
    Window& box = *dialog.Item(id);
    PressKeyWithControl(box, 'A');
    TypeIntoWindow(box, text);
}

class AlertsPersonTest : public GuestTerminalTest {
protected:
    // The frame started for a guest against the peers; tradeset.dat as the test left it.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartApp());
        list = frame->Alerts().List();
        ASSERT_NE(list, nullptr);
    }
    // 查看 → 报警窗口.
    void OpenAlertList() {
        ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "查看", "报警窗口"));
        ASSERT_TRUE(list->IsVisible());
    }
    // 添加 on the list, the set-up dialog then handled as `act` says; the
    // answer presses nothing itself.
    void AddInSetup(const std::function<void(CDlgWarnset&)>& act) {
        int runs = 0;
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* setup = dynamic_cast<CDlgWarnset*>(&window); setup && runs++ == 0) act(*setup);
            return 0;
        });
        ClickAsPerson(*list, CentreOf(*list, CDlgWarnlist::IDC_ADD));
        EXPECT_EQ(runs, 1) << "添加 opened the set-up dialog once";
    }
    // The instrument found by its initials and taken into the chosen list with ">".
    static void ChooseBySearch(CDlgWarnset& setup, const std::string& initials) {
        ClickAsPerson(setup, CentreOf(setup, CDlgWarnset::IDC_SEARCH_TEXT));
        TypeIntoWindow(*setup.Item(CDlgWarnset::IDC_SEARCH_TEXT), initials);
        PressButton(setup, CDlgWarnset::IDC_SEARCH);
        PressButton(setup, CDlgWarnset::IDC_ADD);
    }
    // A trade of 中电控股 at 38.500, so the dialog has a price to show.
    void Quote00002() {
        peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                    StuffFrame(TradePacket("00002", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
        ASSERT_TRUE(ProcessEventsUntil([] { return AlertPriceText("00002") == "38.500"; })) << TodaysLog();
    }

    CDlgWarnlist* list = nullptr;
};

TEST_F(AlertsPersonTest, OnlyATypedThresholdTurnsItsSideOnAndAShownPriceTypedAgainIsSet) {
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenAlertList());

    // 100 typed into 行情上坡 alone, then 确定; no quote of it yet.
    std::string upShown, downShown;
    AddInSetup([&](CDlgWarnset& setup) {
        ChooseBySearch(setup, "zdkg");
        upShown = setup.ItemText(CDlgWarnset::IDC_UP);
        downShown = setup.ItemText(CDlgWarnset::IDC_DOWN);
        TypeInto(setup, CDlgWarnset::IDC_UP, "100");
        PressButton(setup, IDOK);
    });
    EXPECT_EQ(upShown, "0");
    EXPECT_EQ(downShown, "0");
    ASSERT_EQ(list->m_Alerts.size(), 1u);
    EXPECT_EQ(list->m_Alerts[0].upPrice, 100);
    EXPECT_EQ(list->m_Alerts[0].upOn, 1);
    EXPECT_EQ(list->m_Alerts[0].downOn, 0) << "the down box was left as the dialog filled it";
    ASSERT_EQ(list->m_List.GetItemCount(), 1);
    const std::string row = list->m_List.GetItemText(0, 2);
    EXPECT_NE(row.find("上破:100"), std::string::npos) << row;
    EXPECT_EQ(row.find("下破"), std::string::npos) << row;

    // The alert's code is watched now: its trade gives the dialog a price.
    ASSERT_NO_FATAL_FAILURE(Quote00002());
    const std::string shown = "38.500";
    // The shown price typed into 行情下坡 is a threshold like any other.
    AddInSetup([&](CDlgWarnset& setup) {
        ChooseBySearch(setup, "zdkg");
        downShown = setup.ItemText(CDlgWarnset::IDC_DOWN);
        TypeInto(setup, CDlgWarnset::IDC_DOWN, downShown);
        PressButton(setup, IDOK);
    });
    EXPECT_EQ(downShown, shown);
    ASSERT_EQ(list->m_Alerts.size(), 1u);
    EXPECT_EQ(list->m_Alerts[0].upPrice, 100) << "the up side kept";
    EXPECT_EQ(list->m_Alerts[0].downOn, 1);
    EXPECT_EQ(list->m_Alerts[0].downPrice, 38.5);
    EXPECT_EQ(AlertText(list->m_Alerts[0].downText), shown);
    EXPECT_NE(list->m_List.GetItemText(0, 2).find("下破:" + shown), std::string::npos) << list->m_List.GetItemText(0, 2);
}

// Two whole alerts and a byte short of nothing: 腾讯控股 and 中电控股, the
// second record cut by one byte.
std::string TwoAlertsOneByteShort() {
    std::vector<QX_STJUD> alerts;
    for (const char* code : {"00700", "00002"}) {
        QX_STJUD alert = NewAlertRecord();
        CopyAlertText(alert.code, code);
        CopyAlertText(alert.name, code);
        alert.priceState = kAlertMonitoring;
        alert.upOn = 1;
        alert.upPrice = 500;
        CopyAlertText(alert.upText, "500");
        alerts.push_back(alert);
    }
    const std::string bytes(reinterpret_cast<const char*>(alerts.data()), alerts.size() * sizeof(QX_STJUD));
    return bytes.substr(0, bytes.size() - 1);
}

TEST_F(AlertsPersonTest, AnAlertFileAByteShortShowsItsWholeAlertsIsKeptBesideAndTheExitSavesNoEmptyList) {
    const std::string damaged = TwoAlertsOneByteShort();
    ASSERT_TRUE(platform::WriteWholeFile("tradeset.dat", damaged));
    PromptRecorder prompts;
    Start();
    ProcessPendingEvents();
    ASSERT_EQ(prompts.texts.size(), 1u) << "the person is told";
    EXPECT_NE(prompts.texts[0].find("tradeset.dat.bad"), std::string::npos) << prompts.texts[0];
    EXPECT_EQ(platform::ReadWholeFile("tradeset.dat.bad"), damaged) << "the file is kept beside, byte for byte";

    ASSERT_NO_FATAL_FAILURE(OpenAlertList());
    ASSERT_EQ(list->m_List.GetItemCount(), 1) << "the whole record shows";
    EXPECT_EQ(list->m_List.GetItemText(0, 1), "00700");

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app->OnAppExit();
    EXPECT_EQ(app->ExitInstance(), 0);
    app.reset();
    EXPECT_EQ(platform::FileSize("tradeset.dat"), 531) << "the exit saves the alert that loaded";
    EXPECT_EQ(platform::ReadWholeFile("tradeset.dat.bad"), damaged);
}

TEST_F(AlertsPersonTest, TheSetupsCheckListKeepsEveryClickedInstrumentSelectedAndMarked) {
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenAlertList());
    const std::optional<Bitmap> marked = Bitmap::LoadFile("IMAGE\\Sel_14x14.bmp");
    const std::optional<Bitmap> unmarked = Bitmap::LoadFile("IMAGE\\Nosel_14x14.bmp");
    ASSERT_TRUE(marked && unmarked);
    ASSERT_NE(marked->GetPixel(7, 7), unmarked->GetPixel(7, 7)) << "the two pictures tell apart in their middle";
    std::vector<bool> selected, shownMarked;
    int chosen = 0;
    AddInSetup([&](CDlgWarnset& setup) {
        ListBox& instruments = setup.m_wndInstruments;
        ASSERT_GE(instruments.GetCount(), 3);
        for (int row : {0, 2}) {
            const Rect place = instruments.GetItemRect(row);
            ClickAsPerson(instruments, Point{place.left + place.Width() / 2, place.top + place.Height() / 2});
        }
        chosen = setup.m_wndChosen.GetCount();
        const Bitmap shown = RenderClientArea(instruments);
        for (int row = 0; row < 3; ++row) {
            selected.push_back(instruments.GetSel(row));
            const Rect place = instruments.GetItemRect(row);
            // The picture's middle: 2 pixels into the row shrunk by one, centred in its height.
            const Point middle{place.left + 1 + 2 + 7, place.top + 1 + (place.Height() - 2 - 14) / 2 + 7};
            shownMarked.push_back(shown.GetPixel(middle.x, middle.y) == marked->GetPixel(7, 7));
        }
        PressButton(setup, IDCANCEL);
    });
    EXPECT_EQ(chosen, 2) << "both instruments are in the chosen list";
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true})) << "the first stays selected when the second is clicked";
    EXPECT_EQ(shownMarked, (std::vector<bool>{true, false, true})) << "each chosen instrument wears the check";
}

TEST_F(AlertsPersonTest, TheAlertListsColumnTitlesAreTheSkinnedHeaderWhoseDividerSizesTheColumn) {
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenAlertList());
    CXHeaderCtrl& header = list->m_Header;
    ASSERT_TRUE(header.Exists());
    ASSERT_TRUE(header.IsVisible()) << "the list shows the program's header";
    EXPECT_EQ(header.Parent(), &list->m_List);
    ASSERT_EQ(header.GetItemCount(), 3);
    EXPECT_EQ(header.GetItem(0)->text, "选择");
    EXPECT_EQ(header.GetItem(2)->text, "预警");
    const Rect titles = header.WindowRect();
    const Rect list_ = list->m_List.WindowRect();
    EXPECT_LE(titles.bottom, list_.top + titles.Height() + 2) << "the titles stand at the top of the list";

    // The skin strip lies under the titles: the header's pixels are the skin's.
    const std::optional<Bitmap> skin = Bitmap::LoadFile(CXHeaderCtrl::kSkinPicture);
    ASSERT_TRUE(skin);
    std::vector<ColorRef> skinColours;
    for (int y = 0; y < skin->Height(); ++y) skinColours.push_back(skin->GetPixel(0, y));
    const Bitmap shown = RenderClientArea(header);
    const int middle = shown.Height() / 2;
    const int x = header.GetItemRect(0).left + 3;
    EXPECT_NE(std::find(skinColours.begin(), skinColours.end(), shown.GetPixel(x, middle)), skinColours.end())
        << "the skin, not the platform's header face";

    // A person drags the first divider 20 pixels right: the column follows.
    const int before = list->m_List.GetColumnWidth(0);
    const int divider = header.GetItemRect(0).right;
    DragPointer(header, Point{divider, middle}, Point{divider + 20, middle});
    EXPECT_EQ(list->m_List.GetColumnWidth(0), before + 20);
}

TEST_F(AlertsPersonTest, TheAlertWindowsWearTheirPicturesWholeAndTheListClosesByItsOwnControl) {
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenAlertList());
    // The list's body and its five buttons' pictures are shipped.
    const std::optional<Bitmap> body = Bitmap::LoadFile("IMAGE\\DlgBkg\\warnlist_bk.bmp");
    EXPECT_TRUE(body) << "the list's body picture is shipped";
    if (body) {
        const Bitmap shown = RenderClientArea(*list);
        const Rect client = list->ClientRect();
        EXPECT_EQ(shown.GetPixel(client.Width() / 2, 4),
                  body->GetPixel(body->Width() / 2, 4 * body->Height() / client.Height()))
            << "the body is painted over the window";
    }
    for (CBitmapButton& button : list->m_Buttons) EXPECT_TRUE(button.HasBitmaps()) << button.Text();

    // 添加's dialog: every arrow button as wide as its picture, so its caption shows whole.
    std::vector<std::string> cut;
    AddInSetup([&](CDlgWarnset& setup) {
        const struct {
            uint32_t id, picture;
        } arrows[] = {{CDlgWarnset::IDC_ADD, 629},   {CDlgWarnset::IDC_REMOVE, 631}, {CDlgWarnset::IDC_ALL, 627},
                      {CDlgWarnset::IDC_CLEAR, 625}, {CDlgWarnset::IDC_UPONE, 633},  {CDlgWarnset::IDC_DOWNONE, 635}};
        for (const auto& arrow : arrows) {
            const Window* button = setup.Item(arrow.id);
            const std::optional<Bitmap> picture = LoadNumberedBitmap(arrow.picture);
            ASSERT_TRUE(button && picture) << arrow.id;
            if (button->ClientRect().Width() < picture->Width()) cut.push_back(button->Text());
        }
        PressButton(setup, IDCANCEL);
    });
    EXPECT_TRUE(cut.empty()) << cut.size() << " buttons cut their pictures, the first " << (cut.empty() ? "" : cut[0]);

    // The list's own close control hides it.
    EXPECT_TRUE(list->m_Close.IsVisible());
    if (list->m_Close.Exists()) ClickAsPerson(*list, CentreOf(*list, CDlgWarnlist::IDC_CLOSE));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_FALSE(CDlgWarnlist::IsShownFlag());
    list->Show(false);
    ASSERT_NO_FATAL_FAILURE(OpenAlertList()) << "and the menu shows it again";

    // The order-start notice's picture is its dialog's width.
    int pictureWidth = 0, dialogWidth = 0;
    {
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* notice = dynamic_cast<CDlgWarnYM*>(&window)) {
                dialogWidth = notice->ClientRect().Width();
                if (const std::optional<Bitmap> picture = LoadNumberedBitmap(5662)) pictureWidth = picture->Width();
            }
            return IDOK;
        });
        platform::ProfileWriteString(".\\runexe.ini", "SOFT", "2", "");
        ASSERT_TRUE(PickMenuBarItemOf(*frame, CMainFrame::ID_RUN_EXE));
    }
    EXPECT_GT(dialogWidth, 0) << "the notice showed";
    EXPECT_EQ(pictureWidth, dialogWidth);
}

}  // namespace
