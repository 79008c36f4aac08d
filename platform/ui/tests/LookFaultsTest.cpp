// The looks a walk over the windows fails on: a picture that could not be
// loaded, a text cut by the box it is drawn in, a caption wider than its
// control, labels piled on each other, the toolkit's own English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LookFaults.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/LookProbe.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;
using platform::LookFault;
using platform::LookFaultKind;

namespace {

// Keeps the order of the list and any repeats, so a caller can compare the whole list or use its
// size as the number of faults of that kind.
std::vector<std::string> TextsOf(const std::vector<LookFault>& faults, LookFaultKind kind) {
    std::vector<std::string> texts;
    for (const LookFault& fault : faults)
        if (fault.kind == kind) texts.push_back(fault.text);
    return texts;
}

// Recording on for the test, and nothing recorded before it.
class LookFaultsTest : public ::testing::Test {
protected:
    // The faults are kept outside the fixture, shared by the whole process, so what another test
    // left there has to go before recording starts.
    void SetUp() override {
        EnsureTestApplication();
        platform::ClearLookFaults();
        platform::SetTextFitRecording(true);
    }
    void TearDown() override {
        platform::SetTextFitRecording(false);
        platform::ClearLookFaults();
    }
};

}  // namespace

// The expected list has exactly one entry, so noting the same picture twice fails as well as not
// noting it. The number 729 becomes the file name, and the path is given from the install folder
// on, with a backslash.
TEST_F(LookFaultsTest, APictureTheInstallFolderLacksIsNotedByItsPath) {
    platform::ScopedInstallFolder install;
    EXPECT_FALSE(LoadNumberedBitmap(729).has_value());
    EXPECT_EQ(TextsOf(platform::LookFaults(), LookFaultKind::PictureNotLoaded), std::vector<std::string>{"RES\\729.bmp"});
}

TEST_F(LookFaultsTest, ABoxedTextIsNotedWhereItDoesNotFitAndOnlyThere) {
    struct Case {
        const char* text;
        Rect box;
        uint32_t format;
        // True when the row must give exactly one overflow fault, false when it must give none.
        bool cut;
    };
    // Ten characters in a box 30 wide would have 3 pixels each, so the second row is cut. The
    // third is as narrow but drawn with DT_NOCLIP, where the box cuts nothing. The fourth is wide
    // enough, but its three lines do not go into a height of 20. A box of no width, as in the last
    // row, is not reported.
    const Case cases[] = {
        {"短", Rect{0, 0, 100, 20}, DT_SINGLELINE | DT_LEFT, false},
        {"一个太长的标题放不下", Rect{0, 0, 30, 20}, DT_SINGLELINE | DT_CENTER, true},
        {"一个太长的标题不裁剪", Rect{0, 0, 30, 20}, DT_SINGLELINE | DT_NOCLIP, false},
        {"第一行\n第二行\n第三行", Rect{0, 0, 100, 20}, DT_LEFT, true},
        {"第一行\n第二行", Rect{0, 0, 100, 60}, DT_LEFT, false},
        {"没有地方", Rect{0, 0, 0, 20}, DT_SINGLELINE, false},
    };
    for (const Case& c : cases) {
        // Each row gets a new picture because all the boxes start at 0,0: text left from the row
        // before could count as drawn over.
        Bitmap image(200, 100);
        DeviceContext dc(image);
        platform::ClearLookFaults();
        dc.DrawText(c.text, c.box, c.format);
        EXPECT_EQ(TextsOf(platform::LookFaults(), LookFaultKind::TextOverflow).size(), c.cut ? 1u : 0u) << c.text;
    }
    platform::ClearLookFaults();
    // The row drawn again is one that was reported above, so an empty list can come only from the
    // recording being off.
    platform::SetTextFitRecording(false);
    Bitmap image(200, 100);
    DeviceContext dc(image);
    dc.DrawText(cases[1].text, cases[1].box, cases[1].format);
    EXPECT_TRUE(platform::LookFaults().empty()) << "measured only while recording";
}

TEST_F(LookFaultsTest, ATextDrawnOverAnotherIsNamedUnlessTheOtherWasPaintedOverOrItIsTheSameRedrawn) {
    struct Case {
        const char* name;
        bool fillBetween;
        int secondX;
        const char* second;
        bool piled;
        // The default lets the rows that do not clip leave this field out.
        bool clippedAside = false;  // the second drawn clipped to a box right of the first (a ticker's pane)
    };
    // The first text is always "VOL" at 0,10. A second at x 120 stands clear of it and one at x 10
    // runs into it, while the same text at x 0 lands exactly on itself and counts as a redraw.
    const Case cases[] = {
        {"apart", false, 120, "MACD", false},
        {"over", false, 10, "MACD", true},
        {"redrawn", false, 0, "VOL", false},
        {"painted over first", true, 10, "MACD", false},
        {"clipped aside", false, 10, "MACD", false, true},
    };
    for (const Case& c : cases) {
        Bitmap image(200, 40);
        DeviceContext dc(image);
        platform::ClearLookFaults();
        dc.TextOut(0, 10, "VOL");
        // The fill covers the whole 200 by 40 picture, so nothing of the first text is left to be
        // drawn over.
        if (c.fillBetween) dc.FillSolidRect(Rect{0, 0, 200, 40}, Rgb(0, 0, 0));
        // The second text's box runs from x 10 to 90, but with this clip it can show only from x
        // 60 on, to the right of "VOL".
        if (c.clippedAside) dc.SelectClipRect(Rect{60, 0, 200, 40});
        // DT_NOCLIP keeps the box from causing an overflow fault of its own. Both faults have the
        // same kind, so the count below would otherwise mix them.
        dc.DrawText(c.second, Rect::FromSize(c.secondX, 10, 80, 20), DT_SINGLELINE | DT_NOCLIP);
        EXPECT_EQ(TextsOf(platform::LookFaults(), LookFaultKind::TextOverflow).size(), c.piled ? 1u : 0u) << c.name;
    }
}

TEST_F(LookFaultsTest, CaptionsWiderThanTheirControlsAndLabelsOverOthersAreNamed) {
    DialogTemplate t;
    t.id = 900;
    t.caption = "外观";
    t.width = 200;
    t.height = 80;
    // The two labels share the area from 30 to 70 across and 42 to 50 down. The last label starts
    // at 180 and is 60 wide, so it ends 40 past the dialog's width of 200.
    t.items = {
        {ControlKind::Button, 1001, "确定", 10, 10, 40, 14},
        {ControlKind::Button, 1002, "一个比按钮长得多的标题", 60, 10, 30, 14},
        {ControlKind::Static, 1003, "上面的标签", 10, 40, 60, 10, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {ControlKind::Static, 1004, "压住的标签", 30, 42, 60, 10, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {ControlKind::Static, 1005, "一行放不下所以折成了好几行的长长的说明文字", 100, 40, 40, 10,
         WS_CHILD | WS_VISIBLE | SS_LEFT},
        {ControlKind::Static, 1006, "伸出窗口边外的标签文字", 180, 60, 60, 10, WS_CHILD | WS_VISIBLE | SS_LEFT},
    };
    Dialog dialog(t, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show(ShowCommand::Show);
    // The pending events are handled before the probe, so that it looks at a dialog that has been
    // shown and not one still waiting to be.
    ProcessPendingEvents();
    const std::vector<std::string> texts = TextsOf(ProbeLook(dialog), LookFaultKind::TextOverflow);
    dialog.Destroy();
    auto has = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_FALSE(has("确定"));
    EXPECT_TRUE(has("一个比按钮长得多的标题"));
    // Naming either label of the pair is enough; the test leaves open which one is blamed.
    EXPECT_TRUE(has("上面的标签") || has("压住的标签"));
    EXPECT_TRUE(has("一行放不下所以折成了好几行的长长的说明文字"));
    EXPECT_TRUE(has("伸出窗口边外的标签文字"));
}

TEST_F(LookFaultsTest, TheColourDialogShowsNoEnglishOfTheToolkit) {
    std::vector<ShownStandardDialog> shown;
    SetStandardDialogLookForTests([&](const ShownStandardDialog& dialog) { shown.push_back(dialog); });
    EXPECT_FALSE(ChooseColor(Rgb(255, 0, 0), nullptr).has_value());
    // Taken away before the first ASSERT, which may leave the test early: the callback holds a
    // reference to the local list and must not outlive it.
    SetStandardDialogLookForTests(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    // A picture shows that the dialog was really looked at; without it, an empty fault list would
    // prove little.
    EXPECT_FALSE(shown[0].picture.IsNull());
    // All the English found is joined into one string, so a failure prints every text at once.
    std::string english;
    for (const LookFault& fault : shown[0].faults)
        if (fault.kind == LookFaultKind::ToolkitEnglish) english += " \"" + fault.text + "\"";
    EXPECT_EQ(english, "") << "Qt's Chinese translation is installed (qt6-translations-l10n)";
}
