// Indicators in the running terminal: the start chart's panes switched by
// the frame's indicator commands draw their curves and write their values,
// the choice dialog adds a pane, and the parameter sheet changes the
// periods the chart read from its parameter file and the page's colours.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BarButtonClick.h"
#include "ChartMenuPick.h"
#include "DevaAppFixture.h"
#include "GuestTerminalFixture.h"
#include "app/DevaApp.h"
#include "app/DlgSaveDefaultTpt.h"
#include "app/MainFrame.h"
#include "chart/ChartMessages.h"
#include "chart/DlgInsertIndex.h"
#include "chart/DrawGraphView.h"
#include "chart/IndexPropSheet.h"
#include "common/controls/ColorButton.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/ChildFrame.h"
#include "platform/Files.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Sixty days of a close that swings round a rising line, so that every
// oscillator moves.
std::vector<stock> SwingingDays() {
    // Months hold 28 days here, so the 60 bars run from 1 January to 4 March in rising order and
    // each date exists. The closes go in fours, two days above the line and two below: 30400,
    // 30450, 29700, 29750, then 30600. Open, high and low hang on the close by fixed offsets,
    // which keeps low < open < close < high in each bar.
    std::vector<stock> bars;
    for (int i = 0; i < 60; ++i) {
        stock bar{};
        bar.year = 2024;
        bar.month = static_cast<uint8_t>(1 + i / 28);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        bar.close = 30000 + 50 * i + (i % 4 < 2 ? 400 : -400);
        bar.open = bar.close - 100;
        bar.high = bar.close + 200;
        bar.low = bar.close - 300;
        bar.volume = 1000 + 10 * i;
        bar.amount = bar.volume * bar.close;
        bars.push_back(bar);
    }
    return bars;
}

// The chart's code gets the swinging days as its day file and shows them.
bool ShowSwingingDays(CDrawGraphView& chart) {
    // The snapshot stored for the chart's own code goes to the writer along with the bars, so a
    // code without a snapshot ends the helper with false.
    tagQUOTE_SNAPSHOT snapshot{};
    if (!TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(chart.ViewInfo()->m_strCode)), &snapshot)) return false;
    int32_t markers[3] = {};
    if (TheStore().WriteSeriesFile(SwingingDays(), snapshot, SERIES_DAY, 0, markers) != 1) return false;
    // The file must be written before this switch to the day cycle, as the chart takes its bars
    // from the file; the first test then finds 60 of them.
    chart.OnCycleDay();
    return true;
}

// Pixels of the colour inside the pane's plot.
int PixelsInPane(CDrawGraphView& chart, const PANE& pane, ColorRef color) {
    // This counts what the buffer holds already and draws nothing itself, so a caller that changed
    // the chart directly calls DrawBuffer first. The rows are clamped to the buffer, since a
    // pane's rectangle may reach past it; the columns run over the buffer's whole width.
    const Bitmap& buffer = chart.CompositionBuffer();
    int count = 0;
    for (int y = std::max(pane.m_rcAlloc.top, 0); y < std::min(pane.m_rcAlloc.bottom, buffer.Height()); ++y)
        for (int x = 0; x < buffer.Width(); ++x) count += buffer.GetPixel(x, y) == color;
    return count;
}

// The texts the chart writes beside an indicator, one string for each value. The list is made with
// 40 entries for the chart to fill and then cut to the number it reports as written, so the size
// of the result is itself something to check.
std::vector<std::string> LatestValues(CDrawGraphView& chart, int id) {
    CDrawGraphView::TextList texts(40);
    int count = 0;
    const int written = chart.FormatIndexValues(id, texts, -1, &count, true);
    texts.resize(static_cast<size_t>(written));
    return texts;
}

// The frame's flag and the shown page's own, which decides whether its
// template is written again.
bool ShownPageModified(const CMainFrame& frame) {
    // The first page marked as selected decides. Both flags must be 1, so clearing either one
    // gives false, and so does a book without a selected page.
    for (const auto& page : frame.PageBook().Pages())
        if (page->m_bIsSel == 1) return frame.PageBook().ShownModify() == 1 && page->m_bModify == 1;
    return false;
}

// The parameter sheet opened by the analysis bar's 指标参数, the DIF swatch pressed
// (the colour dialog answers), the sheet closed with `answer`; the colour the
// swatch showed when the sheet opened.
ColorRef ChooseDifColor(CMainFrame& frame, int answer) {
    ColorRef shown = 0;
    // The answer has to be in place before the button is pressed, because the sheet is modal and
    // the lambda runs while it is open. If no sheet opens, the result stays 0; another kind of
    // window makes the reference cast throw.
    ScopedModalAnswer scoped([&](Window& window) {
        auto& swatch = dynamic_cast<CColorButton&>(*dynamic_cast<CIndex_PropSheet&>(window).Item(1069));
        // Read before the click, since the click opens the colour dialog and changes the swatch.
        // That dialog needs its own answer, set beforehand with AnswerColorDialogWith.
        shown = swatch.m_Color;
        swatch.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 3));
        swatch.SendMessage(WM_LBUTTONUP, 0, MakeLParam(3, 3));
        return answer;
    });
    PressToolBarButton(frame.ToolBars().AnalysisBar(), ID_INDEX_PARAM);
    return shown;
}

// Answers the standard colour dialog with `chosen` and leaves other kinds of dialog without a
// choice. The handler outlives this call, hence the capture by value, and it stays in force until
// a test sets nullptr.
void AnswerColorDialogWith(ColorRef chosen) {
    SetStandardDialogAnswerForTests([chosen](const StandardDialogRequest& request) {
        if (request.kind != StandardDialogKind::Color) return std::optional<StandardDialogChoice>();
        StandardDialogChoice choice;
        choice.color = chosen;
        return std::optional<StandardDialogChoice>(choice);
    });
}

// The parameter sheet opened by the analysis bar's 指标参数, its first period typed
// and the sheet closed with `answer`.
void TypeFirstPeriodInSheet(CMainFrame& frame, const char* text, int answer) {
    // The text goes in first and the sheet is closed afterwards, so with IDCANCEL a caller can
    // check that a typed period is dropped. Item 1098 is looked up on the sheet as it opens, so
    // the current indicator must be set before the call.
    ScopedModalAnswer scoped([text, answer](Window& window) {
        auto& sheet = dynamic_cast<CIndex_PropSheet&>(window);
        dynamic_cast<Edit*>(sheet.Item(1098))->SetText(text);
        return answer;
    });
    PressToolBarButton(frame.ToolBars().AnalysisBar(), ID_INDEX_PARAM);
}

}  // namespace

// One terminal is carried through all the steps, and each step builds on the panes the earlier
// ones left: RSI stays in pane 1, SAR replaces the averages in pane 0, and KDJ is appended at the
// end.
TEST_F(DevaAppTest, ChartPanesSwitchedToOscillatorsDrawAndWriteThemAndTheSheetChangesTheirPeriods) {
    ASSERT_TRUE(platform::CreateFolders("exp"));
    // Three little-endian 32-bit periods: 5, 10 and 20. The length 12 must be given, because a
    // string built from the literal alone would stop at the first zero, after one byte. The file
    // is written before the terminal starts, so that it is there when the chart looks for its
    // periods.
    ASSERT_TRUE(platform::WriteWholeFile("exp\\rsi_type.ar", std::string("\x05\0\0\0\x0a\0\0\0\x14\0\0\0", 12)));
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    // Registered before InitInstance, which shows the login dialog and would otherwise find nobody
    // to answer it.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    CDrawViewInfo& info = *chart->ViewInfo();

    // The start chart's days, from its day file.
    ASSERT_TRUE(ShowSwingingDays(*chart));
    ASSERT_EQ(info.m_pCurBars->size(), 60u);
    // The steps below index pane 1 directly, so the test stops here if the start chart has fewer
    // than two panes.
    ASSERT_GE(info.m_aPane.size(), 2u);

    // RSI into the second pane by the frame's command, with the file's periods.
    info.m_nCurPane = 1;
    ASSERT_TRUE(PickForPane(*chart, 1, 32953));
    EXPECT_EQ(info.m_aPane[1].m_nIndexId, INDICATOR_RSI);
    EXPECT_EQ(std::vector(info.m_IndexRSI.m_nDays, info.m_IndexRSI.m_nDays + 3), (std::vector<int32_t>{5, 10, 20}));
    // A 5-day RSI needs five day-to-day changes, thus six closes, for its first value: 60 bars
    // give 60 - 5 = 55 values.
    EXPECT_EQ(info.m_IndexRSI.m_arRsi[0].size(), 55u);
    // Picking the indicator computes its values; the buffer is drawn here so that the pixel count
    // below sees the new curve.
    chart->DrawBuffer();
    EXPECT_GT(PixelsInPane(*chart, info.m_aPane[1], chart->Palette().Color(33)), 20) << "the first RSI line";
    const std::vector<std::string> rsi = LatestValues(*chart, INDICATOR_RSI);
    ASSERT_EQ(rsi.size(), 3u);
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // text begins with the label.
    EXPECT_EQ(rsi[0].rfind("RSI1:", 0), 0u) << rsi[0];

    // SAR into the price pane.
    info.m_nCurPane = 0;
    ASSERT_TRUE(PickForPane(*chart, 0, 33015));
    EXPECT_EQ(info.m_aPane[0].m_nIndexId, INDICATOR_SAR);
    // SAR runs over windows of 20 whole bars, so its first value falls on the 20th bar and 41
    // remain. RSI has one value fewer for the same period, because it counts changes between bars.
    EXPECT_EQ(info.m_IndexSAR.m_arValue.size(), 60u - 20 + 1);
    const std::vector<std::string> sar = LatestValues(*chart, INDICATOR_SAR);
    ASSERT_EQ(sar.size(), 1u);
    EXPECT_EQ(sar[0].rfind("SAR:", 0), 0u) << sar[0];

    // The choice dialog adds a KDJ pane and marks the page modified; cancelled, it leaves both alone.
    info.m_nCurPane = 1;
    const size_t panesBefore = info.m_aPane.size();
    // Cleared first, so that a mark found afterwards comes from the dialog and not from the
    // indicator switches above.
    frame.PageBook().SetModify(0);
    {
        ScopedModalAnswer answer([](Window&) { return IDCANCEL; });
        ASSERT_TRUE(PickForPane(*chart, 1, ID_INSERT_PANE));
    }
    EXPECT_EQ(info.m_aPane.size(), panesBefore);
    EXPECT_FALSE(ShownPageModified(frame));
    {
        ScopedModalAnswer answer([](Window& window) {
            auto& dialog = dynamic_cast<CDlg_InsertIndex&>(window);
            // The list counts its rows from 0 and the indicator ids start one higher, so the row
            // is the id less one; the new pane's id below confirms the match.
            dialog.m_listIndex.SetCurSel(INDICATOR_KDJ - 1);
            return IDOK;
        });
        ASSERT_TRUE(PickForPane(*chart, 1, ID_INSERT_PANE));
    }
    // This must hold before back() is read: the new pane goes to the end, and without it back()
    // would be one of the old panes.
    ASSERT_EQ(info.m_aPane.size(), panesBefore + 1);
    EXPECT_EQ(info.m_aPane.back().m_nIndexId, INDICATOR_KDJ);
    EXPECT_TRUE(ShownPageModified(frame));
    // KDJ's window is 9 bars, each value needing a full one: 60 - 9 + 1 = 52.
    EXPECT_EQ(info.m_IndexKDJ.m_arK.size(), 60u - 9 + 1);
    chart->DrawBuffer();
    EXPECT_GT(PixelsInPane(*chart, info.m_aPane.back(), chart->Palette().Color(40)), 20) << "K";

    // The sheet changes RSI's first period; the pane follows, the file keeps it and the page is
    // marked modified. Cancelled, the sheet changes nothing.
    info.m_nCurPane = 1;
    // The KDJ pane was added in between, so pane and indicator are both set back to RSI; the sheet
    // then shows RSI's periods and item 1098 is the first of them.
    info.m_nCurIndex = INDICATOR_RSI;
    frame.PageBook().SetModify(0);
    // 7 differs from the present 5 and from the 8 accepted next, so a cancelled value that slipped
    // through would be noticed.
    TypeFirstPeriodInSheet(frame, "7", IDCANCEL);
    EXPECT_EQ(info.m_IndexRSI.m_nDays[0], 5);
    EXPECT_FALSE(ShownPageModified(frame));
    TypeFirstPeriodInSheet(frame, "8", IDOK);
    EXPECT_EQ(info.m_IndexRSI.m_nDays[0], 8);
    // The curve is computed again with the new period, not just relabelled: 60 - 8 = 52 values
    // where there were 55.
    EXPECT_EQ(info.m_IndexRSI.m_arRsi[0].size(), 52u);
    // The whole file is compared: the first number has become 8, while 10 and 20 are written back
    // unchanged.
    EXPECT_EQ(platform::ReadWholeFile("exp\\rsi_type.ar"), std::string("\x08\0\0\0\x0a\0\0\0\x14\0\0\0", 12));
    EXPECT_TRUE(ShownPageModified(frame));

    // The MA page shows each line's kind and price and takes the ones chosen.
    info.m_nCurPane = 0;
    info.m_nCurIndex = INDICATOR_MA;
    // The second average gets a kind of its own, so that the 2 read from the sheet must have come
    // from this line's settings.
    info.m_IndexMA[1].m_nMaType = 2;
    // -1 is no expected selection, so the checks fail if the sheet does not open.
    int shownKind = -1, shownPrice = -1;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto& sheet = dynamic_cast<CIndex_PropSheet&>(window);
            auto& kind = dynamic_cast<ComboBox&>(*sheet.Item(1173));
            auto& price = dynamic_cast<ComboBox&>(*sheet.Item(1174));
            // Both boxes are read before they are changed. Their row numbers are the stored values
            // themselves, without an offset: row 1 becomes m_nMaType 1 and row 0 becomes
            // m_nPriceType 0.
            shownKind = kind.GetCurSel();
            shownPrice = price.GetCurSel();
            kind.SetCurSel(1);
            price.SetCurSel(0);
            return IDOK;
        });
        PressToolBarButton(frame.ToolBars().AnalysisBar(), ID_INDEX_PARAM);
    }
    EXPECT_EQ(shownKind, 2);
    EXPECT_EQ(shownPrice, 3) << "close";
    EXPECT_EQ(info.m_IndexMA[1].m_nMaType, 1);
    EXPECT_EQ(info.m_IndexMA[1].m_nPriceType, 0);
    EXPECT_EQ(info.m_IndexMA[0].m_nPriceType, 3) << "a line left alone keeps its price";

    // Nobody is there to answer while the terminal closes, so a modal window shown on the way out
    // gets OK.
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The same colour is chosen twice, first with the sheet cancelled and then with it accepted, so
// the two halves differ in the sheet's answer alone.
TEST_F(DevaAppTest, ASwatchChosenOnTheParameterSheetRepaintsThePaneInItAndStaysOutOfTheParameterFile) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    CChildFrame* page = CChildFrame::Holding(*chart);
    ASSERT_NE(page, nullptr);
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_TRUE(ShowSwingingDays(*chart));
    ASSERT_GE(info.m_aPane.size(), 2u);

    // MACD into the second pane; its DIF line (slot 17) gets a colour no scheme uses.
    info.m_nCurPane = 1;
    ASSERT_TRUE(PickForPane(*chart, 1, 32956));
    ASSERT_EQ(info.m_aPane[1].m_nIndexId, INDICATOR_MACD);
    const ColorRef before = chart->Palette().Color(17);
    const ColorRef chosen = Rgb(1, 254, 3);
    // If the scheme already used this colour, the pixel counts and the comparisons with `before`
    // would prove nothing.
    ASSERT_NE(before, chosen);
    // One handler serves both openings of the sheet below; it is taken away at the end of the
    // test.
    AnswerColorDialogWith(chosen);
    // The colour dialog is accepted here and the sheet around it is cancelled, so the new colour
    // reaches the swatch and must go no further.
    EXPECT_EQ(ChooseDifColor(frame, IDCANCEL), before) << "the swatch shows the pane's colour";
    EXPECT_EQ(page->m_Colors.m_PageColor[17], before) << "Cancel keeps the page's colour";
    EXPECT_EQ(PixelsInPane(*chart, info.m_aPane[1], chosen), 0);

    ChooseDifColor(frame, IDOK);
    EXPECT_EQ(page->m_Colors.m_PageColor[17], chosen);
    EXPECT_EQ(chart->Palette().Color(17), chosen);
    // No DrawBuffer comes before this count: accepting the sheet has to repaint the chart by
    // itself.
    EXPECT_GT(PixelsInPane(*chart, info.m_aPane[1], chosen), 20) << "the DIF line repainted in the chosen colour";
    EXPECT_TRUE(ShownPageModified(frame));
    // The parameter file holds the periods alone (signal, short, long).
    EXPECT_EQ(platform::ReadWholeFile("exp\\macd_type.ar"), std::string("\x09\0\0\0\x0c\0\0\0\x1a\0\0\0", 12));

    SetStandardDialogAnswerForTests(nullptr);
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The page is saved once, then its file is reopened under two format versions. The loop checks the
// stored indicator, the page's colour table, the chart's palette and the painted pixels each time.
TEST_F(DevaAppTest, ASavedPageCarriesTheSheetsColourAndAPageOfTheOlderFormatOpensWithIt) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT");
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(ShowSwingingDays(*chart));
    chart->ViewInfo()->m_nCurPane = 1;
    ASSERT_TRUE(PickForPane(*chart, 1, 32956));
    const ColorRef scheme = chart->Palette().Color(17);
    const ColorRef chosen = Rgb(1, 254, 3);
    ASSERT_NE(scheme, chosen);
    AnswerColorDialogWith(chosen);
    ChooseDifColor(frame, IDOK);
    SetStandardDialogAnswerForTests(nullptr);

    // Saved in place: the page block holds the chosen DIF colour in its slot.
    {
        // OK goes to the save dialog alone; another window gets Cancel, so an unexpected question
        // is not agreed to by accident.
        ScopedModalAnswer yes([](Window& window) { return dynamic_cast<CDlgSaveDefaultTpt*>(&window) ? IDOK : IDCANCEL; });
        ASSERT_EQ(frame.PageBook().OnFileSave(), 1);
    }
    const std::string path = "TPT\\DEFAULT_TPT\\MAIN.TPT";
    std::optional<std::string> file = platform::ReadWholeFile(path);
    ASSERT_TRUE(file);
    uint32_t stored = 0;
    // The colours start at byte 32 + 10 = 42 and take 4 bytes each, so slot 17 is at 42 + 68 =
    // 110. That is not a multiple of 4, which is why the value is copied out and not read through
    // a pointer.
    std::memcpy(&stored, file->data() + 32 + 10 + 4 * 17, 4);
    EXPECT_EQ(stored, chosen);

    // Closes the section's pages first, so that opening MAIN.TPT builds it from the file again,
    // and lets pending events run before asking for the chart. It gives null if the pages do not
    // close. The earlier `chart` belongs to a closed page after the first call and must not be
    // used.
    const auto reopen = [&frame]() -> CDrawGraphView* {
        if (!frame.PageBook().CloseSectionPages(frame.PageBook().Section())) return nullptr;
        frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, "MAIN.TPT");
        ProcessPendingEvents();
        return frame.PageBook().ActiveChart();
    };
    struct Case {
        const char* what;
        char version;
        ColorRef shown;
    };
    const Case cases[] = {
        {"the current format opens with the chosen colour", 12, chosen},
        {"the older format takes its indicator colours", 11, chosen},
    };
    // Byte 7 of the file holds the format version. Each round changes that byte in the copy read
    // above and writes the copy back, so the colours are identical in both cases and just the
    // version differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*file)[7] = c.version;
        ASSERT_TRUE(platform::WriteWholeFile(path, *file));
        CDrawGraphView* reopened = reopen();
        ASSERT_NE(reopened, nullptr);
        // The reopened chart is a new object, so it is given the days again; without curves there
        // would be no pixels to count.
        ASSERT_TRUE(ShowSwingingDays(*reopened));
        const CDrawViewInfo& info = *reopened->ViewInfo();
        // MACD must have come back from the file as well, or slot 17 would not be painted in this
        // pane.
        ASSERT_EQ(info.m_aPane.at(1).m_nIndexId, INDICATOR_MACD);
        EXPECT_EQ(CChildFrame::Holding(*reopened)->m_Colors.m_PageColor[17], c.shown);
        EXPECT_EQ(reopened->Palette().Color(17), c.shown);
        EXPECT_GT(PixelsInPane(*reopened, info.m_aPane[1], c.shown), 20) << "the DIF line in that colour";
    }

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The whole road a person takes: the main pane clicked, the analysis bar's
// 指标参数 button, the first average's swatch and the sheet's OK button,
// Ctrl+S, then the page closed by another section's page and opened again
// from the 行情 menu, which reads it from its file.
TEST_F(GuestTerminalTest, AColourChosenOnTheSheetAndSavedIsTheColourThePageShowsWhenOpenedAgain) {
    StartApp();
    // The local reference hides the fixture's pointer of the same name, which is why it is reached
    // through this->.
    CMainFrame& frame = *this->frame;
    ASSERT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT");
    ASSERT_TRUE(ShowSwingingDays(*chart));
    ASSERT_NE(CChildFrame::Holding(*chart), nullptr);
    // By its window id: a new page may be made where the old one was freed.
    const auto before = CChildFrame::Holding(*chart)->Handle().id;
    // A reference into the chart's own pane list: it holds until the page is closed further down,
    // and the reopened page is asked for its pane afresh.
    const PANE& mainPane = chart->ViewInfo()->m_aPane.at(0);
    ASSERT_EQ(mainPane.m_nIndexId, INDICATOR_MA);
    const Point inMain{mainPane.m_rcAlloc.left + 100, (mainPane.m_rcAlloc.top + mainPane.m_rcAlloc.bottom) / 2};
    // The pane is chosen with a real click, 100 pixels in from its left edge and halfway down,
    // instead of by setting m_nCurPane as the tests above do.
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(inMain.x, inMain.y));
    chart->SendMessage(WM_LBUTTONUP, 0, MakeLParam(inMain.x, inMain.y));
    ASSERT_EQ(chart->ViewInfo()->m_nCurPane, 0);

    constexpr int kFirstAverageSlot = 10;
    const ColorRef scheme = chart->Palette().Color(kFirstAverageSlot);
    const ColorRef chosen = Rgb(1, 254, 3);
    ASSERT_NE(scheme, chosen);
    AnswerColorDialogWith(chosen);
    bool sheetShown = false;
    {
        ScopedModalAnswer answer([&sheetShown](Window& window) {
            auto* sheet = dynamic_cast<CIndex_PropSheet*>(&window);
            // A window other than the sheet is cancelled and leaves sheetShown false, which the
            // check after the block reports.
            if (!sheet) return IDCANCEL;
            sheetShown = true;
            auto& swatch = dynamic_cast<CColorButton&>(*sheet->Item(1077));  // MA1's swatch
            swatch.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 3));
            swatch.SendMessage(WM_LBUTTONUP, 0, MakeLParam(3, 3));
            // The sheet is closed with its own OK command. The cast makes this return an int like
            // the other one, since a lambda without a stated return type needs them to agree.
            return static_cast<int>(CIndex_PropSheet::kOkCommand);
        });
        // The press below names the button by its id, so this first makes sure that a person could
        // see and press it.
        ASSERT_FALSE(frame.ToolBars().AnalysisBar().ButtonRect(32931).IsEmpty()) << "the button shows";
        ASSERT_TRUE(frame.ToolBars().AnalysisBar().IsButtonEnabled(32931));
        frame.ToolBars().AnalysisBar().PressButton(32931);
        // Events are run inside the block, while the answer for the sheet is still in force.
        ProcessPendingEvents();
    }
    SetStandardDialogAnswerForTests(nullptr);
    ASSERT_TRUE(sheetShown);
    ASSERT_EQ(chart->Palette().Color(kFirstAverageSlot), chosen);
    EXPECT_GT(PixelsInPane(*chart, mainPane, chosen), 20) << "the first average in the chosen colour";
    {
        ScopedModalAnswer saveInPlace([](Window& window) { return dynamic_cast<CDlgSaveDefaultTpt*>(&window) ? IDOK : IDCANCEL; });
        PressKeyWithControl(*chart, 'S');
    }
    EXPECT_EQ(frame.PageBook().ShownModify(), 0) << "saved";

    // Going to another page of the same menu takes MAIN.TPT off the screen; coming back must then
    // read the saved file, not a page still holding the colour in memory.
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "行情", "我的页面"));
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().ShownPageName(), "MINE.TPT");
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "行情", "综合行情"));
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT");
    CDrawGraphView* reopened = frame.PageBook().ActiveChart();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(CChildFrame::Holding(*reopened), nullptr);
    EXPECT_NE(CChildFrame::Holding(*reopened)->Handle().id, before) << "a new page, built from the file";
    ASSERT_TRUE(ShowSwingingDays(*reopened));
    EXPECT_EQ(reopened->Palette().Color(kFirstAverageSlot), chosen);
    EXPECT_GT(PixelsInPane(*reopened, reopened->ViewInfo()->m_aPane.at(0), chosen), 20)
        << "the first average painted in the saved colour";
}

// The analysis bar's 指标参数 opens the sheet whose tab strip is the
// program's own tab control, drawn from the shipped tab skins and hidden
// under the sheet's face.
TEST_F(GuestTerminalTest, TheSheetOpenedFromTheAnalysisBarHasItsTabStripDrawnFromTheTabSkinsAndHidden) {
    StartApp();
    const std::optional<Bitmap> skin = Bitmap::LoadFile("IMAGE\\newstab\\p_Tab_bg_current.bmp");
    ASSERT_TRUE(skin.has_value()) << "the skin comes with the program";
    const PANE& mainPane = chart->ViewInfo()->m_aPane.at(0);
    const Point inMain{mainPane.m_rcAlloc.left + 100, (mainPane.m_rcAlloc.top + mainPane.m_rcAlloc.bottom) / 2};
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(inMain.x, inMain.y));
    chart->SendMessage(WM_LBUTTONUP, 0, MakeLParam(inMain.x, inMain.y));
    // Both flags start at the value the test rejects, so neither check can pass unless the sheet
    // was really examined.
    bool painted = false, shown = true;
    std::optional<Bitmap> strip;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto* sheet = dynamic_cast<CIndex_PropSheet*>(&window);
            if (!sheet) return IDCANCEL;
            painted = sheet->TabPainter() == &sheet->m_tab;
            shown = sheet->IsTabStripShown();
            // The strip is rendered while the sheet is open and kept in a bitmap of the test's
            // own, which can be examined after the sheet has closed.
            strip = sheet->RenderTabStrip();
            return static_cast<int>(CIndex_PropSheet::kCancelCommand);
        });
        frame->ToolBars().AnalysisBar().PressButton(32931);
        ProcessPendingEvents();
    }
    ASSERT_TRUE(strip.has_value()) << "the sheet opened";
    EXPECT_TRUE(painted);
    EXPECT_FALSE(shown) << "the sheet shows its pages without the strip";
    // These sizes keep the sampled point inside the strip: x = 4 needs more than 4 columns, and
    // Height() - 3 is at least 2.
    ASSERT_GT(strip->Width(), 8);
    ASSERT_GT(strip->Height(), 4);
    // The row is counted from the bottom in both bitmaps, so the comparison does not rest on strip
    // and skin having the same height.
    EXPECT_EQ(strip->GetPixel(4, strip->Height() - 3), skin->GetPixel(4, skin->Height() - 3))
        << "the current tab on its skin";
    // The text's exact place is left open: one pixel in the selected tab's text colour anywhere on
    // the strip is enough.
    int teal = 0;
    for (int y = 0; y < strip->Height(); ++y)
        for (int x = 0; x < strip->Width(); ++x) teal += strip->GetPixel(x, y) == CColorTabCtrl::kSelectedText;
    EXPECT_GT(teal, 0) << "参数属性表 in the current tab's colour";
}

// Both indicators go through the same loop. The sheet is accepted unchanged, so what the chart and
// the files hold afterwards is what the fields showed on opening.
TEST_F(DevaAppTest, TheSarPageShowsItsTwoUnusedFieldsAndTheMassPageHandsItsHiddenOneToTheChart) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_TRUE(ShowSwingingDays(*chart));
    ASSERT_GE(info.m_aPane.size(), 2u);
    struct Case {
        const char* what;
        uint32_t command;
        int id;
        size_t pane;  // SAR goes with the prices
        std::vector<std::pair<uint32_t, bool>> edits;  // id, shown
        std::string shown;                             // their texts, joined
    };
    const Case cases[] = {
        {"SAR: its days, then D: and K:", 33015, INDICATOR_SAR, 0, {{1121, true}, {1446, true}, {1445, true}}, "20 3 3"},
        {"MASS: its days and the hidden field", 33021, INDICATOR_MASS, 1, {{1138, true}, {1139, false}}, "27 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info.m_nCurPane = static_cast<int>(c.pane);
        ASSERT_TRUE(PickForPane(*chart, c.pane, c.command));
        ASSERT_EQ(info.m_aPane[c.pane].m_nIndexId, c.id);
        std::string shown;
        std::vector<bool> visible;
        // Made anew in each round and released at its end, as it writes into that round's `shown`
        // and `visible`.
        ScopedModalAnswer answer([&](Window& window) {
            auto& sheet = dynamic_cast<CIndex_PropSheet&>(window);
            for (const auto& [id, expected] : c.edits) {
                Window* edit = sheet.Item(id);
                // A missing field cancels the sheet and leaves the joined text short, so the
                // comparison below fails instead of a null pointer being used.
                if (!edit) return IDCANCEL;
                // A space goes before each text but the first, so SAR's fields 20, 3 and 3 become
                // "20 3 3".
                shown += (shown.empty() ? "" : " ") + edit->Text();
                visible.push_back(edit->IsVisible());
            }
            return IDOK;
        });
        PressToolBarButton(frame.ToolBars().AnalysisBar(), ID_INDEX_PARAM);
        EXPECT_EQ(shown, c.shown);
        std::vector<bool> wanted;
        for (const auto& edit : c.edits) wanted.push_back(edit.second);
        EXPECT_EQ(visible, wanted);
    }
    // The hidden field's 10 reaches the chart when the sheet is accepted, although the user cannot
    // see it and the file below leaves it out.
    EXPECT_EQ(info.m_IndexMASS.m_nParam2, 10);
    // Four bytes holding 20: the two 3s shown on the page are not stored.
    EXPECT_EQ(platform::ReadWholeFile("exp\\sar_type.ar"), std::string("\x14\0\0\0", 4)) << "SAR's days alone";
    EXPECT_EQ(platform::ReadWholeFile("exp\\mass_type.ar"), std::string("\x1b\0\0\0", 4)) << "MASS's days alone";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
