/*
 * Writes page templates in their delimited text form, restores them and compares the resulting
 * pane tree, chart data, colours and fonts with what was written. TextNode gives the text of one
 * pane; Image puts the version header before the nodes and Tail's page-wide settings after them.
 * Nodes stand parent first, then the first and second subtree, and only leaves are closed by
 * kBranchEnd. The versions 1041 to 1043 differ in which fields a node carries, so one version
 * number has to be used for the nodes and the image alike. Damaged texts must give a null tree and
 * leave a line in the log of the temporary install folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pages/PageViewType.h"
#include "chart/IndexPropSheet.h"
#include "market/DrawViewInfo.h"
#include "LogFolderText.h"
#include "pages/NewsSettingsText.h"
#include "pages/TextTemplate.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// Codes reach this check padded with blanks to six characters, which is why the one unknown code
// is compared as "XX" with four blanks.
TptReadContext EveryCodeKnown() {
    TptReadContext context;
    context.knownCode = [](std::string_view code) { return code != "XX    "; };
    return context;
}

std::string Repeat(const std::string& field, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += field;
    return text;
}

// One node entry of the text form, written field by field as the older
// writers did.
struct TextNode {
    // 0 makes a leaf, 1 stacks two panes and 2 sets them side by side. A split must be followed by
    // two subtrees.
    int split = 0;
    // One character holds the type, so the higher types use characters other than digits, such as
    // ':' and 'D'.
    char viewType = '4';
    bool active = false;
    std::string marker;
    int fontHeight = -12;
    std::string rect = "0/0/600/800/";  // top, left, bottom, right
    std::string calendar;
    std::string codes;
    std::string titles;
    std::string widths;
    std::string name;
    // A bare "^^" means that the pane has no chart, and the restored node then has no
    // DrawViewInfo.
    std::string chart = "^^";
    std::string extras;

    std::string Text(int version) const {
        // The braces make a string of exactly four characters: split digit, active flag, a zero
        // and the view type. They have no slashes between them, so each must stay one character
        // wide.
        std::string text{static_cast<char>('0' + split), active ? '1' : '0', '0', viewType};
        text += marker + "/";
        // The font entry exists from 1042 on. The two digits after the face name are the scroll
        // bar flags, here horizontal off and vertical on.
        if (version > 1041)
            text += std::to_string(fontHeight) + "/0/0/0/700/1/0/0/134/0/0/0/0/Arial/" + "01" + "/";
        // Only 1043 carries these fields; the -13 comes back as m_nFontHeight1, which is -15 for
        // the earlier versions.
        if (version > 1042) text += "-13/-14/1/";
        text += rect + calendar + codes + "!!" + titles + "@@" + widths + "##" + name;
        // The news part comes from the program's own writer with a fresh node, so it holds the
        // default settings in the form that writer gives them.
        CTree news;
        text += NewsSettingsText(news, {});
        return text + chart + extras;
    }
};

// It follows each leaf and never a split node; the reader needs it to know that a branch is
// finished.
const std::string kBranchEnd = "{{}}";

std::string Tail() {
    // The 1 between the plus and the slash is the linked flag. The colours follow as
    // red/green/blue triples with red in the lowest byte, so entry i, written i/0/0, reads back as
    // the number i.
    std::string tail = "+1/%";
    for (int i = 0; i < 101; ++i) tail += std::to_string(i) + "/0/0/";
    tail += Repeat("-16/0/0/0/400/0/0/0/134/0/0/0/0/Tahoma/", 6);
    return tail + "255/0/0/0/255/0/0/0/255/";
}

std::string Image(int version, const std::string& nodes) {
    // Four version digits and four plus signs make a header of eight characters, a length the
    // truncation test counts on.
    return std::to_string(version) + "++++" + nodes + Tail();
}

// A chart of `objects` drawn objects (the text of their count and entries).
std::string ChartText(int version, const std::string& objects) {
    // The numbers mostly differ so that a field read one place off shows up. 7 goes to m_nView4;
    // 1.5, 2.5 and 3.5 are a pane's scale, maximum and minimum; 1 to 8 run from m_rcAlloc.left to
    // m_rcPlot.bottom, and 9 is the index id.
    std::string text = "7/1/1/1.5/2.5/3.5/1/2/3/4/5/6/7/8/9/1/0/" + Repeat("0/", 61) + "1/0/1/";
    // Charts of 1042 and later have two more fields here; leaving them out would shift everything
    // after them.
    if (version > 1041) text += "0/1/";
    return text + "0/0/0/5/0/0/0/AU/黄金/1/2/3/2/0/80/6/0/" + objects;
}

std::string Drawn(int type, bool marked) {
    // Type 1 alone has an extra field, read back as m_bDown. The numbers 1 to 6 fill two points of
    // three values, so m_LgPoint[1][2] is 6.
    std::string text = std::to_string(type) + "/" + (type == 1 ? "1/" : "") + "0/1/2/3/4/5/6/" + Repeat("0/", 6) +
                       "2/1/";
    // An entry without its mark ends where the next entry's type is read as
    // its mark.
    return text + (marked ? "♂/5/AU/♀/" : "");
}

class TextTemplate : public ::testing::Test {
protected:
    // The folder member is constructed before SetUp runs, so Log is created inside the temporary
    // install folder and LogText reads only this test's lines.
    void SetUp() override { platform::CreateFolders("Log"); }
    std::string LogText() const { return LogFolderText(folder.Path()); }
    platform::ScopedInstallFolder folder;
};

TEST_F(TextTemplate, EachVersionReadsItsOwnFieldsOfAOneLeafPage) {
    struct Case {
        int version;
        int fontHeight;
        int wantHeight;
        int wantHeight1;
    };
    // A 1041 text has no font, so the node keeps its default height. From 1042 on a height of -12
    // becomes -15, while another height such as -20 is kept.
    const Case cases[] = {{1041, -12, CTree().m_lfFont.height, -15}, {1042, -12, -15, -15}, {1042, -20, -20, -15},
                          {1043, -12, -15, -13}};
    for (const Case& c : cases) {
        TextNode leaf;
        leaf.fontHeight = c.fontHeight;
        // XX is refused by the code check and disappears, while its neighbours keep their order
        // and are padded to six characters.
        leaf.codes = "AU/XX/CU/";
        // Three rules meet here: the second title is replaced by its newer name, the repeated
        // first title is dropped, and the '!' is taken out of the last one. Four titles become
        // three.
        leaf.titles = "最新价/持仓量/最新价/涨!跌/";
        // Width and title id alternate, so the pair 70/1 gives slot 1 the width 70 and the id 1.
        leaf.widths = "60/0/70/1/";
        leaf.name = "..自选的报价/";
        std::unique_ptr<CTree> root = RestoreTextTemplate(Image(c.version, leaf.Text(c.version) + kBranchEnd),
                                                          EveryCodeKnown());
        ASSERT_TRUE(root) << c.version;
        EXPECT_EQ(root->m_nPageViewType, PageViewType::Chart);
        EXPECT_EQ(root->m_rcPane, (platform::ui::Rect{0, 0, 800, 600}));
        EXPECT_EQ(root->m_lfFont.height, c.wantHeight) << c.version;
        EXPECT_EQ(root->m_nFontHeight1, c.wantHeight1) << c.version;
        EXPECT_EQ(root->m_CodeList, (std::vector<std::string>{"AU    ", "CU    "}));
        EXPECT_EQ(root->m_TitleList, (std::vector<std::string>{"最新价", "金额/持仓", "涨跌"}));
        EXPECT_EQ(root->m_nTitleWidth[1], 70);
        EXPECT_EQ(root->m_nTitleId[1], 1);
        EXPECT_EQ(root->m_strName, "自选的报价");
        if (c.version > 1041) {
            EXPECT_EQ(root->m_lfFont.face, "SimSun");
            EXPECT_EQ(root->m_bShowHScroll, 0);
            EXPECT_EQ(root->m_bShowVScroll, 1);
        }
        EXPECT_FALSE(root->DrawViewInfo());
    }
}

TEST_F(TextTemplate, ViewTypeCharactersMarkersAndCalendarsReadAsTheirValues) {
    TextNode tv;
    tv.viewType = 'E';
    // The first digit after "&&" is the country and the rest is the date: 4 and 20261215. The
    // country 9 in the next node comes back as 1.
    tv.calendar = "&&420261215";
    TextNode fifteen;
    fifteen.viewType = 'D';
    fifteen.calendar = "&&9";
    TextNode web;
    web.viewType = '<';
    web.marker = "△/3";
    TextNode text10;
    text10.viewType = ':';

    std::unique_ptr<CTree> a = RestoreTextTemplate(Image(1043, tv.Text(1043) + kBranchEnd), EveryCodeKnown());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_nPageViewType, PageViewType::EconomicCalendar);
    EXPECT_EQ(a->m_nCountry, 4);
    EXPECT_EQ(a->m_strCalendarDate, "20261215");
    std::unique_ptr<CTree> b = RestoreTextTemplate(Image(1043, fifteen.Text(1043) + kBranchEnd), EveryCodeKnown());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_nPageViewType, PageViewType::SupportResistance);
    EXPECT_EQ(b->m_nCountry, 1);
    std::unique_ptr<CTree> c = RestoreTextTemplate(Image(1043, web.Text(1043) + kBranchEnd), EveryCodeKnown());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_nPageViewType, PageViewType::WebPage);
    EXPECT_EQ(c->m_nHtmlIndex, 3);
    std::unique_ptr<CTree> d = RestoreTextTemplate(Image(1043, text10.Text(1043) + kBranchEnd), EveryCodeKnown());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_nPageViewType, PageViewType::FullPageNews);
}

TEST_F(TextTemplate, ADeeperTreeLinksItsPanesAndTakesThePageTail) {
    // root columns: [rows: chart | list] | ticks
    TextNode root;
    root.split = 2;
    TextNode rows;
    rows.split = 1;
    TextNode chart;
    chart.viewType = '2';
    chart.active = true;
    // Three objects are announced, but the middle one has no mark. The reader must drop that one
    // alone and find the start of the third again.
    chart.chart = ChartText(1043, "3/" + Drawn(1, true) + Drawn(2, false) + Drawn(30, true));
    // The row after ",," has 19 values of 7; checking the last, index 18, shows that the row was
    // read to its end.
    chart.extras = "~~" + Repeat("0/", 7) + ",," + Repeat("7/", 19);
    TextNode list;
    TextNode ticks;
    ticks.viewType = '3';
    // The split nodes `root` and `rows` are followed directly by their children, without a branch
    // end of their own.
    const std::string nodes = root.Text(1043) + rows.Text(1043) + chart.Text(1043) + kBranchEnd + list.Text(1043) +
                              kBranchEnd + ticks.Text(1043) + kBranchEnd;
    TextPageTail tail;
    std::unique_ptr<CTree> page = RestoreTextTemplate(Image(1043, nodes), EveryCodeKnown(), &tail);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->m_pFirstChild && page->m_pSecondChild);
    CTree& first = *page->m_pFirstChild;
    ASSERT_TRUE(first.m_pFirstChild && first.m_pSecondChild);
    EXPECT_EQ(page->m_nSplitType, 2);
    EXPECT_EQ(first.m_nSplitType, 1);
    // A key spells the path from the root: it starts with 0, and each level adds 0 for the first
    // child or 1 for the second. The second pane of the first column is therefore 001. Only the
    // leading characters of the array are compared.
    EXPECT_EQ(std::string(first.m_pFirstChild->m_szKey, 3), "000");
    EXPECT_EQ(std::string(first.m_pSecondChild->m_szKey, 3), "001");
    EXPECT_EQ(std::string(page->m_pSecondChild->m_szKey, 2), "01");
    EXPECT_EQ(page->m_pSecondChild->m_nPageViewType, PageViewType::News);
    EXPECT_EQ(SearchActive(page.get()), first.m_pFirstChild.get());

    const CTree& leaf = *first.m_pFirstChild;
    const CDrawViewInfo* info = leaf.DrawViewInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_nView4, 7);
    EXPECT_EQ(info->m_nCycle, 5);
    EXPECT_EQ(info->m_strCode, "AU");
    EXPECT_EQ(info->m_nMarketNo, 2);
    EXPECT_EQ(info->m_nView6, 80);
    EXPECT_FLOAT_EQ(info->m_fView8, 6.0f);
    EXPECT_EQ(info->m_nView15, 2);
    ASSERT_EQ(info->m_aPane.size(), 1u);
    EXPECT_EQ(info->m_aPane[0].m_nIndexId, 9);
    EXPECT_EQ(info->m_aPane[0].m_rcAlloc.left, 1);
    EXPECT_EQ(info->m_aPane[0].m_rcPlot.bottom, 8);
    EXPECT_DOUBLE_EQ(info->m_aPane[0].m_dRangeMin, 3.5);
    EXPECT_DOUBLE_EQ(info->m_aPane[0].m_dRangeMax, 2.5);
    EXPECT_FLOAT_EQ(info->m_aPane[0].m_fRangeScale, 1.5f);
    // The second object lacks its mark: one fewer, the third still whole.
    const std::vector<GraphFields> graphs = FieldsOf(info->m_lstGraph);
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[0].m_nTypeId, 1);
    EXPECT_EQ(graphs[0].m_bDown, 1);
    EXPECT_EQ(graphs[1].m_nTypeId, 30);
    EXPECT_DOUBLE_EQ(graphs[1].m_LgPoint[1][2], 6);
    EXPECT_EQ(graphs[1].m_strCode, "AU");
    EXPECT_EQ(graphs[1].m_nDrawType, -1) << "a text page's object keeps no kind";
    EXPECT_EQ(leaf.m_nFormRow2[18], 7);

    EXPECT_EQ(tail.m_bLinked, 1);
    EXPECT_EQ(tail.m_crColors[99], 99);
    EXPECT_EQ(tail.m_Fonts[5].height, -16);
    // The text names Tahoma, but the restored page font has a Chinese face; the height -16 is
    // kept.
    EXPECT_EQ(tail.m_Fonts[5].face, "宋体");
    // The third price colour is written 0/0/255, and blue is the highest byte of the value, which
    // gives 0xFF0000.
    EXPECT_EQ(tail.m_crPriceColors[2], 0xFF0000);

    // Through the general entry point the page block takes only the entries 10 to 97 of the colour
    // table; those outside stay zero.
    TptPageBlock block;
    ASSERT_TRUE(RestoreAnyTemplate(Image(1043, nodes), EveryCodeKnown(), &block));
    EXPECT_EQ(block.m_bLinked, 1);
    EXPECT_EQ(block.m_crColors[10], 10);
    EXPECT_EQ(block.m_crColors[97], 97);
    EXPECT_EQ(block.m_crColors[5], 0) << "entries below 10 are not the page's";
    EXPECT_EQ(block.m_crColors[98], 0);
}

TEST_F(TextTemplate, APageOpenedFromEachFormTakesTheColoursThatFormKeeps) {
    TextNode leaf;
    TptPageBlock textBlock;
    const std::string text = Image(1043, leaf.Text(1043) + kBranchEnd);
    ASSERT_TRUE(RestoreAnyTemplate(text, EveryCodeKnown(), &textBlock));
    TptPageBlock recordBlock;
    // Every slot gets its own value, so a colour taken from the wrong slot cannot pass as the
    // right one.
    for (size_t i = 0; i < recordBlock.m_crColors.size(); ++i) recordBlock.m_crColors[i] = static_cast<int32_t>(1000 + i);
    CTree root;
    const std::optional<std::string> saved = SavePageTemplate(root, recordBlock);
    ASSERT_TRUE(saved);
    // The byte at offset 7 holds the version as a plain number, not as a digit character:
    // version(11) stores the value 11. Only this byte changes, so the cases differ in nothing
    // else.
    const auto version = [&](char number) {
        std::string image = *saved;
        image[7] = number;
        return image;
    };
    // The end is exclusive: range(10, 98) covers slots 10 to 97, one fewer than the range for
    // version 11.
    const auto range = [](int first, int end) {
        std::vector<int> slots;
        for (int i = first; i < end; ++i) slots.push_back(i);
        return slots;
    };
    // The expected slots come from the sheet's own list; the two checks after the loop pin its
    // ends at 7 and 97.
    const std::vector<int> sheetSlots(ParameterSheetColorSlots().begin(), ParameterSheetColorSlots().end());
    const TptPageBlock zeros;
    struct Case {
        const char* what;
        std::string image;
        const TptPageBlock& block;
        std::vector<int> slots;  // the entries taken
    };
    const Case cases[] = {
        {"the text form: its page's own entries", text, textBlock, range(10, 98)},
        {"version 11: the indicator lines and the chart pen", version(11), recordBlock, range(10, 99)},
        {"version 12: the colours the parameter sheet chooses", version(12), recordBlock, sheetSlots},
        {"version 12 with a table of zeros: none, the scheme stands", version(12), zeros, {}},
        {"version 10: no colour table", version(10), recordBlock, {}},
    };
    for (const Case& c : cases) {
        std::vector<PageSlotColor> want;
        for (const int i : c.slots)
            want.push_back({i, static_cast<platform::ui::ColorRef>(c.block.m_crColors[static_cast<size_t>(i)])});
        EXPECT_EQ(OpenedPageColors(c.image, c.block), want) << c.what;
    }
    EXPECT_EQ(sheetSlots.front(), 7) << "the rising, falling and unchanged swatches";
    EXPECT_EQ(sheetSlots.back(), 97);
}

TEST_F(TextTemplate, DamagedAndTruncatedTextsAreRefusedWithALogLine) {
    TextNode root;
    root.split = 2;
    TextNode left;
    left.codes = "AU/";
    TextNode right;
    right.viewType = '2';
    right.chart = ChartText(1043, "1/" + Drawn(2, true));
    const std::string nodes =
        root.Text(1043) + left.Text(1043) + kBranchEnd + right.Text(1043) + kBranchEnd;
    // The undamaged text must restore first, otherwise the refusals below would prove nothing
    // about the damage.
    ASSERT_TRUE(RestoreTextTemplate(Image(1043, nodes), EveryCodeKnown()));

    const std::string halfTree = root.Text(1043) + left.Text(1043) + kBranchEnd;
    TextNode manyPairs;
    // 71 pairs are one more than the limit.
    manyPairs.widths = Repeat("1/2/", 71);
    TextNode hugeCount = right;
    // The count promises 99999 objects but one follows, so the reader must not rely on the count
    // alone.
    hugeCount.chart = ChartText(1043, "99999/" + Drawn(2, true));
    TextNode badSplit;
    badSplit.split = 7;
    const struct {
        const char* what;
        std::string image;
    } cases[] = {
        {"a split with one pane", Image(1043, halfTree)},
        {"more than 70 width pairs", Image(1043, manyPairs.Text(1043) + kBranchEnd)},
        {"an object count past the text", Image(1043, hugeCount.Text(1043) + kBranchEnd)},
        {"a split kind out of range", Image(1043, badSplit.Text(1043) + kBranchEnd)},
        {"no node list", "1043++++%1/2/3/"},
        {"not the text form", "1043----" + nodes},
    };
    for (const auto& c : cases) EXPECT_FALSE(RestoreTextTemplate(c.image, EveryCodeKnown())) << c.what;
    const std::string whole = Image(1043, nodes);
    // The bound is the header of 8 plus the nodes less the last branch end of 4, so every cut
    // tried leaves the final leaf unclosed. Cuts may also fall inside a multi-byte character.
    for (size_t length = 0; length < 8 + nodes.size() - 4; length += 3)
        EXPECT_FALSE(RestoreTextTemplate(whole.substr(0, length), EveryCodeKnown())) << length;
    EXPECT_NE(LogText().find("文本页面模板读取失败"), std::string::npos);
}

}  // namespace

TEST(TextPageFlag, TheLinkedFlagIsTheOneBetweenTheLastPlusAndTheSlashAfterIt) {
    struct Case {
        const char* text;
        int32_t before;
        int32_t after;
    };
    // The flag becomes 1 only when exactly "1" stands between the last plus and the next slash:
    // "11", " 1" and nothing at all give 0. Without a plus, or without a slash after the last one,
    // the earlier value stays, which is why those texts are tried with both 0 and 1 before the
    // call.
    const Case cases[] = {
        {"a+b/+1/", 0, 1},       {"x+1/y", 0, 1},    {"x+0/y", 1, 0},    {"x+11/y", 1, 0},
        {"x+/y", 1, 0},          {"+1+ 1/", 1, 0},   {"no plus/", 1, 1}, {"no plus/", 0, 0},
        {"x+1 without slash", 0, 0}, {"x+1 without slash", 1, 1}, {"1/ before +", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t linked = c.before;
        InitOther(c.text, linked);
        EXPECT_EQ(linked, c.after);
    }
}
