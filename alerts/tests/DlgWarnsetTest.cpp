/*
 * Exercises the dialog that sets alerts for several instruments, through its own methods and
 * controls. AddAnchor, SelectAll and ImportCodes fill the chosen codes, and Apply turns the
 * threshold boxes into alerts in the shared CDlgWarnlist. Until then edits stay in the dialog.
 * Tests that need other starting alerts or codes destroy the fixture's dialog and open a second
 * one on the same list.
 */
#include "alerts/DlgWarnset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "alerts/DlgWarnlist.h"
#include "feed/ConverterServices.h"
#include "market/Records.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/ConverterWorld.h"

using namespace platform::ui;

namespace {

// The dialog opened modeless on a list of the world's instruments; every
// message box it raises is answered and counted.
class DlgWarnsetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override {
        for (const char* code : {"cu2501", "cu2502", "al2501"}) {
            tagQUOTE_SNAPSHOT snapshot{};
            int index = -1;
            ASSERT_TRUE(ConverAccessSnapshot(code, &snapshot, 1, &index));
            // 1234 at 2 decimals is the 12.34 that the threshold boxes show.
            snapshot.latestPrice = 1234;
            snapshot.decimals = 2;
            ASSERT_TRUE(ConverAccessSnapshot(code, &snapshot, 0, &index));
        }
        list.m_addWatchedCode = [this](const std::string& code) { watched.push_back(code); };
        // The list must be attached before CreateModeless, so that the dialog already has its
        // alerts when it opens.
        dialog.m_pAlertList = &list;
        ASSERT_TRUE(dialog.CreateModeless());
    }
    // Also runs after tests that destroyed the dialog themselves, so a second Destroy has to be
    // harmless.
    void TearDown() override { dialog.Destroy(); }
    QX_STJUD Stored(const char* code) {
        QX_STJUD alert = NewAlertRecord();
        CopyAlertText(alert.code, code);
        alert.priceState = kAlertMonitoring;
        alert.upOn = 1;
        alert.upPrice = 20;
        CopyAlertText(alert.upText, "20");
        return alert;
    }

    // The order of these members matters: they are destroyed from last to first, so the dialog
    // goes before the list it points to, and the list before the world. The box answer is declared
    // after the vector it writes to.
    CConverterWorld world{{"cu2501", "cu2502", "al2501"}};
    std::vector<std::string> boxes;
    ScopedModalAnswer answer{[this](Window& window) {
        boxes.push_back(window.Text());
        return IDOK;
    }};
    CDlgWarnlist list;
    std::vector<std::string> watched;
    CDlgWarnset dialog;
};

TEST_F(DlgWarnsetTest, ApplyStoresTheChosenInstrumentsPriceAlertAndWatchesItsCode) {
    ASSERT_EQ(dialog.m_wndCategory.GetCount(), 2);
    EXPECT_EQ(dialog.m_wndCategory.GetLBText(0), "上期所");
    EXPECT_EQ(dialog.m_wndCategory.GetLBText(1), "自选");
    EXPECT_EQ(dialog.m_wndCategory.GetCurSel(), 0);
    EXPECT_LT(dialog.m_wndCategory.WindowRect().Height(), dialog.MapDialogRect({0, 0, 0, 30}).bottom)
        << "closed, the category box is one line high and leaves the list below it free";
    ASSERT_EQ(dialog.m_wndInstruments.GetCount(), 3);
    dialog.AddAnchor(0);
    ASSERT_EQ(dialog.m_CodeList.size(), 1u);
    EXPECT_EQ(dialog.ItemText(CDlgWarnset::IDC_UP), "12.34");
    dialog.SetItemText(CDlgWarnset::IDC_UP, "13.5");
    // Typing a 0 still turns the down side on; only the price stays 0.
    dialog.SetItemText(CDlgWarnset::IDC_DOWN, "0");
    ASSERT_TRUE(dialog.Apply());
    ASSERT_EQ(list.m_Alerts.size(), 1u);
    const QX_STJUD& alert = list.m_Alerts[0];
    // Compared with the dialog's own code, not a fixed name, because the list does not follow the
    // order in which the world names its instruments: cu2501 is named first but sits at index 1.
    EXPECT_EQ(AlertText(alert.code), dialog.m_CodeList[0]);
    EXPECT_EQ(alert.upPrice, 13.5);
    EXPECT_EQ(alert.upOn, 1);
    EXPECT_EQ(alert.downOn, 1);
    EXPECT_EQ(alert.downPrice, 0);  // a down text of 0 is not stored
    EXPECT_EQ(alert.priceState, kAlertMonitoring);
    EXPECT_EQ(alert.decimals, 2);
    EXPECT_EQ(watched, dialog.m_CodeList);
}

TEST_F(DlgWarnsetTest, ChoosingAnInstrumentInTheListAddsItToTheChosenList) {
    dialog.m_wndInstruments.SetCurSel(1);
    // The message carries the control's id and the selection-change code, as a user's click would,
    // so the dialog's own handler does the adding.
    dialog.SendMessage(WM_COMMAND, MakeWParam(CDlgWarnset::IDC_INSTRUMENTS, LBN_SELCHANGE), 0);
    ASSERT_EQ(dialog.m_CodeList.size(), 1u);
    EXPECT_EQ(dialog.m_wndChosen.GetCount(), 1);
    EXPECT_TRUE(dialog.Item(CDlgWarnset::IDC_UP)->IsEnabled());
}

TEST_F(DlgWarnsetTest, ABadThresholdIsRefusedAndCancelLeavesTheStoredAlertsAsTheyWere) {
    // Set before the second dialog is created, so it opens on two stored alerts. ClearAll later
    // empties m_Working, while these two remain.
    list.m_Alerts = {Stored("cu2501"), Stored("cu2502")};
    dialog.Destroy();
    CDlgWarnset again;
    again.m_pAlertList = &list;
    ASSERT_TRUE(again.CreateModeless());
    again.AddAnchor(0);
    // Starts with a digit but is not a plain number, so Apply must return false and raise one
    // message box.
    again.SetItemText(CDlgWarnset::IDC_UP, "1-2");
    EXPECT_FALSE(again.Apply());
    ASSERT_EQ(boxes.size(), 1u);
    again.ClearAll();
    EXPECT_TRUE(again.m_Working.empty());
    EXPECT_EQ(list.m_Alerts.size(), 2u);  // nothing stored until apply or OK
    again.Destroy();
}

TEST_F(DlgWarnsetTest, TheLimitRefusesANewInstrumentButNotAnEditOfAHeldOne) {
    // Nine fillers, x0 to x8, and cu2501 make ten alerts, which is the limit. al2501 would be the
    // eleventh and is refused, while cu2501 replaces its own record at index 9.
    for (int i = 0; i < 9; ++i) list.m_Alerts.push_back(Stored(("x" + std::to_string(i)).c_str()));
    list.m_Alerts.push_back(Stored("cu2501"));
    dialog.Destroy();
    CDlgWarnset full;
    full.m_pAlertList = &list;
    ASSERT_TRUE(full.CreateModeless());
    // The codes and the rows of the chosen box go by the same index, so both are filled in step:
    // row 0 stands for al2501 and row 1 for cu2501, whatever the rows say.
    full.m_CodeList = {"al2501", "cu2501"};
    full.m_wndChosen.AddString("a");
    full.m_wndChosen.AddString("b");
    full.m_wndChosen.SetCurSel(0);
    EXPECT_FALSE(full.Apply());
    EXPECT_EQ(boxes.size(), 1u);
    full.m_wndChosen.SetCurSel(1);
    full.SetItemText(CDlgWarnset::IDC_UP, "30");
    EXPECT_TRUE(full.Apply());
    ASSERT_EQ(list.m_Alerts.size(), 10u);
    EXPECT_EQ(list.m_Alerts[9].upPrice, 30);
    full.Destroy();
}

TEST_F(DlgWarnsetTest, TheCodeListFileRoundTripsAndAWrongHeadStillImportsItsCodes) {
    dialog.SelectAll();
    ASSERT_EQ(dialog.m_CodeList.size(), 3u);
    ASSERT_TRUE(dialog.ExportCodes("mine.lst"));
    // A copy, because ClearAll empties the dialog's own list before the import.
    const std::vector<std::string> exported = dialog.m_CodeList;
    dialog.ClearAll();
    EXPECT_TRUE(dialog.ImportCodes("mine.lst"));
    EXPECT_EQ(dialog.m_CodeList, exported);
    EXPECT_EQ(dialog.m_wndChosen.GetCount(), 3);
    // The wrong head only makes the result false. Of the three lines after it, zz0000 is dropped
    // because the world has no such instrument, and the repeated cu2502 is taken once. The import
    // replaces the three codes held before, so one remains.
    ASSERT_TRUE(platform::WriteWholeFile("bad.lst", "not a head\r\ncu2502\r\nzz0000\r\ncu2502\r\n"));
    EXPECT_FALSE(dialog.ImportCodes("bad.lst"));
    EXPECT_EQ(dialog.m_CodeList, std::vector<std::string>{"cu2502"});
    EXPECT_EQ(dialog.m_wndChosen.GetCount(), 1);
}

// Every button of the dialog wears its shipped pictures.
TEST(DlgWarnsetSkin, EveryButtonWearsItsShippedPictures) {
    // This test does not use the fixture, so it has to set up the application and the world
    // itself.
    EnsureTestApplication();
    CConverterWorld world{{"cu2501"}};
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    const std::filesystem::path shipped = source ? std::filesystem::path(source) / "install" / "RES" : "../install/RES";
    std::filesystem::create_directories(platform::InstallPath("RES"));
    // The pictures are copied before the dialog is created. copy_file throws when the target
    // already exists, so the RES folder must not yet hold files of these names.
    for (const auto& picture : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(picture.path(), platform::InstallPath("RES") / picture.path().filename());
    CDlgWarnset dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    for (uint32_t id : std::initializer_list<uint32_t>{
             CDlgWarnset::IDC_ADD, CDlgWarnset::IDC_REMOVE, CDlgWarnset::IDC_ALL, CDlgWarnset::IDC_CLEAR,
             CDlgWarnset::IDC_UPONE, CDlgWarnset::IDC_DOWNONE, CDlgWarnset::IDC_SEARCH, CDlgWarnset::IDC_APPLY,
             CDlgWarnset::IDC_EXPORT, CDlgWarnset::IDC_IMPORT, IDOK, IDCANCEL}) {
        // The cast gives null for a missing item or another kind of control, and the assertion
        // stops the test before the pointer is used.
        auto* button = dynamic_cast<CBitmapButton*>(dialog.Item(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->HasBitmaps()) << id;
    }
    dialog.Destroy();
}

// The literals are split because 'a' and 'b' are hexadecimal digits and would otherwise be read as
// part of the \xb0 escape.
TEST(AsciiUpperTest, OnlyAsciiLettersChangeAndGbkTrailBytesStay) {
    EXPECT_EQ(AsciiUpper("cu2501"), "CU2501");
    // 0xB0 0x61 is one GBK character whose trail byte is 'a'.
    EXPECT_EQ(AsciiUpper("\xb0" "a" "b"), "\xb0" "a" "B");
}

}  // namespace

namespace {

// A side is turned on by typing, not by a changed value: 12.34 typed over 12.34 counts. With
// neither box typed in, Apply still succeeds and stores one alert with both sides off and both
// prices 0.
TEST_F(DlgWarnsetTest, OnlyTheBoxesTheUserTypedInTurnTheirSidesOn) {
    const struct {
        const char* name;
        const char* up;    // null: left as the dialog filled it
        const char* down;
        uint8_t upOn, downOn;
        double upPrice, downPrice;
    } cases[] = {
        {"up alone", "15", nullptr, 1, 0, 15, 0},
        {"down alone", nullptr, "11", 0, 1, 0, 11},
        {"both", "15", "11", 1, 1, 15, 11},
        {"the shown price typed again", "12.34", "12.34", 1, 1, 12.34, 12.34},
        {"neither", nullptr, nullptr, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh dialog and an empty alert list, so nothing typed earlier counts
        // and the check for exactly one alert holds.
        dialog.Destroy();
        list.m_Alerts.clear();
        CDlgWarnset again;
        again.m_pAlertList = &list;
        ASSERT_TRUE(again.CreateModeless()) << c.name;
        again.AddAnchor(0);
        ASSERT_EQ(again.ItemText(CDlgWarnset::IDC_UP), "12.34") << c.name;
        // Typed: the box's text chosen and overwritten, as keys do.
        const auto type = [&again](uint32_t id, const char* text) {
            // Emptying the box first makes the text really change, even when the same price is
            // typed again.
            again.SetItemText(id, "");
            again.SetItemText(id, text);
        };
        if (c.up) type(CDlgWarnset::IDC_UP, c.up);
        if (c.down) type(CDlgWarnset::IDC_DOWN, c.down);
        ASSERT_TRUE(again.Apply()) << c.name;
        ASSERT_EQ(list.m_Alerts.size(), 1u) << c.name;
        const QX_STJUD& alert = list.m_Alerts[0];
        EXPECT_EQ(alert.upOn, c.upOn) << c.name;
        EXPECT_EQ(alert.downOn, c.downOn) << c.name;
        EXPECT_EQ(alert.upPrice, c.upPrice) << c.name;
        EXPECT_EQ(alert.downPrice, c.downPrice) << c.name;
        again.Destroy();
    }
}

TEST_F(DlgWarnsetTest, TheCheckListMarksAndSelectsEveryChosenInstrument) {
    dialog.Destroy();
    CDlgWarnset edit;
    edit.m_pAlertList = &list;
    // Set before the dialog is created, so it opens with this code already chosen and marked.
    edit.m_CodeList = {"cu2501"};
    ASSERT_TRUE(edit.CreateModeless());
    const auto marks = [&edit] {
        std::vector<bool> marked;
        for (int i = 0; i < edit.m_wndInstruments.GetCount(); ++i) {
            // An EXPECT and not an ASSERT, because a fatal assertion can't be used in a lambda
            // that returns a value.
            EXPECT_EQ(edit.IsMarked(i), edit.m_wndInstruments.GetSel(i)) << "item " << i << ": selected as marked";
            marked.push_back(edit.IsMarked(i));
        }
        return marked;
    };
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false})) << "opened on the edited code";
    edit.AddAnchor(0);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(edit.m_CodeList.size(), 2u);
    edit.AddAnchor(1);
    EXPECT_EQ(edit.m_CodeList.size(), 2u) << "a chosen one is not added twice";
    edit.SelectAll();
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true}));
    // Row 0 of the chosen box is cu2501, the code chosen first, but its place in the instrument
    // list is 1, so the middle mark goes.
    edit.m_wndChosen.SetCurSel(0);
    edit.Remove();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true})) << "the removed one's mark goes";
    edit.ClearAll();
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));
    edit.Destroy();
}

}  // namespace
