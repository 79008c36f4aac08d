// The pane buffer composed in place: each pane's frame is painted where the
// pane shows it, over the frames of the panes above that reach down into it
// and cut where the pane's part ends, and the composition keeps what the
// frames draw beyond the pane area. Layouts in which frames and indicators
// reach into their neighbours' parts are held, as the window shows them and
// as the whole composition holds them, to the pictures the chart gave when
// it drew every frame into the composition and copied each pane's part.
#include <gtest/gtest.h>

#include <functional>

#include "ChartViewFixture.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

struct Layout {
    const char* name;
    std::vector<std::pair<int, int>> panes;  // indicator and height
    std::function<void()> change;  // made once the chart shows, then composed again
    uint64_t window;
    uint64_t composition;
};

class PaneBufferInPlace : public ChartViewFixture {};

}  // namespace

TEST_F(PaneBufferInPlace, EachLayoutShowsWhatTheCopiedFramesShowed) {
    WriteBars(SERIES_DAY, UnevenDays(120));
    const Layout layouts[] = {
        {"price, volume and MACD: the time axis runs through every pane",
         {{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}}, nullptr,
         5791979250308748554ull, 5675407844954669834ull},
        {"short panes under a large scale font: their labels reach up into the pane above",
         {{INDICATOR_MA, 200}, {INDICATOR_VOL, 60}, {INDICATOR_RSI, 60}, {INDICATOR_MACD, 60}},
         [this] { palette.m_lfFonts[FONT_SCALE].height = -40; },
         9059472258393429655ull, 7023110408191239319ull},
        {"a pane too low for a scale between two others",
         {{INDICATOR_MA, 300}, {INDICATOR_VOL, 24}, {INDICATOR_MACD, 176}}, nullptr,
         18307541339799831246ull, 9751837938333594830ull},
        {"panes apart and overlapping: each part takes its own step from the composition",
         {{INDICATOR_MA, 250}, {INDICATOR_VOL, 150}, {INDICATOR_MACD, 150}},
         [this] {
             chart->m_aPane[1].m_rcAlloc.top += 25;
             chart->m_aPane[2].m_rcAlloc.top -= 30;
             chart->m_aPane[2].m_rcAlloc.left += 6;
         },
         386865996511932481ull, 7347985688434056769ull},
        {"the printing colours: the whole pane area taken from the pane buffer",
         {{INDICATOR_MA, 250}, {INDICATOR_VOL, 150}, {INDICATOR_OBV, 150}},
         [this] { palette.m_bPrintScheme = true; },
         1833153286513082746ull, 10745090483618541434ull},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        palette = DistinctPalette();
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        Panes(layout.panes);
        CreateView(800, 600);
        Bind();
        view->LoadCode("AU");
        if (layout.change) {
            layout.change();
            view->DrawBuffer();
        }
        view->Invalidate(false);
        view->UpdateWindow();
        EXPECT_EQ(ImageHash(view->BackBuffer()), layout.window);
        EXPECT_EQ(ImageHash(view->CompositionBuffer()), layout.composition);
    }
}

// The skin whose background is a picture: the pane buffer's parts take it
// from the composition, one row lower, as the copies of the frames did.
TEST_F(PaneBufferInPlace, ThePictureUnderThePanesShowsAsBefore) {
    WriteBars(SERIES_DAY, UnevenDays(80));
    Bitmap picture(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) picture.SetPixel(x, y, Rgb(x * 4, y * 5, (x + y) % 7 * 30));
    platform::CreateFolders(platform::InstallFolder() + "IMAGE");
    ASSERT_TRUE(picture.SaveFile(platform::InstallFolder() + "IMAGE\\h80.bmp"));
    g_nSkinType = 5;
    Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
    CreateView(800, 600);
    Bind();
    view->LoadCode("AU");
    view->Invalidate(false);
    view->UpdateWindow();
    EXPECT_EQ(ImageHash(view->BackBuffer()), 3237383187927219501ull);
    EXPECT_EQ(ImageHash(view->CompositionBuffer()), 16039076145290011437ull);
}
