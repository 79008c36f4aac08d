// The frame's news categories: read with their colours when the frame is
// made, the colours written back when it goes, and the categories a new
// information pane takes from the templates the user picks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OnePageFixture.h"
#include "pages/PageViewType.h"
#include "feed/FeedMessages.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "pages/ChildFrame.h"
#include "pages/NewsView4.h"
#include "news/NewsCategoryTable.h"
#include "news/SetNewsType33.h"
#include "pages/NewsSettingsText.h"
#include "pages/PageMenus.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFeedPackets.h"

using namespace platform::ui;

namespace {

constexpr char kNewsTypes[] = "[A 财经]\r\nAA,要闻,\r\nAB,宏观,\r\n[B 期货]\r\nBA,铜,\r\nBB,铝,\r\n";

// Builds the bytes of a colour file with one entry: the group letter, a count of 1 as four raw
// bytes, then the entry as it lies in memory. For "BB" the letter is B. The array parameter takes
// only two-letter codes, and the name has to fit its field because its length is not checked.
std::string StoredColor(const char (&code)[3], const std::string& name, uint32_t color) {
    // Zeroed first, so the name ends in zeros and the unused bytes of the entry are the same in
    // each run.
    NEWS_TYPE_COLOR entry{};
    std::memcpy(entry.code, code, 2);
    std::memcpy(entry.name, name.data(), name.size());
    entry.color = color;
    int32_t count = 1;
    return std::string(1, code[0]) + std::string(reinterpret_cast<const char*>(&count), sizeof count) +
           std::string(reinterpret_cast<const char*>(&entry), sizeof entry);
}

// The letter serves as the name too; the tests tell big categories apart by letter only.
tagBigNewsCategory Big(char id, int selected, std::vector<tagNewsCategory> subs) {
    return {id, selected, std::string(1, id), std::move(subs)};
}

// Picks: the 26 selected flags of the big categories and, for A and B,
// those of their sub-categories, as one text.
std::string Selection(const std::vector<tagBigNewsCategory>& categories) {
    std::string text;
    for (const tagBigNewsCategory& big : categories) {
        text += big.m_nSelected ? big.m_cId : '.';
        // From C on a category adds one character and no brackets. With A fully selected, B
        // selected and only the second of B's two subs picked, the text starts "A(AB)B(.B)",
        // followed by 24 dots.
        if (big.m_cId > 'B') continue;
        text += '(';
        for (const tagNewsCategory& sub : big.m_aSub) text += sub.m_nSelected ? sub.m_cId : '.';
        text += ')';
    }
    return text;
}

NEWS_TITLE Title(int minute, char big, char sub, const std::string& text) {
    NEWS_TITLE title{};
    title.category = big;
    title.classKey = sub;
    char id[32];
    // The minute must be a single digit, since the hour's "09" and the minute's leading zero are
    // fixed text. Minute 4 gives 20240305090400004: the time 09:04:00 and then 004 as a running
    // number. The first 12 characters, 202403050904, become the title's time.
    std::snprintf(id, sizeof id, "20240305090%d00%03d", minute, minute);
    std::memcpy(title.id, id, sizeof title.id);
    std::memcpy(title.time, id, 12);
    // Appends a real zero character, so the stored form covers the terminator as well.
    const std::string stored = StoredTitleForm(text + '\0');
    std::memcpy(title.title, stored.data(), std::min(stored.size(), sizeof title.title));
    return title;
}

class NewsCategoriesFrameTest : public OnePageFrameTest {
protected:
    // The title stores are not part of the frame, so titles left in them would appear in the next
    // test's lists.
    void TearDown() override {
        HistoryTitleStore().StoreTitles(nullptr, 0);
        RealTimeTitleStore().Reset();
        OnePageFrameTest::TearDown();
    }
    // Both files must be in place before the base SetUp makes the frame, because the frame reads
    // them while it is being made.
    void SetUp() override {
        ASSERT_TRUE(platform::WriteWholeFile("newsType.dat", kNewsTypes));
        ASSERT_TRUE(platform::WriteWholeFile("newscolor.set", StoredColor("BB", "铝", 0x0000FF)));
        OnePageFrameTest::SetUp();
    }
};

}  // namespace

TEST_F(NewsCategoriesFrameTest, TheFrameReadsTheCategoriesWithTheirColoursAndWritesTheColoursWhenItGoes) {
    NewsBigTypeTable& table = NewsCategoryTable();
    ASSERT_EQ(table[1].count, 2);
    EXPECT_EQ(NewsFieldText(table[1].name, sizeof table[1].name), "期货");
    EXPECT_EQ(table[1].entries[1].color, 0x0000FFu) << "the user's colour of 铝";
    EXPECT_EQ(table[1].entries[1].useDefault, 0);
    // AA has no entry in the colour file, so it keeps the default colour.
    EXPECT_EQ(table[0].entries[0].color, kNewsDefaultColor);

    std::vector<tagBigNewsCategory> copied;
    CopyNewsCategories(copied);
    ASSERT_EQ(copied.size(), 26u);
    EXPECT_EQ(copied[25].m_cId, 'Z');
    EXPECT_TRUE(copied[25].m_aSub.empty());
    ASSERT_EQ(copied[1].m_aSub.size(), 2u);
    EXPECT_EQ(copied[1].m_aSub[1].m_cId, 'B') << "the code's second letter";
    EXPECT_EQ(copied[1].m_aSub[1].m_strName, "铝");
    // Twelve characters cover A and B with two subs each, five apiece, and then C and D. All are
    // dots: a copied table starts with nothing selected.
    EXPECT_EQ(Selection(copied).substr(0, 12), ".(..).(..)..");

    // The default flag is cleared along with the new colour, matching the state that a colour read
    // from the file has above.
    table[0].entries[0].useDefault = 0;
    table[0].entries[0].color = 0x00FF00;
    // Destroying the frame is what writes the colour file, so it has to happen before the file is
    // read.
    frame.reset();
    const std::string written = platform::ReadWholeFile("newscolor.set").value_or("");
    NewsBigTypeTable back;
    ResetNewsCategories(back);
    // The categories come first: the colours are then applied to the entries this text creates.
    ReadNewsTypeText(back, kNewsTypes);
    ApplyNewsColorBytes(back, written);
    EXPECT_EQ(back[0].entries[0].color, 0x00FF00u) << "the colour changed in the run";
    EXPECT_EQ(back[1].entries[1].color, 0x0000FFu) << "the colour read at the start";
}

TEST_F(NewsCategoriesFrameTest, ANewInformationPaneSelectsThePickedTemplatesCategoriesAndKeepsThemThroughARebuild) {
    // Templates 0 and 2 are picked below. Template 0 brings AB, template 2 brings AA and BB, and
    // together they make A(AB)B(.B). Template 1 would add BA, so a wrong pick shows at once.
    const std::vector<tag_news_template> model = {
        {0, "", "要闻", {Big('A', 1, {{'A', 0, "要闻"}, {'B', 1, "宏观"}})}},
        {0, "", "期货", {Big('A', 0, {}), Big('B', 1, {{'A', 1, "铜"}})}},
        {0, "", "混合", {Big('A', 1, {{'A', 1, "要闻"}, {'B', 0, "宏观"}}), Big('B', 1, {{'A', 0, "铜"}, {'B', 1, "铝"}})}},
    };
    CTree holder;
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\NewsModel.ntpt", NewsSettingsText(holder, model)));
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    CTree& root = *frame->PageBook().ShownRoot();
    PlaceSplitBar(root);
    CTree& blank = *root.m_pSecondChild;
    AddInformationPane(blank, {0, 2});
    ASSERT_EQ(blank.m_nPageViewType, PageViewType::CompactNews);
    EXPECT_STREQ(blank.m_szNewsTemplateSel, "0,2,");
    ASSERT_EQ(blank.m_BigNewsCategory.size(), 26u) << "rebuilt from the frame's table";
    const std::string picked = "A(AB)B(.B)........................";
    EXPECT_EQ(Selection(blank.m_BigNewsCategory), picked);

    // The page built again from its tree rebuilds them from the selection text.
    blank.m_BigNewsCategory.clear();
    // The other pane is made active so that the next split falls on it; the information pane then
    // stays the root's second child and is only rebuilt.
    blank.m_bActive = 0;
    root.m_pFirstChild->m_bActive = 1;
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    // The split built a new tree, so the pane is looked up again instead of using the earlier
    // references.
    CTree* pane = frame->PageBook().ShownRoot()->m_pSecondChild.get();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->m_nPageViewType, PageViewType::CompactNews);
    EXPECT_EQ(Selection(pane->m_BigNewsCategory), picked);
}

TEST_F(NewsCategoriesFrameTest, ANewInformationPaneListsTheStoredTitlesOfItsCategoriesAndTheLiveOnesAsTheyCome) {
    // The template used here selects only AB, so the titles of minutes 1 and 4 qualify. The list
    // shows the newest first: 09:04, then 09:01.
    const std::vector<NEWS_TITLE> history = {Title(1, 'A', 'B', "降准"), Title(2, 'B', 'A', "铜价"), Title(3, 'A', 'A', "要闻"),
                                             Title(4, 'A', 'B', "加息")};
    HistoryTitleStore().StoreTitles(history.data(), static_cast<int>(history.size()));
    const std::vector<tag_news_template> model = {{0, "", "宏观", {Big('A', 1, {{'A', 0, "要闻"}, {'B', 1, "宏观"}})}}};
    CTree holder;
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\NewsModel.ntpt", NewsSettingsText(holder, model)));
    // A new page (Ctrl+N) is one blank pane: its 新增资讯 makes that pane the list.
    std::filesystem::copy_file(ShippedInstallFolder() / "TPT" / "defaultPage.dat", install.Path() / "TPT" / "defaultPage.dat");
    PressKeyWithControl(*frame->PageBook().ShownFrame()->ActiveView(), 'N');
    ASSERT_EQ(frame->PageBook().Pages().size(), 2u) << "the new page opened";
    AddInformationPane(*frame->PageBook().ShownRoot(), {0});
    CTree& pane = *frame->PageBook().ShownRoot();
    ASSERT_EQ(pane.m_nPageViewType, PageViewType::CompactNews);
    auto* list = dynamic_cast<CNewsView4*>(frame->PageBook().ShownFrame()->ViewOf(&pane));
    ASSERT_NE(list, nullptr) << "the pane shows the compact list";
    // Reads the list afresh at each call, so the same lambda serves before and after the live
    // titles.
    auto shown = [list] {
        std::vector<std::string> texts;
        for (const std::string& entry : list->Entries()) texts.emplace_back(CNewsView4::DisplayText(entry));
        return texts;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"03月05日 09:04 加息", "03月05日 09:01 降准"}));

    // A live title in BA, which the pane has not selected: the update that follows must leave the
    // list as it is. Only the AB title of minute 6 goes on top.
    RealTimeTitleStore().Add(Title(5, 'B', 'A', "铝价"), HistoryTitleStore().Capacity());
    frame->SendMessage(WM_NEWS_UPDATE, 0, 0);
    RealTimeTitleStore().Add(Title(6, 'A', 'B', "降息"), HistoryTitleStore().Capacity());
    frame->SendMessage(WM_NEWS_UPDATE, 0, 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"03月05日 09:06 降息", "03月05日 09:04 加息", "03月05日 09:01 降准"}));
    EXPECT_EQ(list->SelectedRow(), 1) << "the selection moves down with the title it was on";

    // A click on the last row selects it.
    list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(10, 2 * CNewsView4::kRowHeight + 5));
    EXPECT_EQ(list->SelectedRow(), 2);
}
