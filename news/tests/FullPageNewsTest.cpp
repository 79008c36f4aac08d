// Full-page news: the .fpg records, the chooser's page ranges and typed
// numbers, and the pages a wide layout prints on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "news/FullPageNews.h"
#include "news/MyFullPage.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"
#include "ShippedInstallFile.h"

using namespace platform::ui;

namespace {

// One 82-byte record: the text padded to 80 bytes, then CR LF.
std::string Record(const std::string& text) {
    // The length is counted in bytes, not characters, so a Chinese text gets fewer blanks than its
    // character count suggests, and a text over 80 bytes would be cut. Record("x") is "x", 79
    // blanks and CR LF, 82 bytes in all.
    std::string line = text;
    line.resize(80, ' ');
    return line + "\r\n";
}

TEST(FullPageNews, RecordsBecomeLinesWithOneTrailingBlankAndAShortTailIsIgnored) {
    // The input is 3 x 82 + 50 = 296 bytes. The tail is shorter than a record, so it must give no
    // fourth line, not even a partial one.
    const std::string file = Record("恒生指数  收市") + Record("") + Record("x") + std::string(50, 'z');
    const std::vector<std::string> lines = FullPageLines(file);
    ASSERT_EQ(lines.size(), 3u) << "three whole records, the 50-byte tail left out";
    EXPECT_EQ(lines[0], "恒生指数  收市 ") << "one blank stays after the last character";
    EXPECT_EQ(lines[1], " ") << "a line of blanks is drawn as one blank";
    EXPECT_EQ(lines[2], "x ");
    // The two bytes that end a record are never shown.
    std::string full(80, 'a');
    // A record filled to its 80th byte has no padding, so its line ends without a blank. The
    // trailing blank seen above is therefore one kept from the padding, not one added to every
    // line.
    EXPECT_EQ(FullPageLines(full + "\r\n"), std::vector<std::string>{full});
}

TEST(FullPageNews, EachPageRangeListsTheNamesBetweenItsNumbers) {
    // "3000" stands just below the range that starts at S3001, so that case must come back empty,
    // while "00000" is no number to match but returns the whole list.
    const std::vector<std::string> names = {"0780", "0785", "0786", "0787", "0788", "3000"};
    struct Case {
        const char* code;
        std::vector<std::string> listed;
    } cases[] = {
        {"S0786 - S0787", {"0786", "0787"}},
        {"S0780", {"0780"}},
        {"S3001 - S3076", {}},
        {"00000", names},
    };
    for (const Case& c : cases) EXPECT_EQ(FullPageNamesInRange(names, c.code), c.listed) << c.code;
    // The two arrays are read by the same index, so an entry added to or removed from one must be
    // matched in the other.
    EXPECT_STREQ(kHongKongPageCodes[23], "00000");
    EXPECT_STREQ(kHongKongPageNames[23], "All");
}

TEST(FullPageNews, AWideLayoutPrintsOnAsManyPageColumnsAsItNeeds) {
    // 120 dots an inch: two dots a view unit, so a 1000-dot page holds 500 units.
    const Size printable{1000, 1400};
    // At scale 2 the sheet is 500 units wide and 700 high. Across, an exact fit costs no extra
    // page: 1000 units take two pages and 1001 take three. Down, 700 units already take two pages,
    // although the sheet itself is 700 units high.
    struct Case {
        int widest, contentHeight;
        int across, down;
    } cases[] = {
        {400, 500, 1, 1},
        {505, 500, 2, 1},   // just wider than a page
        {1000, 500, 2, 1},  // exactly two pages wide
        {1001, 700, 3, 2},
    };
    for (const Case& c : cases) {
        const PrintLayout layout = FullPagePrintLayout(printable, 120, c.widest, c.contentHeight);
        EXPECT_EQ(layout.scale, 2);
        EXPECT_EQ(layout.pagesAcross, c.across) << c.widest;
        EXPECT_EQ(layout.pagesDown, c.down) << c.contentHeight;
    }
}

// A fullpage folder of four layouts and the chooser answered by `pick`.
class MyFullPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        std::filesystem::create_directories(install.Path() / "fullpage");
        CopyShippedInstallFile(install.Path(), "strings.txt");
        // Each layout holds a single record with its own name. The tests here look only at the
        // file names, so the content just has to be well formed.
        for (const char* name : {"0780", "0786", "0787", "3000"})
            ASSERT_TRUE(platform::WriteWholeFile(std::string("fullpage\\") + name + ".fpg", Record(name)));
    }
    // Runs the chooser with `first` in its name box; what it returned.
    int Run(const std::string& first, const std::function<void(CMyFullPage&)>& pick, std::string& chosen) {
        CMyFullPage dialog;
        dialog.m_strName = first;
        // The handler gets every modal window opened while it is in scope, the chooser as well as
        // any notice the chooser raises. Its return value stands for the button pressed. After a
        // refusal the chooser is handed to it again, so `pick` can run more than once in one Run.
        ScopedModalAnswer scoped([&](Window& window) {
            if (auto* chooser = dynamic_cast<CMyFullPage*>(&window)) {
                pick(*chooser);
                return IDOK;
            }
            // A notice may keep its message in a child control, so the window's own text and that
            // of its children are joined into one entry. IDCANCEL then closes the notice.
            notices.push_back(window.Text());
            for (Window* child : window.Children()) notices.back() += child->Text();
            return IDCANCEL;
        });
        const int result = dialog.DoModal();
        // The name is read after DoModal has returned, so it is the one the chooser settled on and
        // not the raw text typed into the box.
        chosen = dialog.m_strName;
        return result;
    }
    // TearDown runs before the fixture's members are destroyed, so the table is reloaded while the
    // install folder still exists.
    void TearDown() override { ReloadStringTable(); }
    platform::ScopedInstallFolder install;
    std::vector<std::string> notices;
};

TEST_F(MyFullPageTest, AThreeDigitNumberGetsItsLeadingZeroAndAnUnknownOneIsRefused) {
    std::string chosen;
    EXPECT_EQ(Run("7", [](CMyFullPage& chooser) { chooser.NameEdit().SetText("786"); }, chosen), IDOK);
    EXPECT_EQ(chosen, "0786");
    EXPECT_TRUE(notices.empty());

    // The last layout of the folder is offered like the others.
    EXPECT_EQ(Run("", [](CMyFullPage& chooser) { chooser.NameEdit().SetText("3000"); }, chosen), IDOK);
    EXPECT_EQ(chosen, "3000");

    // The flag makes the second answer differ from the first. With "1234" typed each time, the
    // chooser would be refused over and over and DoModal would not return.
    bool refusedOnce = false;
    const int result = Run("", [&](CMyFullPage& chooser) {
        chooser.NameEdit().SetText(refusedOnce ? "0780" : "1234");
        refusedOnce = true;
    }, chosen);
    // This has to be an ASSERT, because the next line reads notices[0].
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("请选择一条正确的新闻"), std::string::npos);
    EXPECT_EQ(result, IDOK) << "the chooser stays open and takes a right name";
    EXPECT_EQ(chosen, "0780");
}

TEST_F(MyFullPageTest, ChoosingARangeListsItsLayoutsAndTypingSelectsTheFirstThatBegins) {
    std::string chosen;
    std::vector<std::string> listed;
    // -2 is neither a row nor the usual -1 for no selection, so a callback that did not run cannot
    // pass for a result.
    int selected = -2;
    Run("", [&](CMyFullPage& chooser) {
        EXPECT_EQ(chooser.NameList().GetCount(), 4) << "every layout at first";
        ChooseComboItem(chooser.TypeBox(), 4);  // "S0786 - S0787"
        for (int i = 0; i < chooser.NameList().GetCount(); ++i) listed.push_back(chooser.NameList().GetText(i));
        // The text is set after the range has narrowed the list. "0787" is row 1 of the two
        // entries left, whereas it would be row 2 among all four layouts.
        chooser.NameEdit().SetText("0787");
        selected = chooser.NameList().GetCurSel();
    }, chosen);
    EXPECT_EQ(listed, (std::vector<std::string>{"0786", "0787"}));
    EXPECT_EQ(selected, 1) << "typing selects the entry the text begins";
    EXPECT_EQ(chosen, "0787");
}

}  // namespace
