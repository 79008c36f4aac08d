// The font dialog's categories and records, with the platform's font dialog
// answered in place of a person.
#include <gtest/gtest.h>

#include <memory>

#include "pages/PageViewType.h"
#include "pages/MyFontDlg.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Runs the font dialog with scripted answers. Every record gets its own height, -10 to -16 for the
// seven general fonts and -30 and -31 for the two news fonts, so a height seen in a test tells
// which record it came from.
class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        made = std::make_unique<CMyFontDlg>();
        for (size_t i = 0; i < dialog().m_Fonts.size(); ++i) dialog().m_Fonts[i].height = -10 - static_cast<int>(i);
        dialog().m_NewsFonts[0].height = -30;
        dialog().m_NewsFonts[1].height = -31;
    }
    // Both answers are set outside the dialog object and hold lambdas that may refer to a test's
    // local variables, so they are removed before another test can open a window.
    void TearDown() override {
        SetModalAnswerForTests(nullptr);
        SetStandardDialogAnswerForTests(nullptr);
    }
    // The answer runs while the dialog is open, and its return value becomes the result of
    // DoModal. A window of another class is closed with IDOK, so the script never acts on the
    // wrong one.
    int Run(std::function<int(CMyFontDlg&)> act) {
        SetModalAnswerForTests([act](Window& window) -> int {
            auto* shown = dynamic_cast<CMyFontDlg*>(&window);
            return shown ? act(*shown) : IDOK;
        });
        return dialog().DoModal();
    }
    // Packs the control's id and its notification into one WM_COMMAND, so the dialog's own
    // handlers run as they would for a real control.
    static void Command(CMyFontDlg& d, uint32_t id, uint32_t notify = 0) {
        d.SendMessage(WM_COMMAND, MakeWParam(id, notify), 0);
    }
    CMyFontDlg& dialog() { return *made; }
    std::unique_ptr<CMyFontDlg> made;  // made once the application exists
};

}  // namespace

// The view type given by the caller picks the category: 2 opens on the quote font, 3 on the two
// news fonts, and both 6 and a blank view on the six chart fonts.
TEST_F(FontDialogTest, EachCategoryListsItsFontsAndTheCallersViewChoosesTheFirst) {
    struct Case {
        int viewType;
        int category;
        int fonts;
    };
    for (const Case c : {Case{2, CMyFontDlg::kQuote, 1}, Case{3, CMyFontDlg::kNews, 2}, Case{6, CMyFontDlg::kChart, 6},
                         Case{PageViewType::Blank, CMyFontDlg::kChart, 6}}) {
        CMyFontDlg each;
        each.m_nInitCategory = c.viewType;
        SetModalAnswerForTests([&](Window& window) {
            auto* shown = dynamic_cast<CMyFontDlg*>(&window);
            EXPECT_EQ(shown->CurrentCategory(), c.category) << c.viewType;
            EXPECT_EQ(shown->m_wndFonts.GetCount(), c.fonts) << c.viewType;
            return IDCANCEL;
        });
        each.DoModal();
    }
}

TEST_F(FontDialogTest, TakingAFontChangesOnlyTheSelectedRecord) {
    Font chosen;
    chosen.height = -24;
    chosen.face = "黑体";
    Font asked;
    SetStandardDialogAnswerForTests([&](const StandardDialogRequest& request) -> std::optional<StandardDialogChoice> {
        asked = request.font;
        return StandardDialogChoice{0, chosen, {}};
    });
    const std::array<Font, 7> fonts = dialog().m_Fonts;
    EXPECT_EQ(Run([](CMyFontDlg& d) {
                  d.SelectCategory(CMyFontDlg::kChart);
                  // Row 3 of the chart category is record 4, because record 0 is the quote font
                  // and the chart's six start at record 1. Selecting a row from code is followed
                  // by an explicit LBN_SELCHANGE so that the dialog learns of it.
                  d.m_wndFonts.SetCurSel(3);
                  Command(d, CMyFontDlg::IDC_FONTS, LBN_SELCHANGE);
                  Command(d, CMyFontDlg::IDC_TAKE_FONT);
                  d.SelectCategory(CMyFontDlg::kNews);
                  d.m_wndFonts.SetCurSel(1);
                  Command(d, CMyFontDlg::IDC_FONTS, LBN_SELCHANGE);
                  Command(d, CMyFontDlg::IDC_TAKE_FONT);
                  return IDOK;
              }),
              IDOK);
    // The variable is overwritten on each request, so it holds the last one, for the second news
    // font.
    EXPECT_EQ(asked.height, -31) << "the platform's dialog opens on the selected font";
    for (size_t i = 0; i < fonts.size(); ++i)
        EXPECT_EQ(dialog().m_Fonts[i], i == 4 ? chosen : fonts[i]) << "the chart's fourth font is record 4: " << i;
    EXPECT_EQ(dialog().m_NewsFonts[1], chosen);
    EXPECT_EQ(dialog().m_NewsFonts[0].height, -30);

    // A cancelled platform dialog stores nothing.
    SetStandardDialogAnswerForTests([](const StandardDialogRequest&) { return std::optional<StandardDialogChoice>(); });
    Run([](CMyFontDlg& d) {
        d.SelectCategory(CMyFontDlg::kQuote);
        Command(d, CMyFontDlg::IDC_TAKE_FONT);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog().m_Fonts[0].height, -10);
}
