// The start chart driven as a user drives it in the running terminal: the
// keys and the wheel zoom and scroll it, the pointer moves its crosshair
// and the page's data tip, a right click chooses a pane and its menu puts
// an indicator into it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ChartMenuPick.h"
#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "chart/FloatingTip.h"
#include "chart/IndexInfoWnd.h"
#include "chart/SetYCoordinateDlg.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/ChildFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Builds 300 bars whose close climbs 40 a bar, with a swing of 300 up for three bars and 300 down
// for the next three: bar 0 closes at 30300, bar 3 at 29820, bar 299 at 41660. The climb matters
// to the range test, which expects older bars to lie lower.
std::vector<stock> ThreeHundredDays() {
    std::vector<stock> bars;
    for (int i = 0; i < 300; ++i) {
        stock bar{};
        // Months of 28 days keep each date valid and distinct; bar 299 falls on 20 November 2023,
        // so the year does not advance within these 300 bars.
        bar.year = static_cast<int16_t>(2023 + i / 336);
        bar.month = static_cast<uint8_t>(1 + (i / 28) % 12);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        bar.close = 30000 + 40 * i + (i % 6 < 3 ? 300 : -300);
        // The open is 150 below the close, so each bar has a body with height for the pointer to
        // land on, and the high and low reach 400 beyond it.
        bar.open = bar.close - 150;
        bar.high = bar.close + 400;
        bar.low = bar.open - 400;
        bar.volume = 1000 + 7 * i;
        bar.amount = bar.volume * bar.close;
        bars.push_back(bar);
    }
    return bars;
}

// Nothing runs Start automatically: each test calls it first, because the helpers dereference info
// and chart, which are null until then.
class ChartInputApp : public DevaAppTest {
protected:
    void Start() {
        peers = StartPeers({"HKEX", "SHSE"});
        // The answer to the login dialog has to be in place before InitInstance, which the test
        // expects to return with the login done.
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        chart = frame->PageBook().ActiveChart();
        ASSERT_NE(chart, nullptr);
        info = chart->ViewInfo();
        tagQUOTE_SNAPSHOT snapshot{};
        // The snapshot belongs to the code the chart already shows, so the bars written with it
        // are the ones OnCycleDay then loads.
        ASSERT_TRUE(TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(info->m_strCode)), &snapshot));
        int32_t markers[3] = {};
        ASSERT_EQ(TheStore().WriteSeriesFile(ThreeHundredDays(), snapshot, SERIES_DAY, 0, markers), 1);
        chart->OnCycleDay();
        ASSERT_EQ(info->m_pCurBars->size(), 300u);
        // The tests address pane 0 as the price pane and pane 1 as the one below it, so both must
        // exist.
        ASSERT_GE(info->m_aPane.size(), 2u);
        // Painting lays out the plot rectangles and ranges that YOf and XOf read; without it they
        // would work from an earlier layout.
        chart->DrawBuffer();
    }
    const PANE& Pane(size_t i) const { return info->m_aPane[i]; }
    // A zero wParam says that no button or modifier key is held; the point travels packed in
    // lParam.
    void Send(uint32_t number, Point p) { chart->SendMessage(number, 0, MakeLParam(p.x, p.y)); }
    // Where a price of the price pane lies, as it was last painted.
    int YOf(double price) const {
        // m_fRangeScale is price units per pixel, so with a maximum of 42000 and a scale of 20, a
        // price of 41000 lies 50 pixels below the plot's top.
        const PANE& pane = Pane(0);
        return pane.m_rcPlot.top + static_cast<int>((pane.m_dRangeMax - price) / pane.m_fRangeScale);
    }
    int XOf(int bar) const {
        // m_nView4 is the first bar shown, and the sum of m_fView8 and m_nView5 is the step from
        // bar to bar: at a step of 8, the tenth bar after the first starts at left + 81.
        return Pane(0).m_rcPlot.left +
               static_cast<int>((bar - info->m_nView4) * (info->m_fView8 + static_cast<float>(info->m_nView5))) + 1;
    }

    // Members are destroyed in reverse order, so the application goes before the peers it talks
    // to. The raw pointers below are borrowed from the application and must not be used after it.
    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
    CDrawGraphView* chart = nullptr;
    CDrawViewInfo* info = nullptr;
};

}  // namespace

TEST_F(ChartInputApp, KeysAndTheWheelZoomAndScrollTheChartAndItShowsTheNewWindow) {
    Start();
    const int requested = info->m_nView7;
    // Leaves more than 20 bars after the key takes 40 away.
    ASSERT_GT(requested, 60);
    chart->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(info->m_nView7, requested - 40);
    EXPECT_EQ(info->m_nView6, requested - 40) << "the composition lays out the narrower window";
    // The wheel delta sits in the high word as a signed 16-bit value; the cast keeps the bits of
    // -120, one notch towards the user.
    chart->SendMessage(WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint16_t>(-120)), 0);
    // The zoom may arrive only after further events, so the test pumps them; the check below
    // reports a wait that ran out.
    ProcessEventsUntil([&] { return info->m_nView7 == requested; });
    EXPECT_EQ(info->m_nView7, requested) << "a notch down zooms out again";
    chart->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(info->m_nView4, 0) << "home shows the oldest bars";
    chart->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(info->m_nView4 + info->m_nView6, 300) << "end shows the newest";
}

TEST_F(ChartInputApp, ThePointerMovesTheCrosshairOverTheBarAndTheTipOfThePageShowsItsPrices) {
    Start();
    CMyTipWnd& tip = frame->PageBook().ShownFrame()->ChartTip();
    // Ten bars before the end of the window: with bars up to 299 showing, this is bar 290.
    const int bar = info->m_nView4 + info->m_nView6 - 10;
    const stock& record = (*info->m_pCurBars)[static_cast<size_t>(bar)];

    // The crosshair off: the pointer on the bar's body feeds the tip.
    const Point onBody{XOf(bar) + 1, YOf((record.open + record.close) / 2.0)};
    Send(WM_MOUSEMOVE, onBody);
    ASSERT_TRUE(tip.Shown()) << "the tip for the bar under the pointer";
    EXPECT_EQ(tip.Bar(), bar);
    EXPECT_TRUE(tip.IsVisible());
    ASSERT_GE(tip.LineCount(), 7);
    EXPECT_EQ(tip.Line(4), "收:" + std::string(FormatScaledPrice(record.close, chart->Decimals())));
    // Same bar, but one pixel under the plot's top, so only the height of the pointer changes.
    Send(WM_MOUSEMOVE, Point{onBody.x, Pane(0).m_rcPlot.top + 1});
    EXPECT_FALSE(tip.Shown()) << "above the bar's high the tip goes";

    // F3: the cross stands on the bar's centre with its labels.
    chart->SendMessage(WM_KEYDOWN, VK_F3, 0);
    ASSERT_TRUE(chart->CrosshairOn());
    EXPECT_FALSE(tip.Shown()) << "the crosshair hides the tip";
    Send(WM_MOUSEMOVE, onBody);
    EXPECT_EQ(chart->m_nCursorBar, bar);
    chart->Invalidate(false);
    // Forces the paint now, so that the back buffer read next already holds the cross.
    chart->UpdateWindow();
    const Bitmap& shown = chart->BackBuffer();
    const Bitmap& composed = chart->CompositionBuffer();
    const Point cross = chart->CursorPoint();
    const Rect area = chart->ChartRect();
    // Stepping 25 pixels down leaves the horizontal line, so a differing pixel can only come from
    // the vertical one.
    const int probeY = cross.y + 25;
    // The back buffer uses window coordinates while the composition starts at the chart's corner,
    // hence the subtraction of the area's left and top.
    EXPECT_NE(shown.GetPixel(cross.x, probeY), composed.GetPixel(cross.x - area.left, probeY - area.top))
        << "the vertical line of the cross";
    EXPECT_EQ(shown.GetPixel(cross.x + 3, probeY), composed.GetPixel(cross.x + 3 - area.left, probeY - area.top))
        << "beside it the chart as composed";
    // The parts are not padded with zeros: 3 May reads 2023.5.3.
    EXPECT_EQ(chart->CursorTimeText(),
              std::to_string(record.year) + "." + std::to_string(record.month) + "." + std::to_string(record.day));

    // The page's indicator-value window follows the cross and goes with it.
    CIndexInfoWnd& values = frame->PageBook().ShownFrame()->IndexInfo();
    EXPECT_TRUE(values.Shown());
    EXPECT_TRUE(values.IsVisible());
    EXPECT_EQ(values.Bar(), bar);
    ASSERT_GT(values.Lines().size(), 8u);
    EXPECT_EQ(values.Lines()[4], "收:" + std::string(FormatScaledPrice(record.close, chart->Decimals())));
    chart->SendMessage(WM_KEYDOWN, VK_F3, 0);
    EXPECT_FALSE(chart->CrosshairOn());
    EXPECT_FALSE(values.IsVisible());
}

TEST_F(ChartInputApp, ARightClickChoosesThePaneAndItsMenuPutsTheIndicatorIntoIt) {
    Start();
    // Starts from the other pane, so that the 1 expected below can only come from the click.
    info->m_nCurPane = 0;
    const Point inLower{Pane(1).m_rcPlot.left + 50, Pane(1).m_rcPlot.top + 20};
    bool offered = false;
    // The answer returns the RSI command whether or not the menu lists it, so offered records
    // separately if a submenu holds the item. The lambda refers to a local, which is why it is
    // removed before the test ends.
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        for (int position = 0; position < menu.ItemCount(); ++position)
            if (const Menu* sub = menu.SubMenu(position))
                for (int item = 0; item < sub->ItemCount(); ++item) offered = offered || sub->ItemId(item) == 32953;
        return 32953;  // "RSI  相对强弱指标"
    });
    Send(WM_RBUTTONDOWN, inLower);
    EXPECT_EQ(info->m_nCurPane, 1) << "the press chose the lower pane";
    Send(WM_RBUTTONUP, inLower);
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered) << "the chart's menu lists the indicators";
    EXPECT_EQ(Pane(1).m_nIndexId, INDICATOR_RSI);
    EXPECT_EQ(Pane(0).m_nIndexId, INDICATOR_MA) << "the price pane keeps its averages";
    EXPECT_FALSE(info->m_IndexRSI.m_arRsi[0].empty()) << "the chart computed what it shows";

    // A left press on the price pane makes it current again; MA cannot go there twice.
    Send(WM_LBUTTONDOWN, Point{Pane(0).m_rcPlot.left + 50, Pane(0).m_rcPlot.top + 20});
    Send(WM_LBUTTONUP, Point{Pane(0).m_rcPlot.left + 50, Pane(0).m_rcPlot.top + 20});
    EXPECT_EQ(info->m_nCurPane, 0);
}

TEST_F(ChartInputApp, CtrlYSetsTheCurrentPanesRangeItStaysThroughRepaintsUntilCtrlDOrAnotherIndicatorAndThePricePaneStaysAutomatic) {
    Start();
    info->m_nCurPane = 1;
    chart->DrawBuffer();
    const double automaticMin = Pane(1).m_dRangeMin, automaticMax = Pane(1).m_dRangeMax;
    ASSERT_LT(automaticMin, automaticMax);
    double shownTop = 0, shownBottom = 0, typedTop = 0, typedBottom = 0;
    int asked = 0;
    {
        // Answers dialogs only within this block. Any window other than the range dialog is
        // cancelled and not counted.
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CSetYCoordinateDlg*>(&window);
            if (!dialog) return IDCANCEL;
            ++asked;
            shownTop = std::stod(dialog->Item(CSetYCoordinateDlg::kTopEdit)->Text());
            shownBottom = std::stod(dialog->Item(CSetYCoordinateDlg::kBottomEdit)->Text());
            // Wider than the automatic range, as a chart of several panes requires.
            typedTop = std::floor(shownTop * 2 + 10);
            // Rounding down to whole numbers lets the values pass through text unchanged: a shown
            // top of 5000.5 gives 10011, a bottom of 0 gives -10.
            typedBottom = std::floor(shownBottom - 10);
            dialog->Item(CSetYCoordinateDlg::kTopEdit)->SetText(std::to_string(typedTop));
            dialog->Item(CSetYCoordinateDlg::kBottomEdit)->SetText(std::to_string(typedBottom));
            return IDOK;
        });
        PressKeyWithControl(*chart, 'Y');
    }
    ASSERT_EQ(asked, 1) << "the range dialog of the current pane";
    ASSERT_GT(shownTop, 0);
    // The dialog may show the range in a larger unit than the pane stores. With a maximum of
    // 3000000 shown as 3000 the scale is 1000, and a typed 6010 must be stored as 6010000.
    const double scale = automaticMax / shownTop;
    EXPECT_DOUBLE_EQ(shownBottom * scale, automaticMin) << "the dialog shows the pane's range";
    const auto expectTyped = [&](const char* after) {
        EXPECT_DOUBLE_EQ(Pane(1).m_dRangeMax, typedTop * scale) << after;
        EXPECT_DOUBLE_EQ(Pane(1).m_dRangeMin, typedBottom * scale) << after;
        EXPECT_FLOAT_EQ(Pane(1).m_fRangeScale, static_cast<float>((typedTop - typedBottom) * scale) /
                                                   static_cast<float>(Pane(1).m_rcPlot.bottom - Pane(1).m_rcPlot.top))
            << after;
    };
    expectTyped("the key's repaint");
    chart->DrawBuffer();
    chart->DrawBuffer();
    expectTyped("two more repaints");
    // Read before scrolling, while the pane still shows the later, higher bars.
    const double priceMax = Pane(0).m_dRangeMax;
    chart->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    expectTyped("scrolled to other bars");
    EXPECT_LT(Pane(0).m_dRangeMax, priceMax) << "the price pane follows the older, lower bars";
    chart->SendMessage(WM_KEYDOWN, VK_END, 0);

    // Another indicator in the pane takes its own range; the typed one is gone.
    ASSERT_TRUE(PickForPane(*chart, 1, 32953));
    ASSERT_EQ(Pane(1).m_nIndexId, INDICATOR_RSI);
    EXPECT_NE(Pane(1).m_dRangeMax, typedTop * scale) << "RSI's own range, not the typed one";
    EXPECT_NE(Pane(1).m_dRangeMin, typedBottom * scale);
    // Puts the volume indicator back, since the final comparison is with the range read from this
    // pane at the start.
    ASSERT_TRUE(PickForPane(*chart, 1, 1079));
    ASSERT_EQ(Pane(1).m_nIndexId, INDICATOR_VOL);
    PressKeyWithControl(*chart, 'D');
    // The automatic range depends on the bars in view, so the window returns to the newest before
    // the comparison.
    chart->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_DOUBLE_EQ(Pane(1).m_dRangeMin, automaticMin) << "automatic again";
    EXPECT_DOUBLE_EQ(Pane(1).m_dRangeMax, automaticMax);
}
