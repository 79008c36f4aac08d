// Editing a bar or tick: what the fields accept (64-bit whole numbers,
// prices to the instrument's decimals), the order and ranges of the checks,
// the date rules, the searches for a record's place, and the chart that puts
// an edit into its series and writes the day file back.
#include <gtest/gtest.h>

#include <limits>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/ModifyDataDialog.h"
#include "common/controls/DlgWarn1.h"
#include "market/ManageHistoryData.h"
#include "market/SeriesFilePaths.h"
#include "market/tests/BarBuilders.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::ScopedModalAnswer;
using platform::ui::Window;

// A field becomes a whole number scaled by its decimals: with 2, "12.5" gives 1250 and ".5" gives
// 50. Missing places count as zeros, while extra ones are refused and not rounded. A sign, an
// exponent, a second point or a trailing point is refused too.
TEST(BarEditFields, ParseOrRefuse) {
    // 2147483647, which at two decimals is the price 21474836.47; one hundredth more is refused.
    constexpr int64_t kInt32 = std::numeric_limits<int32_t>::max();
    constexpr int64_t kInt64 = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* text;
        int decimals;
        int64_t maximum;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"12", 2, kInt32, 1200},
        {"12.5", 2, kInt32, 1250},
        {"12.55", 2, kInt32, 1255},
        {"12.555", 2, kInt32, std::nullopt},  // more decimals than the instrument's
        {"0.5", 0, kInt64, std::nullopt},     // a whole number field takes no point
        {"100", 0, kInt64, 100},
        {"5000000000", 0, kInt64, 5000000000},                // beyond 32 bits
        {"9223372036854775807", 0, kInt64, kInt64},           // the largest 64-bit value
        {"9223372036854775808", 0, kInt64, std::nullopt},     // one beyond it
        {"99999999999999999999999", 0, kInt64, std::nullopt},
        {"21474836.47", 2, kInt32, kInt32},
        {"21474836.48", 2, kInt32, std::nullopt},  // a price beyond its 32 bits
        {"", 2, kInt32, std::nullopt},
        {"12.", 2, kInt32, std::nullopt},
        {"1.2.3", 2, kInt32, std::nullopt},
        {"-5", 2, kInt32, std::nullopt},
        {"1e3", 2, kInt32, std::nullopt},
        {".5", 2, kInt32, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseScaledField(c.text, c.decimals, c.maximum), c.value) << c.text;
}

TEST(BarEditFields, DatesOfBarsAndTicks) {
    struct Case {
        const char* text;
        bool tickMode;
        bool valid;
    };
    const Case cases[] = {
        {"2024.3.5", false, true},       {"2024.02.29", false, true},   {"2023.2.29", false, false},
        {"2100.1.1", false, false},      {"1979.12.31", false, false},  {"2024.13.1", false, false},
        {"2024.4.31", false, false},     {"2024.3.5.14.30", false, true},  // the bar's time is ignored
        {"2024.3.123", false, false},    {"2024.3", false, false},      {"", false, false},
        {"2024.3.5.14.30.5", true, true}, {"2024.3.5.14.30", true, false}, {"2024.3.5.24.0.0", true, false},
        {"2024.3.5", true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEditedDate(c.text, c.tickMode).has_value(), c.valid) << c.text;
}

// CheckBarEdit reports the first check that fails, by field id and message. Volume comes before
// high, as the case with both empty shows. Low must lie between 0 and high, and open and close
// between low and high, both ends included.
TEST(BarEditFields, TheChecksRunInOrderWithTheirRanges) {
    const BarEditTexts good{"2024.3.5", "10.00", "12.00", "9.00", "11.00", "3000", "100", ""};
    struct Case {
        const char* name;
        BarEditTexts texts;
        uint32_t field;  // 0: accepted
        const char* message;
    };
    // Each case starts from a copy of the good texts, so what it changes is the sole reason for
    // its result.
    auto with = [&](auto change) {
        BarEditTexts texts = good;
        change(texts);
        return texts;
    };
    const Case cases[] = {
        {"all good", good, 0, ""},
        {"empty volume first", with([](BarEditTexts& t) { t.volume = "", t.high = ""; }),
         CModify_Data_Dialog::kVolume, "输入数据格式无效,请重新输入"},
        {"empty amount", with([](BarEditTexts& t) { t.amount = ""; }), CModify_Data_Dialog::kAmount,
         "输入数据格式无效,请重新输入"},
        {"a price with three decimals", with([](BarEditTexts& t) { t.close = "11.005"; }), CModify_Data_Dialog::kClose,
         "输入数据格式无效,请重新输入"},
        {"low above high", with([](BarEditTexts& t) { t.low = "13"; }), CModify_Data_Dialog::kLow,
         "输入数据应介于12.00和0之间,请重新输入"},
        {"open below low", with([](BarEditTexts& t) { t.open = "8.5"; }), CModify_Data_Dialog::kOpen,
         "输入数据应介于12.00和9.00之间,请重新输入"},
        {"close above high", with([](BarEditTexts& t) { t.close = "12.01"; }), CModify_Data_Dialog::kClose,
         "输入数据应介于12.00和9.00之间,请重新输入"},
        {"bounds on the edges", with([](BarEditTexts& t) { t.open = "9", t.close = "12"; }), 0, ""},
        {"a bad date last", with([](BarEditTexts& t) { t.date = "2024.2.30"; }), CModify_Data_Dialog::kDate,
         "输入日期无效,请重新输入"},
    };
    for (const Case& c : cases) {
        const BarEditResult result = CheckBarEdit(c.texts, 2, false);
        EXPECT_EQ(result.ok, c.field == 0) << c.name;
        EXPECT_EQ(result.field, c.field) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
    // Both numbers lie beyond 32 bits, signed or unsigned (at most 4294967295), so a narrower type
    // anywhere on the way would change them.
    const BarEditResult big = CheckBarEdit(with([](BarEditTexts& t) { t.volume = "6000000000", t.amount = "7000000000"; }), 2, false);
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.bar.volume, 6000000000);
    EXPECT_EQ(big.bar.amount, 7000000000);
    EXPECT_EQ(big.bar.high, 1200) << "prices scaled by the decimals";
}

// The search returns whether the date is present and sets index either way: to the record, or to
// the place where it would be inserted. 3 January sorts before the bar of the 4th and gives 1; 1
// March comes after all three and gives 3, the size.
TEST(BarEditFields, TheSearchesFindARecordOrItsPlace) {
    const BarSeries days = {DayBar(2024, 1, 2), DayBar(2024, 1, 4), DayBar(2024, 2, 1)};
    struct Case {
        EditedDate date;
        bool found;
        int index;
    };
    const Case cases[] = {
        {{2024, 1, 4}, true, 1}, {{2024, 1, 1}, false, 0}, {{2024, 1, 3}, false, 1},
        {{2024, 3, 1}, false, 3}, {{2024, 2, 1}, true, 2},
    };
    for (const Case& c : cases) {
        // Starts at -1, which is no valid result, so a search that left index unset would show.
        int index = -1;
        EXPECT_EQ(FindBarIndex(days, c.date, index), c.found) << c.date.month << '/' << c.date.day;
        EXPECT_EQ(index, c.index) << c.date.month << '/' << c.date.day;
    }
    int index = -1;
    EXPECT_FALSE(FindBarIndex({}, {2024, 1, 1}, index));
    EXPECT_EQ(index, 0);
    TikSeries ticks(2);
    for (TIK& tick : ticks) tick.year = 2024, tick.month = 3, tick.day = 5, tick.hour = 14;
    ticks[1].second = 30;
    EXPECT_TRUE(FindTikIndex(ticks, {2024, 3, 5, 14, 0, 30}, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(FindTikIndex(ticks, {2024, 3, 5, 14, 0, 10}, index));
    EXPECT_EQ(index, 1);
}

namespace {

// Three day bars with gaps between their dates, closes 1000, 1100 and 1200, loaded from a file
// into a bound chart. Edits go through the real dialogs; boxes collects the message texts, and
// shown collects what the editor displays at the start of each round.
class BarEditChart : public ChartViewFixture {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        // The file is written first because OnCycleDay below reads it; the free days in between
        // leave room for an insertion.
        WriteBars(SERIES_DAY, {DayBar(2024, 1, 2, 1000), DayBar(2024, 1, 4, 1100), DayBar(2024, 1, 8, 1200)});
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
        view->OnCycleDay();
        // A fatal failure in SetUp keeps the test body from running, so the tests may index these
        // bars.
        ASSERT_EQ(chart->m_aDayBars.size(), 3u);
    }
    // Runs the editor on bar `bar`: `fill` types into the dialog, then OK;
    // every message box is answered with `boxAnswer` and noted.
    void Edit(int bar, const std::function<void(CModify_Data_Dialog&)>& fill, int boxAnswer = IDOK,
              int dialogAnswer = IDOK) {
        view->m_nCursorBar = bar;
        ScopedModalAnswer answer([&](Window& window) {
            auto& dialog = dynamic_cast<Dialog&>(window);
            // Both kinds of window arrive here. The box is recognised by its template id first,
            // because the cast to CModify_Data_Dialog below throws for another type.
            if (dialog.Template().id == CDlgWarn1::kTemplateId) {
                boxes.push_back(dialog.ItemText(CDlgWarn1::kShownTextId));
                return boxAnswer;
            }
            auto& editor = dynamic_cast<CModify_Data_Dialog&>(dialog);
            shown.push_back(editor.ItemText(CModify_Data_Dialog::kDate) + " " +
                            editor.ItemText(CModify_Data_Dialog::kClose));
            fill(editor);
            return dialogAnswer;
        });
        // Runs until the editor is closed; a refused field brings the handler back for another
        // round.
        view->OnModifyData();
    }
    std::vector<int32_t> Closes() const {
        std::vector<int32_t> closes;
        for (const stock& bar : chart->m_aDayBars) closes.push_back(bar.close);
        return closes;
    }
    // The day file as the store reads it again.
    std::vector<int32_t> FileCloses() {
        // A separate object has no bars in memory yet, so what it returns comes from the file and
        // not from the chart's own list.
        CDrawViewInfo again;
        again.m_strCode = "AU";
        again.m_strMarket = chart->m_strMarket;
        again.GetDayData();
        std::vector<int32_t> closes;
        for (const stock& bar : again.m_aDayBars) closes.push_back(bar.close);
        return closes;
    }
    std::vector<std::string> boxes;
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(BarEditChart, AnEditReplacesTheBarAndWritesTheDayFile) {
    Edit(1, [](CModify_Data_Dialog& d) {
        d.SetItemText(CModify_Data_Dialog::kClose, "12");
        // The high is raised with the close, because a close above the high is refused.
        d.SetItemText(CModify_Data_Dialog::kHigh, "12");
        d.SetItemText(CModify_Data_Dialog::kVolume, "6000000000");
    });
    EXPECT_EQ(shown, std::vector<std::string>{"2024.1.4 11.00"});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Closes(), (std::vector<int32_t>{1000, 1200, 1200}));
    EXPECT_EQ(chart->m_aDayBars[1].volume, 6000000000) << "a 64-bit volume kept whole";
    EXPECT_EQ(FileCloses(), Closes());
}

// An edit to a date other than the bar's own is an insertion, and the bar under the crosshair
// stays. A date already present ends with a message; a free one is inserted once the question is
// answered with OK.
TEST_F(BarEditChart, ANewDateIsInsertedInOrderAndAnExistingOneRefused) {
    Edit(0, [](CModify_Data_Dialog& d) { d.SetItemText(CModify_Data_Dialog::kDate, "2024.1.8"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "您所改动的日期,当日数据已存在,您的操作被取消");
    EXPECT_EQ(Closes(), (std::vector<int32_t>{1000, 1100, 1200}));

    boxes.clear();
    Edit(0, [](CModify_Data_Dialog& d) {
        d.SetItemText(CModify_Data_Dialog::kDate, "2024.1.6");
        // All four prices move together, so open and close still lie between low and high.
        for (uint32_t price : {CModify_Data_Dialog::kOpen, CModify_Data_Dialog::kHigh, CModify_Data_Dialog::kLow,
                               CModify_Data_Dialog::kClose})
            d.SetItemText(price, "10.50");
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "您所改动的日期,当日数据不存在,确实要插入当前数据吗?");
    EXPECT_EQ(Closes(), (std::vector<int32_t>{1000, 1100, 1050, 1200}));
    EXPECT_EQ(chart->m_aDayBars[2].day, 6);
    EXPECT_EQ(FileCloses(), Closes());
}

TEST_F(BarEditChart, CancelAndARefusedFieldLeaveTheSeries) {
    // Cancel drops the typed 99 without checking it; the single box expected further down belongs
    // to the second edit.
    Edit(1, [](CModify_Data_Dialog& d) { d.SetItemText(CModify_Data_Dialog::kClose, "99"); }, IDOK, IDCANCEL);
    EXPECT_EQ(Closes(), (std::vector<int32_t>{1000, 1100, 1200}));
    // A price with more decimals than the instrument's is refused, the dialog stays.
    int rounds = 0;
    Edit(1, [&](CModify_Data_Dialog& d) {
        d.SetItemText(CModify_Data_Dialog::kHigh, "12");
        // Round 1 types three decimals and is refused, which calls fill again; round 2 types a
        // valid close and ends the dialog.
        d.SetItemText(CModify_Data_Dialog::kClose, ++rounds == 1 ? "11.005" : "11.50");
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"输入数据格式无效,请重新输入"});
    EXPECT_EQ(chart->m_aDayBars[1].close, 1150);
}

TEST_F(BarEditChart, DeleteAsksAndKeepsTheLastRecord) {
    view->m_nCursorBar = 2;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto& dialog = dynamic_cast<Dialog&>(window);
            if (dialog.Template().id == CDlgWarn1::kTemplateId) {
                boxes.push_back(dialog.ItemText(CDlgWarn1::kShownTextId));
                return IDOK;
            }
            // Ending the dialog with the Delete button's id acts as a press of that button. The
            // cast gives both returns of the lambda one type.
            return static_cast<int>(CModify_Data_Dialog::kDelete);
        });
        view->OnModifyData();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"确定要删除吗?"});
    EXPECT_EQ(Closes(), (std::vector<int32_t>{1000, 1100}));
    EXPECT_EQ(FileCloses(), Closes());
}

TEST_F(BarEditChart, OnlyPriceBarsOfCyclesWithFilesAreEditable) {
    platform::ui::CommandState state;
    state.id = ID_MODIFY_DATA;
    view->m_nCursorBar = 1;
    EXPECT_TRUE(view->UpdateChartCommand(state));
    EXPECT_TRUE(state.enabled);
    view->m_nCursorBar = 3;
    view->UpdateChartCommand(state);
    EXPECT_FALSE(state.enabled) << "the crosshair beyond the series";
    // Minute data is written and the crosshair goes back to bar 1, so that the cycle is what
    // disables the command.
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    view->OnCycleMin5();
    view->m_nCursorBar = 1;
    view->UpdateChartCommand(state);
    EXPECT_FALSE(state.enabled) << "5-minute bars have no file of their own";
}

TEST_F(BarEditChart, TheFieldsTakeWhatTheirNumbersNeedAndBeepAtAnyOtherCharacter) {
    const struct {
        uint32_t field;
        // The letter is refused in all seven fields. The point is refused too where whole numbers
        // are expected, so amount and volume keep 12 with two beeps and the others keep 1.2 with
        // one.
        const char* kept;  // of "1a.2"
        int beeps;
    } cases[] = {
        {CModify_Data_Dialog::kDate, "1.2", 1},   {CModify_Data_Dialog::kOpen, "1.2", 1},
        {CModify_Data_Dialog::kHigh, "1.2", 1},   {CModify_Data_Dialog::kLow, "1.2", 1},
        {CModify_Data_Dialog::kClose, "1.2", 1},  {CModify_Data_Dialog::kAmount, "12", 2},
        {CModify_Data_Dialog::kVolume, "12", 2},
    };
    std::vector<std::string> kept;
    std::vector<int> beeps;
    Edit(1, [&](CModify_Data_Dialog& d) {
        for (const auto& c : cases) {
            Window* field = d.Item(c.field);
            ASSERT_NE(field, nullptr);
            field->SetText("");
            field->SetFocus();
            const int before = platform::ui::MessageBeepCount();
            platform::ui::TypeIntoWindow(*field, "1a.2");
            kept.push_back(d.ItemText(c.field));
            beeps.push_back(platform::ui::MessageBeepCount() - before);
        }
    }, IDOK, IDCANCEL);
    // Checked after the dialog has closed. A failed assertion inside the lambda ends just the
    // lambda, and at() then throws instead of reading past the end of a short list.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(kept.at(i), cases[i].kept) << cases[i].field;
        EXPECT_EQ(beeps.at(i), cases[i].beeps) << cases[i].field;
    }
}

TEST_F(BarEditChart, CtrlASelectsAFieldsWholeTextSoADigitTypedNextReplacesIt) {
    const uint32_t fields[] = {CModify_Data_Dialog::kDate,  CModify_Data_Dialog::kOpen,   CModify_Data_Dialog::kHigh,
                               CModify_Data_Dialog::kLow,   CModify_Data_Dialog::kClose,  CModify_Data_Dialog::kAmount,
                               CModify_Data_Dialog::kVolume};
    std::vector<std::string> kept;
    std::vector<int> beeps;
    Edit(1, [&](CModify_Data_Dialog& d) {
        for (uint32_t id : fields) {
            Window* field = d.Item(id);
            ASSERT_NE(field, nullptr);
            field->SetText("1234");
            field->SetFocus();
            const int before = platform::ui::MessageBeepCount();
            // Without the selection the 7 would join 1234 instead of replacing it; Ctrl+A itself
            // must not beep either.
            platform::ui::PressKeyWithControl(*field, 'A');
            platform::ui::TypeIntoWindow(*field, "7");
            kept.push_back(d.ItemText(id));
            beeps.push_back(platform::ui::MessageBeepCount() - before);
        }
    }, IDOK, IDCANCEL);
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(kept.at(i), "7") << fields[i];
        EXPECT_EQ(beeps.at(i), 0) << fields[i];
    }
}

// Each picture has one flat colour, so a single pixel tells which one covers a spot, whether it is
// stretched or tiled.
TEST_F(BarEditChart, TheDialogPaintsItsBottomBarAndTitleBandPictures) {
    constexpr platform::ui::ColorRef kBar = platform::ui::Rgb(200, 0, 0);
    constexpr platform::ui::ColorRef kBand = platform::ui::Rgb(0, 0, 200);
    platform::CreateFolders("IMAGE\\DlgBkg");
    ASSERT_TRUE(platform::ui::Bitmap(8, 8, kBar).SaveFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp"));
    ASSERT_TRUE(platform::ui::Bitmap(8, 8, kBand).SaveFile("IMAGE\\DlgBkg\\cycle_dlg_BG.bmp"));
    platform::ui::ColorRef barPixel = 0, bandPixel = 0, bodyPixel = 0;
    Edit(1, [&](CModify_Data_Dialog& d) {
        // What the window shows, as the screen gets it.
        const platform::ui::Bitmap shown = platform::ui::RenderClientArea(d);
        const int height = d.ClientRect().Height();
        // Two rows above the bottom lies inside the 38-pixel bar, (5, 5) lies inside the band that
        // starts at (3, 3), and half the height is expected to be in neither.
        barPixel = shown.GetPixel(2, height - 2);
        bandPixel = shown.GetPixel(5, 5);
        bodyPixel = shown.GetPixel(2, height / 2);
    }, IDOK, IDCANCEL);
    EXPECT_EQ(barPixel, kBar) << "the bottom 38 pixels";
    EXPECT_EQ(bandPixel, kBand) << "the band from (3, 3), 23 pixels high";
    EXPECT_EQ(bodyPixel, platform::ui::Rgb(255, 255, 255));
}

TEST_F(BarEditChart, ADeleteShowsOneBarFewerOnScreen) {
    view->m_nCursorBar = 1;
    // Taken before the delete and required to exceed 1, so one bar fewer still leaves something on
    // screen.
    const int before = chart->m_nView7;
    ASSERT_GT(before, 1);
    {
        ScopedModalAnswer answer([&](Window& window) {
            if (dynamic_cast<Dialog&>(window).Template().id == CDlgWarn1::kTemplateId) return IDOK;
            return static_cast<int>(CModify_Data_Dialog::kDelete);
        });
        view->OnModifyData();
    }
    ASSERT_EQ(chart->m_aDayBars.size(), 2u);
    EXPECT_EQ(chart->m_nView7, before - 1) << "the manual count of bars on screen";
}

// Today's bar is built from the quote and is not a finished day. If the edit saved it, the next
// load would take it for a stored day, so the file must hold three bars while the chart shows
// four.
TEST_F(BarEditChart, SavingAnEditKeepsTodaysLiveBarOutOfTheFileSoItFollowsTradesAfterTheNextLoad) {
    // The clock and the quote come before OnCycleDay, which then adds the bar of the 9th with
    // close 1300.
    SetClock(2024, 1, 9, 10, 15);
    Quote({2024, 1, 9, 10, 15, 0, 1300, 1, 10, 500, 5000});
    view->OnCycleDay();
    ASSERT_EQ(Closes(), (std::vector<int32_t>{1000, 1100, 1200, 1300})) << "today's bar follows the quote";
    ASSERT_TRUE(chart->LastDayBarIsLive()) << chart->m_nLiveDayBarDate;
    Edit(1, [](CModify_Data_Dialog& d) {
        d.SetItemText(CModify_Data_Dialog::kClose, "11.50");
        d.SetItemText(CModify_Data_Dialog::kHigh, "12");
    });
    BarSeries file;
    int32_t markers[3] = {};
    // Reads the file directly through the store and not from the chart's list, which still ends
    // with the live bar.
    ASSERT_TRUE(TheStore().ReadDayFileMapped(SeriesFilePath(SERIES_DAY, chart->m_strMarket, "AU"), file, markers));
    std::vector<int32_t> fileCloses;
    for (const stock& bar : file) fileCloses.push_back(bar.close);
    EXPECT_EQ(fileCloses, (std::vector<int32_t>{1000, 1150, 1200})) << "the file holds the finished days";
    // The chart opens again, and a trade comes.
    view->OnCycleDay();
    Quote({2024, 1, 9, 10, 16, 0, 1350, 1, 10, 600, 6000});
    chart->RefreshLastDayBar();
    // The quote of 1350 replaces the close of the same day's bar, so the series stays at four
    // bars.
    EXPECT_EQ(Closes(), (std::vector<int32_t>{1000, 1150, 1200, 1350}));
    // The quote's 600 is a running total for the day: it replaces 500 and is not added to it.
    EXPECT_EQ(chart->m_aDayBars.back().volume, 600);
}
