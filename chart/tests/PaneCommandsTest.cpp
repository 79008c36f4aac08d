// The chart's pane commands: an indicator put into the current pane by its
// command, a pane added through the choice dialog, the parameter sheet with
// its validate-then-save rule and file, and the typed value range.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "FakePageHost.h"
#include "chart/ChartMessages.h"
#include "chart/DlgInsertIndex.h"
#include "chart/IndexPropSheet.h"
#include "chart/SetYCoordinateDlg.h"
#include "common/controls/ColorButton.h"
#include "platform/Files.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ModalAnswer.h"

using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::ScopedModalAnswer;
using platform::ui::Window;

namespace {

// Runs pane commands on a day chart of 60 rising bars and judges them from outside. Open builds
// the panes and a bound view, RunPaneCommand does the work, and the tests then read the pane ids,
// the host's counters, the log trail and the parameter files. A dialog opened by a command is
// answered by a handler set beforehand, which reads or fills the window and returns the button to
// press.
class PaneCommands : public ChartViewFixture {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        // The hook captures this, so it may only be called while the fixture lives. Texts arrive
        // in trail in call order.
        TheChartServices().writePaceLog = [this](const std::string& text) { trail.push_back(text); };
        // The expected series lengths in the tests count from these 60 bars.
        WriteBars(SERIES_DAY, RisingDays(60));
        chart->m_nCycle = DATATYPE_DAY;
    }
    // Each pair is an indicator id and that pane's share of the height. The panes are set before
    // the view is created, and binding comes last.
    void Open(const std::vector<std::pair<int, int>>& panes) {
        Panes(panes);
        CreateView();
        Bind();
    }
    // The sheet's edit of that id gets the text.
    static void Type(Window& sheet, uint32_t id, const std::string& text) {
        // The reference cast throws std::bad_cast when the window is no parameter sheet. A missing
        // id or another kind of control gives null and ends only this helper: the caller goes on
        // after the failed assertion.
        auto* edit = dynamic_cast<platform::ui::Edit*>(dynamic_cast<CIndex_PropSheet&>(sheet).Item(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetText(text);
    }
    // Reads the file as consecutive 32-bit integers in the machine's byte order. A missing file
    // and an empty one both give an empty vector, so tests can compare with {} for "nothing
    // written".
    static std::vector<int32_t> FileValues(const std::string& path) {
        const std::optional<std::string> bytes = platform::ReadWholeFile(path);
        std::vector<int32_t> values;
        if (!bytes) return values;
        // A remainder shorter than four bytes is ignored: 14 bytes give values at offsets 0, 4 and
        // 8, since 12 + 4 is past the end.
        for (size_t i = 0; i + 4 <= bytes->size(); i += 4) {
            int32_t value = 0;
            std::memcpy(&value, bytes->data() + i, 4);
            values.push_back(value);
        }
        return values;
    }

    std::vector<std::string> trail;
    FakePageHost host;
};

}  // namespace

// Each case starts from the panes {0, 1} and compares the whole id list, so a change to the wrong
// pane fails too. SAR with pane 0 current turns {0, 1} into {19, 1}; with pane 1 current the list
// stays as it was. A refused command still counts as handled and still leaves its log text, but
// pushes nothing to the host.
TEST_F(PaneCommands, AnIndicatorCommandPutsItsIdIntoTheCurrentPaneWhereThePaneRuleAllows) {
    struct Case {
        const char* name;
        uint32_t command;
        int pane;
        std::vector<int> ids;
        const char* trail;
        int pushed;
    };
    const std::vector<Case> cases = {
        {"RSI below the price pane", 32953, 1, {0, 3}, "CDrawGraphView切换RSI  相对强弱指标", 1},
        {"KDJ", 32954, 1, {0, 4}, "CDrawGraphView切换KDJ  随机指标", 1},
        {"DMI", 1102, 1, {0, 11}, "CDrawGraphView切换DMI  趋向指标", 1},
        {"SAR into the price pane", 33015, 0, {19, 1}, "切换SAR  抛物式转向", 1},
        {"SAR refused below it", 33015, 1, {0, 1}, "切换SAR  抛物式转向", 0},
        {"RSI refused in the price pane", 32953, 0, {0, 1}, "CDrawGraphView切换RSI  相对强弱指标", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture outlives the cases, so what the previous one left in the trail and the
        // counter has to go first.
        trail.clear();
        host.pushes = 0;
        // Without the reset, the assignment below would construct the new view while the old one
        // still exists.
        view.reset();
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        Open({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        chart->m_nCurPane = c.pane;
        EXPECT_TRUE(view->RunPaneCommand(c.command));
        EXPECT_EQ(PaneIds(), c.ids);
        EXPECT_EQ(trail, std::vector<std::string>{c.trail});
        EXPECT_EQ(host.pushes, c.pushed);
    }
    // SAR last entered a pane in the fourth case. Its period of 20 over 60 bars gives 41 values,
    // the first one at the twentieth bar.
    EXPECT_EQ(chart->m_IndexSAR.m_arValue.size(), 60u - 20 + 1) << "the last shown indicator was computed";
    // The result tells whether the command belongs to the panes, not whether a pane changed: the
    // refused cases above returned true.
    EXPECT_FALSE(view->RunPaneCommand(33210)) << "not a pane command";
}

TEST_F(PaneCommands, TheChoiceDialogListsTheBarIndicatorsAndAddsTheChosenOneAsAPane) {
    Open({{INDICATOR_MA, 400}});
    // Copied before the command, because adding a pane shrinks the one it is taken from.
    const PANE_RECT before = chart->m_aPane[0].m_rcAlloc;
    std::vector<std::string> names;
    // Runs while the command waits on the dialog, so names is filled by the time RunPaneCommand
    // returns. Row 2 is chosen instead of the preselected row 0, so the pane's id 3 must come from
    // the selection.
    ScopedModalAnswer answer([&](Window& window) {
        auto& dialog = dynamic_cast<CDlg_InsertIndex&>(window);
        EXPECT_EQ(dialog.Text(), "选择指标");
        for (int i = 0; i < dialog.m_listIndex.GetCount(); ++i) names.push_back(dialog.m_listIndex.GetText(i));
        EXPECT_EQ(dialog.m_listIndex.GetCurSel(), 0);
        dialog.m_listIndex.SetCurSel(2);
        return IDOK;
    });
    EXPECT_TRUE(view->RunPaneCommand(ID_INSERT_PANE));
    // Stops the test here on a wrong count, since front and back of an empty vector are undefined.
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names.front(), "成交量");
    EXPECT_EQ(names.back(), "保利价通道");
    EXPECT_EQ(PaneIds(), (std::vector<int>{0, 3}));
    // The current pane is halved and the new one takes the lower part. With integer division an
    // odd row goes to the new pane: 10 to 101 splits at 10 + 91 / 2 = 55, giving 45 and 46 rows.
    const int32_t split = before.top + (before.bottom - before.top) / 2;
    EXPECT_EQ(chart->m_aPane[0].m_rcAlloc.bottom, split);
    EXPECT_EQ(chart->m_aPane[1].m_rcAlloc.top, split);
    EXPECT_EQ(chart->m_aPane[1].m_rcAlloc.bottom, before.bottom);
    // RSI's first period is 6 and its series starts after that many bars, which leaves 54 values.
    EXPECT_EQ(chart->m_IndexRSI.m_arRsi[0].size(), 60u - 6) << "computed with force";
    EXPECT_EQ(host.pushes, 1);
}

TEST_F(PaneCommands, ATickPaneOffersTheTickIndicatorsAndCancelAddsNothing) {
    Open({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
    // Only the current pane is turned into a tick pane. The cycle set up for the chart is still
    // the day and pane 0 still shows the averages, so the offered list follows the current pane.
    chart->m_aPane[1].m_nIndexId = INDICATOR_TIK_VOLUME;
    chart->m_nCurPane = 1;
    std::vector<std::string> names;
    ScopedModalAnswer answer([&](Window& window) {
        auto& dialog = dynamic_cast<CDlg_InsertIndex&>(window);
        for (int i = 0; i < dialog.m_listIndex.GetCount(); ++i) names.push_back(dialog.m_listIndex.GetText(i));
        return IDCANCEL;
    });
    EXPECT_TRUE(view->RunPaneCommand(ID_INSERT_PANE));
    EXPECT_EQ(names, (std::vector<std::string>{"TIK", "TIK_VOLUME", "TIK_PV"}));
    EXPECT_EQ(PaneIds(), (std::vector<int>{0, 39}));
    EXPECT_EQ(host.pushes, 0);
}

// Follows one accepted edit from the sheet to every place it must reach: the periods in the chart,
// the file, the recomputed series and one redraw of the chart views. The handler reads the old
// texts before typing, so shown holds the values the sheet opened with.
TEST_F(PaneCommands, TheParameterSheetShowsTheChartsPeriodsAndOkWritesTheFileAndTheChart) {
    Open({{INDICATOR_MA, 300}, {INDICATOR_RSI, 100}});
    chart->m_nCurPane = 1;
    // Selects the sheet's page. The tests below that leave m_nCurPane alone still get the page of
    // this index.
    chart->m_nCurIndex = INDICATOR_RSI;
    std::vector<std::string> shown;
    ScopedModalAnswer answer([&](Window& window) {
        auto& sheet = dynamic_cast<CIndex_PropSheet&>(window);
        EXPECT_EQ(sheet.Text(), "参数属性表");
        for (uint32_t id : {1098u, 1099u, 1102u}) shown.push_back(sheet.Item(id)->Text());
        Type(window, 1098, "7");
        Type(window, 1099, "14");
        // Within the field's range but longer than the 60 bars, so the period is stored while its
        // series stays empty.
        Type(window, 1102, "5000");
        return IDOK;
    });
    int redraws = 0;
    // Installed after Open, so redraws asked for while opening are not counted.
    TheChartServices().redrawChartViews = [&redraws] { ++redraws; };
    view->RunPaneCommand(ID_INDEX_PARAM);
    EXPECT_EQ(redraws, 1) << "every chart takes the new periods";
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "12", "24"}));
    // The parentheses matter: braces would make a vector of the two pointers instead of copying
    // the three periods between them.
    EXPECT_EQ(std::vector(chart->m_IndexRSI.m_nDays, chart->m_IndexRSI.m_nDays + 3), (std::vector<int32_t>{7, 14, 5000}));
    EXPECT_EQ(FileValues("exp\\rsi_type.ar"), (std::vector<int32_t>{7, 14, 5000}));
    EXPECT_EQ(chart->m_IndexRSI.m_arRsi[0].size(), 60u - 7) << "the pane follows";
    EXPECT_TRUE(chart->m_IndexRSI.m_arRsi[2].empty());
    EXPECT_EQ(trail, std::vector<std::string>{"CDrawGraphView指标参数"});
    const std::optional<std::string> log = platform::ReadWholeFile("Log.txt");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("创建EXP目录"), std::string::npos);
}

// A good 9 goes into the first field before the bad text, and neither may reach the chart or the
// file: nothing is saved until every field has passed. The handler sees three windows in turn: the
// sheet, the refusal message, and the same sheet again, which it cancels.
TEST_F(PaneCommands, ARefusedFieldKeepsTheSheetOpenAndCancelThenLeavesFileAndChart) {
    struct Case {
        const char* name;
        uint32_t edit;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"below the first field's range", 1098, "0"},
        {"not a number", 1099, "12a"},
        {"after a good field", 1102, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        Open({{INDICATOR_MA, 300}, {INDICATOR_RSI, 100}});
        chart->m_nCurIndex = INDICATOR_RSI;
        int sheets = 0, refusals = 0;
        ScopedModalAnswer answer([&](Window& window) {
            // The refusal message comes through the same handler and is told apart by not being a
            // parameter sheet.
            if (!dynamic_cast<CIndex_PropSheet*>(&window)) {
                ++refusals;
                return IDOK;
            }
            // The first visit sees 0 and goes on to type; the second sees 1 and cancels. Answering
            // OK again would be refused again without end.
            if (sheets++ > 0) return IDCANCEL;
            Type(window, 1098, "9");
            // In the first case this overwrites the 9 just typed into the same field.
            Type(window, c.edit, c.text);
            return IDOK;
        });
        view->RunPaneCommand(ID_INDEX_PARAM);
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(sheets, 2) << "the sheet stayed open after the refusal";
        EXPECT_EQ(std::vector(chart->m_IndexRSI.m_nDays, chart->m_IndexRSI.m_nDays + 3), (std::vector<int32_t>{6, 12, 24}));
        // Holds only if no earlier run left the file in the working directory.
        EXPECT_FALSE(platform::FileExists("exp\\rsi_type.ar"));
    }
}

TEST_F(PaneCommands, EveryIndicatorUpTo39OpensItsPageAndTheMaSetOfThePricePaneNone) {
    struct Case {
        int id;
        std::vector<uint32_t> swatches;  // the page's colour buttons, none when no sheet opens
    };
    const std::vector<Case> cases = {
        {INDICATOR_CDP, {1123, 1124, 1125, 1126, 1127}},
        {INDICATOR_TOWER, {1123, 1124, 1125}},
        {INDICATOR_TAPI, {1124}},
        {INDICATOR_PRICE_AVERAGES, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        view.reset();
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        Open({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        // The panes stay at averages and volume in each case; only this index changes, and it
        // alone decides the page or that no sheet opens.
        chart->m_nCurIndex = c.id;
        int asked = 0;
        std::vector<uint32_t> swatches;
        ScopedModalAnswer answer([&](Window& window) {
            ++asked;
            // Walks the id range instead of asking for the expected ids, so a surplus colour
            // button fails the case as a missing one does. A null item or another kind of control
            // is passed over.
            for (uint32_t id = 1060; id < 1220; ++id)
                if (dynamic_cast<CColorButton*>(dynamic_cast<CIndex_PropSheet&>(window).Item(id))) swatches.push_back(id);
            return IDCANCEL;
        });
        view->RunPaneCommand(ID_INDEX_PARAM);
        EXPECT_EQ(asked, c.swatches.empty() ? 0 : 1);
        EXPECT_EQ(swatches, c.swatches);
    }
}

TEST_F(PaneCommands, TheSheetsSwatchesShowThePageColoursAndOkHandsTheChosenOnesToThePage) {
    Open({{INDICATOR_MA, 300}, {INDICATOR_MACD, 100}});
    chart->m_nCurPane = 1;
    chart->m_nCurIndex = INDICATOR_MACD;
    // A reference to the host's own list, so clearing it in the loop forgets the previous answer's
    // hand-over.
    std::vector<std::vector<PageSlotColor>>& handed = host.handedColors;
    // The swatch of each button id and the slot it shows.
    const std::vector<std::pair<uint32_t, int>> swatches = {{1069, 17}, {1070, 16}, {1071, 19}, {1072, 20}};
    const platform::ui::ColorRef chosen = platform::ui::Rgb(1, 2, 3);
    // Cancel comes first on the same view. The OK round then opens a second sheet that must show
    // the palette's colours again, not the one chosen and cancelled.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        handed.clear();
        std::vector<platform::ui::ColorRef> shown;
        ScopedModalAnswer scoped([&](Window& window) {
            auto& sheet = dynamic_cast<CIndex_PropSheet&>(window);
            for (const auto& [id, slot] : swatches) shown.push_back(dynamic_cast<CColorButton&>(*sheet.Item(id)).m_Color);
            dynamic_cast<CColorButton&>(*sheet.Item(1069)).m_Color = chosen;
            return answer;
        });
        view->RunPaneCommand(ID_INDEX_PARAM);
        std::vector<platform::ui::ColorRef> expected;
        for (const auto& [id, slot] : swatches) expected.push_back(palette.Color(slot));
        EXPECT_EQ(shown, expected);
        if (answer == IDCANCEL) {
            EXPECT_TRUE(handed.empty()) << "Cancel hands nothing";
            continue;
        }
        ASSERT_EQ(handed.size(), 1u);
        // The full set of four is handed over, the three untouched colours included.
        EXPECT_EQ(handed[0], (std::vector<PageSlotColor>{{17, chosen}, {16, palette.Color(16)}, {19, palette.Color(19)},
                                                          {20, palette.Color(20)}}));
    }
}

// SAR's file holds only its period, so 5 and 40 typed into the other two fields are lost on OK;
// still, a 1 typed there is refused like any bad field. MASS writes 27 to its file and passes the
// 10 of its hidden field to the chart alone.
TEST_F(PaneCommands, TheSarAndMassFieldsNoFileHoldsShowTheirValuesAndOnlyMassHandsItsOneToTheChart) {
    struct Field {
        uint32_t edit;
        std::string shown;
        bool visible;
    };
    struct Case {
        const char* name;
        int id;
        std::vector<Field> fields;
        std::vector<std::pair<uint32_t, std::string>> typed;
        bool refused;
        std::string file;
        std::vector<int32_t> written;
    };
    const std::vector<Case> cases = {
        {"SAR as it opens", INDICATOR_SAR, {{1121, "20", true}, {1446, "3", true}, {1445, "3", true}}, {}, false,
         "exp\\sar_type.ar", {20}},
        {"SAR's D: and K: changed go nowhere", INDICATOR_SAR, {}, {{1121, "7"}, {1446, "5"}, {1445, "40"}}, false,
         "exp\\sar_type.ar", {7}},
        {"SAR's D: below its range", INDICATOR_SAR, {}, {{1446, "1"}}, true, "exp\\sar_type.ar", {}},
        {"MASS and its hidden second field", INDICATOR_MASS, {{1138, "27", true}, {1139, "10", false}}, {}, false,
         "exp\\mass_type.ar", {27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases share SAR's file. Without this the refused case would find the 7 written by
        // the case before it.
        platform::RemoveFile(c.file);
        view.reset();
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        Open({{INDICATOR_MA, 300}, {c.id, 100}});
        chart->m_nCurPane = 1;
        chart->m_nCurIndex = c.id;
        // Set anew for each case, because an accepted sheet changes the chart: the second case
        // leaves 7 here. The 0 below lets the 10 handed over by MASS show up.
        chart->m_IndexSAR.m_nDays = 20;
        chart->m_IndexMASS.m_nParam2 = 0;
        int sheets = 0, refusals = 0;
        ScopedModalAnswer answer([&](Window& window) {
            auto* sheet = dynamic_cast<CIndex_PropSheet*>(&window);
            if (!sheet) {
                ++refusals;
                return IDOK;
            }
            if (sheets++ > 0) return IDCANCEL;
            for (const Field& field : c.fields) {
                Window* edit = sheet->Item(field.edit);
                EXPECT_NE(edit, nullptr) << field.edit;
                // A fatal assertion returns without a value and would not compile in this handler,
                // so a missing field is reported and skipped.
                if (!edit) continue;
                EXPECT_EQ(edit->Text(), field.shown) << field.edit;
                EXPECT_EQ(edit->IsVisible(), field.visible) << field.edit;
            }
            for (const auto& [edit, text] : c.typed) Type(window, edit, text);
            return IDOK;
        });
        view->RunPaneCommand(ID_INDEX_PARAM);
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        EXPECT_EQ(FileValues(c.file), c.written) << "the file holds the periods alone";
        // Follows the file for an accepted SAR sheet, 20 and then 7. After the refusal and for
        // MASS the 20 set above must remain.
        EXPECT_EQ(chart->m_IndexSAR.m_nDays, c.id == INDICATOR_SAR && !c.written.empty() ? c.written[0] : 20);
        EXPECT_EQ(chart->m_IndexMASS.m_nParam2, c.id == INDICATOR_MASS ? 10 : 0);
    }
}

// The bottom must lie below the top. With one pane that is enough; with several, the new range
// must also enclose the old 10 to 50, limits included, so 0 to 100 passes and 20 to 30 does not.
TEST(PaneRangeDialog, ATypedRangeReplacesTheOldOneOnlyWhenItHoldsItWithSeveralPanes) {
    struct Case {
        const char* name;
        int panes;
        double newMin, newMax;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"one pane, narrower", 1, 20, 30, true},
        {"equal top and bottom", 1, 20, 20, false},
        {"top below bottom", 1, 30, 20, false},
        {"several panes, narrower", 3, 20, 30, false},
        {"several panes, wider", 3, 0, 100, true},
        {"several panes, the same", 3, 10, 50, true},
    };
    for (const Case& c : cases) EXPECT_EQ(AcceptsPaneRange(c.panes, 10, 50, c.newMin, c.newMax), c.accepted) << c.name;
    // No fixture stands behind this test, so the application is set up here before the dialog is
    // built.
    platform::ui::EnsureTestApplication();
    CSetYCoordinateDlg dialog;
    PANE pane{};
    pane.m_dRangeMin = 1000;
    pane.m_dRangeMax = 2500;
    // The stored limits are divided by the last argument: 1000 / 100 gives the bottom 10 and 2500
    // / 100 the top 25.
    EXPECT_TRUE(dialog.LoadPaneRange({pane}, 0, 100));
    EXPECT_EQ(dialog.m_dBottom, 10);
    EXPECT_EQ(dialog.m_dTop, 25);
    EXPECT_FALSE(dialog.LoadPaneRange({pane}, 1, 100)) << "an index outside the panes";
}
