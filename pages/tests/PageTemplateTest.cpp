/*
 * Checks the binary page template in both directions: a tree of CTree nodes is saved to an image,
 * and an image is restored to a tree. The expected images are put together by hand from a 32-byte
 * header, a page block, one 411-byte record per node and then the sections of each node, so the
 * writer is compared with fixed offsets and not with the reader. Further tests read back what was
 * saved, read older versions, and feed in damaged or cut images that must be refused. The last
 * ones work on files: a failed write must keep the old page, and reading stops at a size limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "pages/PageViewType.h"
#include "drawing/Graph.h"
#include "drawing/GraphRecord.h"
#include "market/DrawViewInfo.h"
#include "LogFolderText.h"
#include "pages/PageTemplate.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// Bytes written by hand at the offsets of the format's tables.
class Image {
public:
    // The size is fixed here and the setters don't grow it, so an offset plus its width must stay
    // within it. Bytes that are not set stay zero. The setters return the image itself so that
    // calls can be chained.
    explicit Image(size_t size) : bytes(size, '\0') {}
    Image& i8(size_t at, int v) {
        bytes[at] = static_cast<char>(v);
        return *this;
    }
    // Low byte first, matching the little-endian words of the format. The marker 0x5555 reads the
    // same either way.
    Image& i16(size_t at, int v) {
        i8(at, v & 0xFF);
        return i8(at + 1, (v >> 8) & 0xFF);
    }
    Image& i32(size_t at, int32_t v) {
        // Shifting the unsigned copy gives the two's complement bytes of a negative number: -15
        // becomes F1 FF FF FF.
        const auto u = static_cast<uint32_t>(v);
        for (size_t i = 0; i < 4; ++i) i8(at + i, static_cast<int>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    // Copies the bytes without adding a terminator and without a bounds check. Zero bytes inside
    // the view are kept, which the code section below relies on.
    Image& text(size_t at, std::string_view t) {
        std::memcpy(bytes.data() + at, t.data(), t.size());
        return *this;
    }
    std::string bytes;
};

// A node record as a fresh leaf of the writer leaves it: the defaults of a
// new node, its key, its view type and its rectangle.
Image LeafRecord(std::string_view key, int viewType, int active, int right, int bottom) {
    // The 0x5555 words at 78, 112, 194, 379 and 409 are markers inside and at the end of the
    // record. Offsets that the tests change later are 12 for the split type, 38 for the leaf flag,
    // 50 for the number of codes and 114, where 1 means no chart and 0 means a chart follows.
    Image r(411);
    r.text(0, key).i32(12, 0).i8(16, active).i8(17, 0).i32(18, viewType);
    r.i32(22, 0).i32(26, 0).i32(30, right).i32(34, bottom).i8(38, 1);
    r.i8(43, 1).i8(44, 1).i32(45, -15).i8(49, 1).i32(50, 0).i32(54, 70).i16(78, 0x5555);
    r.i32(80, -15).i32(84, -15).i32(88, 0).i16(112, 0x5555);
    r.i32(114, 1).i32(128, 2).i32(132, -1).i16(194, 0x5555);
    r.i32(203, 0).i32(207, 0).i32(211, 0);
    // Three number tables follow one another without a gap: 11 values from 10 down to 0 at 215, 17
    // values at 259 of which the first six count up from 0 and the rest are -1, and 8 values
    // counting up from 0 at 327.
    for (int i = 0; i < 11; ++i) r.i32(215 + 4 * static_cast<size_t>(i), 10 - i);
    for (int i = 0; i < 17; ++i) r.i32(259 + 4 * static_cast<size_t>(i), i < 6 ? i : -1);
    for (int i = 0; i < 8; ++i) r.i32(327 + 4 * static_cast<size_t>(i), i);
    r.i16(379, 0x5555).i32(381, -1).i32(385, 0).i16(409, 0x5555);
    return r;
}

std::string Header(int version) {
    // The version sits in byte 7 and the rest of the header is zero here.
    Image h(32);
    h.i8(7, version);
    return h.bytes;
}

std::string PageBlock(int nodes, int linked = 0, int locked = 0) {
    // The node count is a 16-bit word at 0, followed by the two flags at 2 and 6. With the header
    // this makes 464 bytes, which is where the first record starts in the tests below.
    Image b(432);
    b.i16(0, nodes).i32(2, linked).i32(6, locked).i16(430, 0x5555);
    return b.bytes;
}

// A column-title section of 70 unused pairs with the given first pairs.
std::string TitleSection(std::string_view key, std::vector<std::pair<int, int>> first = {}) {
    // A 12-byte key, 70 pairs of 8 bytes and a marker, 574 bytes in all. A pair is a title number
    // and a column width; pairs not given are filled with -1 and 0.
    Image s(12 + 70 * 8 + 2);
    s.text(0, key);
    for (size_t k = 0; k < 70; ++k) {
        const auto pair = k < first.size() ? first[k] : std::pair{-1, 0};
        s.i32(12 + 8 * k, pair.first).i32(16 + 8 * k, pair.second);
    }
    s.i16(12 + 70 * 8, 0x5555);
    return s.bytes;
}

std::unique_ptr<CTree> Leaf(int viewType, int right, int bottom) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = viewType;
    node->m_rcPane = {0, 0, right, bottom};
    return node;
}

// The parent pointers are set before the moves, because first and second are empty afterwards. The
// children hold a plain pointer to the parent, so the parent must stay at its address while they
// live.
void Split(CTree& parent, int type, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second) {
    parent.m_nSplitType = type;
    first->m_pParent = &parent;
    second->m_pParent = &parent;
    parent.m_pFirstChild = std::move(first);
    parent.m_pSecondChild = std::move(second);
}

// A context that lets every code through and supplies a small news type list. In it the line AB
// stands for subcategory B of category A, the same two letters that a saved token such as "AB;"
// carries.
TptReadContext EveryCodeKnown() {
    TptReadContext context;
    context.knownCode = [](std::string_view) { return true; };
    context.newsTypes = [] { return std::optional<std::string>("[A,财经]\nAB,宏观,\nAC,外汇,\n[B,期货]\nBA,金属,\n"); };
    return context;
}

// A refused save is reported as a failure and gives an empty string, so the calling test runs on
// and its own comparison fails as well.
std::string Saved(const CTree& root, const TptPageBlock& block = {}) {
    const auto image = SavePageTemplate(root, block);
    EXPECT_TRUE(image.has_value());
    return image.value_or("");
}

}  // namespace

// The whole image is compared, 32 + 432 + 411 + 574 = 1449 bytes, so a change to any default of a
// new node shows up here.
TEST(PageTemplateWriter, AOneLeafPageIsHeaderBlockOneRecordAndItsTitleSection) {
    auto root = Leaf(PageViewType::Chart, 800, 600);
    root->m_bActive = 1;
    AssignNodeKeys(*root);
    const std::string expected =
        Header(12) + PageBlock(1) + LeafRecord("0***********", PageViewType::Chart, 1, 800, 600).bytes + TitleSection("0***********");
    EXPECT_EQ(Saved(*root), expected);
}

TEST(PageTemplateWriter, ATwoPaneSplitListsRootFirstPaneSecondPaneThenTheirSections) {
    auto root = Leaf(PageViewType::Blank, 800, 600);
    auto chart = Leaf(PageViewType::Chart, 800, 400);
    std::strcpy(chart->m_szCode, "AU");
    chart->m_CodeList = {"AU", "ABCDEFGH"};
    auto list = Leaf(PageViewType::QuoteList, 800, 200);
    // The middle title is not in the title table, so its pair is written with number -1 but keeps
    // its width of 70.
    list->m_TitleList = {"最新价", "不在表里", "涨跌"};
    list->m_nTitleWidth[0] = 80;
    list->m_nTitleWidth[1] = 70;
    list->m_nTitleWidth[2] = 60;
    // This width lies beyond the three titles. It is still saved, as the pair -1 and 33 in place
    // 5.
    list->m_nTitleWidth[5] = 33;
    Split(*root, 1, std::move(chart), std::move(list));
    // Keys spell the path from the root: 0 for the root, 00 for its first child and 01 for its
    // second, filled up with asterisks to 12 characters.
    AssignNodeKeys(*root);

    Image rootRecord = LeafRecord("0***********", PageViewType::Blank, 0, 800, 600);
    rootRecord.i32(12, 1).i8(38, 0);
    Image chartRecord = LeafRecord("00**********", PageViewType::Chart, 0, 800, 400);
    chartRecord.i32(50, 2).text(196, "AU");
    const Image listRecord = LeafRecord("01**********", PageViewType::QuoteList, 0, 800, 200);
    // Two codes of 7 bytes between the key and the marker. AU is filled with spaces to six
    // characters and ABCDEFGH is cut to its first six; a zero byte ends each.
    Image codes(12 + 14 + 2);
    codes.text(0, "00**********").text(12, std::string("AU    \0ABCDEF\0", 14)).i16(26, 0x5555);
    // All records come first, in the order root, first child, second child. The sections follow in
    // the same order, and a node's codes come before its titles. The root and the list have no
    // codes, so they have no code section at all.
    const std::string expected = Header(12) + PageBlock(3) + rootRecord.bytes + chartRecord.bytes + listRecord.bytes +
                                 TitleSection("0***********") + codes.bytes + TitleSection("00**********") +
                                 TitleSection("01**********", {{7, 80}, {-1, 70}, {20, 60}, {-1, 0}, {-1, 0}, {-1, 33}});
    EXPECT_EQ(Saved(*root), expected);
}

// Both fields take at most six characters and a closing zero. They differ in the filling of short
// codes: spaces in the code section, zero bytes in the chart's code.
TEST(PageTemplateWriter, CodeFieldsArePaddedByTheirOwnRule) {
    struct Case {
        std::string code;
        std::string padded;  // code section
        std::string plain;   // chart code at 140
    };
    const Case cases[] = {
        {"ABC", std::string("ABC   \0", 7), std::string("ABC\0\0\0\0", 7)},
        {"ABCDEF", std::string("ABCDEF\0", 7), std::string("ABCDEF\0", 7)},
        {"ABCDEFGH", std::string("ABCDEF\0", 7), std::string("ABCDEF\0", 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaddedCodeField(c.code), c.padded) << c.code;
        auto root = Leaf(PageViewType::HistoryChart, 10, 10);
        root->SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        root->DrawViewInfo()->m_aPane.clear();
        root->DrawViewInfo()->m_strCode = c.code;
        const std::string image = Saved(*root);
        // 464 is the start of the first record and 140 the place of the chart's code within it.
        EXPECT_EQ(image.substr(464 + 140, 7), c.plain) << c.code;
    }
}

TEST(PageTemplateWriter, AChartNodeWritesItsPanesAndDrawnObjects) {
    auto root = Leaf(PageViewType::HistoryChart, 10, 10);
    AssignNodeKeys(*root);
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_aPane.clear();
    info->m_aIntradayPane.clear();
    PANE pane{};
    pane.m_nFlag = 1;
    pane.m_nExtra = 9;
    pane.m_nIndexId = 5;
    pane.m_rcAlloc = {1, 2, 3, 4};
    // The plot rectangle gets values that must not reach the file; bytes 28 to 47 of the expected
    // entry are zero.
    pane.m_rcPlot = {7, 7, 7, 7};
    info->m_aPane = {pane};
    info->m_nCycle = 12;
    root->SetDrawViewInfo(std::move(info));
    GraphFields text;
    text.m_nTypeId = 30;
    text.m_strCode = "IF";
    text.m_szText = "note";
    text.m_nDrawType = 3;
    // Added after the chart data has moved into the node, so the list is reached through the node.
    AppendGraphs({text, text, text}, root->DrawViewInfo()->m_lstGraph);
    const std::string image = Saved(*root);

    EXPECT_EQ(image.substr(464 + 114, 4), std::string("\0\0\0\0", 4));        // has a chart
    EXPECT_EQ(static_cast<uint8_t>(image[464 + 132]), 12);                   // cycle
    EXPECT_EQ(static_cast<uint8_t>(image[464 + 157]), 1);                    // one K-line pane
    EXPECT_EQ(static_cast<uint8_t>(image[464 + 165]), 3);                    // three objects
    // The sections start after the single record, and the title section comes before the panes:
    // 464 + 411 + 574 = 1449.
    const size_t panes = 464 + 411 + TitleSection("0***********").size();
    Image entry(50);
    // Flag, index id, the four sides of the allocated rectangle and the extra value, then the
    // entry's own marker at 48.
    entry.i32(0, 1).i32(4, 5).i32(8, 1).i32(12, 2).i32(16, 3).i32(20, 4).i32(24, 9).i16(48, 0x5555);
    EXPECT_EQ(image.substr(panes, 12), "0***********");
    EXPECT_EQ(image.substr(panes + 12, 50), entry.bytes);
    // Key, one entry and the section marker take 64 bytes, so the drawn objects start at 1513.
    // Three objects of 151 bytes with their key and marker bring the image to 1980 bytes.
    const size_t graphs = panes + 12 + 50 + 2;
    EXPECT_EQ(image.size(), graphs + 12 + 3 * 151 + 2);
    const std::string first = image.substr(graphs + 12, 151);
    EXPECT_EQ(static_cast<uint8_t>(first[0]), 30);
    EXPECT_EQ(first.substr(69, 7), std::string("IF\0\0\0\0\0", 7));
    EXPECT_EQ(first.substr(100, 5), std::string("note\0", 5));
    EXPECT_EQ(static_cast<uint8_t>(first[125]), 3);
    EXPECT_EQ(first.substr(149, 2), "\x55\x55");
}

// Kind 0 saves the selected categories, kind 1 the text with each slash turned into a semicolon,
// and kind 2 the text, a bar and the categories. The payload has variable length, so its size
// stands in the fixed entry before it.
TEST(PageTemplateWriter, NewsTemplatesCarryTheirKindsPayloads) {
    struct Case {
        int kind;
        std::string text;
        std::string payload;
    };
    const Case cases[] = {
        {0, "a/b", "AB;"},
        {1, "a/b", "a;b"},
        {2, "", "|AB;"},
        {2, "x/y", "x;y|AB;"},
    };
    for (const Case& c : cases) {
        auto root = Leaf(PageViewType::News, 10, 10);
        AssignNodeKeys(*root);
        tag_news_template news;
        news.m_nKind = c.kind;
        news.m_strText = c.text;
        news.m_strName = "a name longer than nineteen";
        // Gives just "AB;". Subcategory C is not selected, and A under category B is left out even
        // though it is selected, because category B itself is not.
        news.m_aBig = {{'A', 1, "财经", {{'B', 1, ""}, {'C', 0, ""}}}, {'B', 0, "期货", {{'A', 1, ""}}}};
        root->m_NewsTemplate = {news};
        const std::string image = Saved(*root);
        const size_t section = 464 + 411 + TitleSection("0***********").size();
        const std::string entry = image.substr(section + 12, 50);
        EXPECT_EQ(static_cast<uint8_t>(entry[0]), c.kind);
        // The name field has 20 bytes: the first 19 characters and a closing zero.
        EXPECT_EQ(entry.substr(4, 20), std::string("a name longer than \0", 20));
        EXPECT_EQ(static_cast<size_t>(static_cast<uint8_t>(entry[24])), c.payload.size());
        EXPECT_EQ(image.substr(section + 62, c.payload.size()), c.payload) << c.kind;
        EXPECT_EQ(image.size(), section + 62 + c.payload.size() + 2);
    }
}

// A deeper tree with every sub-block kind: codes, titles, news templates,
// both pane lists and both drawn-object lists.
class DeepPage : public ::testing::Test {
protected:
    // Builds a root split into an upper part and a quote list, with the upper part split again
    // into a chart and a news pane. Each node is filled before it is moved into its parent, since
    // the local pointers are empty after Split.
    void SetUp() override {
        root = Leaf(PageViewType::Blank, 1000, 700);
        auto upper = Leaf(PageViewType::Blank, 1000, 500);
        auto chart = Leaf(PageViewType::HistoryChart, 600, 500);
        chart->m_bActive = 1;
        chart->m_CodeList = {"AU"};
        auto info = std::make_unique<CDrawViewInfo>();
        info->m_strCode = "AU";
        info->m_nCycle = 2;
        info->m_nView16 = 45;
        info->m_fView8 = 7.5f;
        info->m_nMarketNo = 3;
        PANE pane{};
        pane.m_nFlag = 1;
        pane.m_nIndexId = 2;
        pane.m_rcAlloc = {0, 0, 0, 300};
        info->m_aPane = {pane, pane};
        info->m_aIntradayPane = {pane};
        chart->SetDrawViewInfo(std::move(info));
        GraphFields line;
        line.m_nTypeId = 1;
        line.m_bDown = 1;
        line.m_LgPoint[0][1] = 12.5;
        line.m_LgPoint[1][2] = -3.25;
        line.m_nPointCount = 2;
        line.m_strCode = "AU";
        line.m_dSlope = 0.5;
        line.m_crColor = 0x00FF00;
        line.m_szText = "twenty chars exactly";
        // The braces copy the object, so changing its type afterwards affects just the two copies
        // that go into the second list.
        AppendGraphs({line}, chart->DrawViewInfo()->m_lstGraph);
        line.m_nTypeId = 30;
        AppendGraphs({line, line}, chart->DrawViewInfo()->m_lstGraph2);
        auto news = Leaf(PageViewType::News, 400, 500);
        news->m_NewsTemplate = {{2, "金/银", "贵金属", {{'A', 1, "财经", {{'B', 1, "宏观"}, {'C', 0, "外汇"}}}}}};
        std::strcpy(news->m_szNewsTemplateSel, "0,");
        news->m_nCountry = 4;
        news->m_nHtmlIndex = 2;
        Split(*upper, 2, std::move(chart), std::move(news));
        auto list = Leaf(PageViewType::QuoteList, 1000, 200);
        list->m_TitleList = {"代码", "最新价"};
        list->m_CodeList = {"AG", "CU"};
        list->m_nFormRow2[16] = 77;
        Split(*root, 1, std::move(upper), std::move(list));
        // Runs once the tree is complete, because a key depends on where the node hangs.
        AssignNodeKeys(*root);
    }
    std::unique_ptr<CTree> root;
};

// Comparing the two images covers every saved field at once. The single checks that follow show
// that the values also landed in the right members.
TEST_F(DeepPage, WhatTheWriterWroteReadsBackToTheSameImage) {
    TptPageBlock block;
    block.m_bLinked = 1;
    block.m_bLocked = 1;
    block.m_crColors[10] = 0xFF0000;
    const std::string image = Saved(*root, block);
    EXPECT_EQ(TemplateVersion(image), 12);
    TptPageBlock readBlock;
    std::unique_ptr<CTree> read = RestorePageContent(image, 12, EveryCodeKnown(), &readBlock);
    ASSERT_TRUE(read);
    EXPECT_EQ(readBlock, block);
    EXPECT_EQ(Saved(*read, readBlock), image);

    CTree* chart = read->m_pFirstChild->m_pFirstChild.get();
    EXPECT_EQ(std::string(chart->m_szKey, 12), "000*********");
    // The chart is the node marked active before saving, so finding it shows that the mark
    // survived.
    EXPECT_EQ(SearchActive(read.get()), chart);
    ASSERT_TRUE(chart->DrawViewInfo());
    EXPECT_EQ(chart->DrawViewInfo()->m_nView16, 45);
    EXPECT_EQ(chart->DrawViewInfo()->m_aPane.size(), 2u);
    EXPECT_EQ(chart->DrawViewInfo()->m_aIntradayPane.size(), 1u);
    EXPECT_EQ(FieldsOf(chart->DrawViewInfo()->m_lstGraph),
              FieldsOf(root->m_pFirstChild->m_pFirstChild->DrawViewInfo()->m_lstGraph));
    EXPECT_EQ(FieldsOf(chart->DrawViewInfo()->m_lstGraph2), FieldsOf(root->m_pFirstChild->m_pFirstChild->DrawViewInfo()->m_lstGraph2));
    EXPECT_EQ(chart->DrawViewInfo()->m_lstGraph2.size(), 2u);
    const CTree* news = read->m_pFirstChild->m_pSecondChild.get();
    ASSERT_EQ(news->m_NewsTemplate.size(), 1u);
    EXPECT_EQ(news->m_NewsTemplate[0].m_strText, "金/银");
    EXPECT_EQ(news->m_NewsTemplate[0].m_strName, "贵金属");
    const CTree* list = read->m_pSecondChild.get();
    EXPECT_EQ(list->m_TitleList, (std::vector<std::string>{"代码", "最新价"}));
    // The spaces added by the writer come back as part of the code. Saving again leaves six
    // characters unchanged, so the second image is still the same.
    EXPECT_EQ(list->m_CodeList, (std::vector<std::string>{"AG    ", "CU    "}));  // the field's padding stays
    EXPECT_EQ(list->Parent(), read.get());
}

TEST_F(DeepPage, ANewsTokenSelectsItsCategoryFromTheNewsTypeFile) {
    const std::unique_ptr<CTree> read = RestorePageContent(Saved(*root), 12, EveryCodeKnown());
    ASSERT_TRUE(read);
    const tag_news_template& news = read->m_pFirstChild->m_pSecondChild->m_NewsTemplate.at(0);
    // Category B of the news type file has no token in the page, so it isn't restored; category A
    // appears because AB was selected.
    ASSERT_EQ(news.m_aBig.size(), 1u);
    EXPECT_EQ(news.m_aBig[0].m_cId, 'A');
    // Counting makes sure that exactly one subcategory is marked, since the file also lists C
    // under A.
    int selected = 0;
    for (const tagNewsCategory& sub : news.m_aBig[0].m_aSub)
        if (sub.m_nSelected == 1) {
            ++selected;
            EXPECT_EQ(sub.m_cId, 'B');
            EXPECT_EQ(sub.m_strName, "宏观");
        }
    EXPECT_EQ(selected, 1);
}

TEST_F(DeepPage, UnknownCodesAreDroppedAndAMissingNewsTypeFileRefusesThePage) {
    TptReadContext context = EveryCodeKnown();
    // The filter sees the code with its padding, so it must compare with "CU" and four spaces. A
    // refused code drops out of the list and the page is still read.
    context.knownCode = [](std::string_view code) { return code != "CU    "; };
    const std::string image = Saved(*root);
    const std::unique_ptr<CTree> read = RestorePageContent(image, 12, context);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_pSecondChild->m_CodeList, (std::vector<std::string>{"AG    "}));
    // The page has a news template with categories, which can't be rebuilt without the list, so
    // the whole page is refused and not just that pane.
    context.newsTypes = [] { return std::optional<std::string>(); };
    EXPECT_FALSE(RestorePageContent(image, 12, context));
}

TEST(PageTemplateReader, OlderVersionsReadTheirShorterBlocksAndObjects) {
    // Version 10: a 32-byte page block, the record at 64.
    Image v10block(32);
    // The marker stands at 30 instead of 430, so the record starts at 32 + 32 = 64. Records and
    // title sections have the same form as in the later versions.
    v10block.i16(0, 1).i32(2, 1).i32(6, 1).i16(30, 0x5555);
    const std::string v10 = Header(10) + v10block.bytes + LeafRecord("************", PageViewType::QuoteList, 1, 300, 200).bytes +
                            TitleSection("************");
    TptPageBlock block;
    std::unique_ptr<CTree> page = RestorePageContent(v10, 10, EveryCodeKnown(), &block);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_nPageViewType, PageViewType::QuoteList);
    EXPECT_EQ(page->m_rcPane.right, 300);
    EXPECT_EQ(block.m_bLinked, 1);
    EXPECT_EQ(block.m_bLocked, 1);

    // Version 11: a chart leaf with one time-sharing object of 98 bytes.
    Image record = LeafRecord("************", PageViewType::HistoryChart, 1, 300, 200);
    // 0 at 114 announces a chart and 1 at 169 one object in the second list. The pane counts stay
    // zero, so no pane section is expected. The font height is stored as -14 and comes back as
    // -15.
    record.i32(114, 0).i32(169, 1).i32(45, -14);
    Image object(12 + 98 + 2);
    // The object's marker stands at 96, and the first fields sit where version 12 has them, with
    // the code at 69. There is no room for the draw type, which version 12 keeps at 125.
    object.text(0, "************").i32(12, 5).i32(12 + 8, 1).i32(12 + 60, 2).text(12 + 69, "AU").i16(12 + 96, 0x5555);
    object.i16(12 + 98, 0x5555);
    const std::string v11 = Header(11) + PageBlock(1) + record.bytes + TitleSection("************") + object.bytes;
    page = RestorePageContent(v11, 11, EveryCodeKnown());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_lfFont.height, -15);
    ASSERT_TRUE(page->DrawViewInfo());
    const std::vector<GraphFields> time = FieldsOf(page->DrawViewInfo()->m_lstGraph2);
    ASSERT_EQ(time.size(), 1u);
    EXPECT_EQ(time[0].m_nTypeId, 5);
    EXPECT_EQ(time[0].m_nPane, 1);
    EXPECT_EQ(time[0].m_strCode, "AU");
    EXPECT_EQ(time[0].m_nDrawType, -1) << "an older page's object keeps no kind";
}

TEST(PageTemplateReader, DrawnObjectsComeBackAsTheirOwnClassesWithTheFieldsThePageKeeps) {
    auto root = Leaf(PageViewType::HistoryChart, 600, 400);
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_strCode = "AU";
    auto gold = std::make_unique<CGoldLine>();
    gold->m_nDrawType = kToolGoldLine;
    gold->m_nPointCount = 2;
    gold->m_LgPoint[0][0] = 3;
    gold->m_LgPoint[1][0] = 250.5;
    gold->m_LgPoint[0][1] = 15;
    gold->m_LgPoint[1][1] = 180.25;
    gold->m_bShowValue = 1;
    gold->m_strCode = "AU";
    gold->m_nCycle = 12;
    gold->m_crColor = 0x0000FF;
    gold->m_dSlope = -0.5;
    auto fan = std::make_unique<CGump>();
    fan->m_bDown = 1;
    fan->m_nDrawType = kToolGannDown;
    fan->m_nPane = 1;
    auto text = std::make_unique<CInsertText>();
    text->m_nDrawType = kToolText;
    std::strcpy(text->m_szText, "中文 note");
    auto marker = std::make_unique<CZbptValue>();
    marker->m_nDrawType = kToolTradeMarker;
    // release() hands the objects over to the list, which holds plain pointers, so the local
    // owners must not delete them.
    info->m_lstGraph = {gold.release(), fan.release(), text.release(), marker.release()};
    // Taken before the chart data moves into the node, while info can still be used.
    const std::vector<GraphFields> written = FieldsOf(info->m_lstGraph);
    root->SetDrawViewInfo(std::move(info));

    const std::unique_ptr<CTree> read = RestorePageContent(Saved(*root), 12, EveryCodeKnown());
    ASSERT_TRUE(read && read->DrawViewInfo());
    const std::list<CDrawnObject*>& objects = read->DrawViewInfo()->m_lstGraph;
    ASSERT_EQ(objects.size(), 4u);
    // Walks the list from the front, so the index must be below its size; the assertion above
    // ensures that for 0 to 3.
    auto at = [&](size_t i) { return *std::next(objects.begin(), static_cast<long>(i)); };
    EXPECT_TRUE(dynamic_cast<CGoldLine*>(at(0)));
    ASSERT_TRUE(dynamic_cast<CGump*>(at(1)));
    EXPECT_EQ(dynamic_cast<CGump*>(at(1))->m_bDown, 1);
    EXPECT_TRUE(dynamic_cast<CInsertText*>(at(2)));
    // Compares the exact type, because a cast to CGraph would also succeed for a class derived
    // from it.
    EXPECT_EQ(typeid(*at(3)), typeid(CGraph)) << "a trade marker is saved as type 0: a plain object";
    const std::vector<GraphFields> back = FieldsOf(objects);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(back[i].m_nTypeId, written[i].m_nTypeId) << i;
        EXPECT_EQ(back[i].m_bDown, written[i].m_bDown) << i;
        EXPECT_EQ(back[i].m_nPane, written[i].m_nPane) << i;
        EXPECT_EQ(back[i].m_strCode, written[i].m_strCode) << i;
        EXPECT_EQ(back[i].m_szText, written[i].m_szText) << i;
        EXPECT_EQ(back[i].m_nDrawType, written[i].m_nDrawType) << i;
        EXPECT_EQ(back[i].m_crColor, written[i].m_crColor) << i;
        EXPECT_EQ(back[i].m_bShowValue, written[i].m_bShowValue) << i;
        EXPECT_EQ(back[i].m_nCycle, written[i].m_nCycle) << i;
        EXPECT_EQ(back[i].m_nPointCount, written[i].m_nPointCount) << i;
        EXPECT_EQ(back[i].m_dSlope, written[i].m_dSlope) << i;
        for (int row = 0; row < 2; ++row)
            for (int p = 0; p < 3; ++p) EXPECT_EQ(back[i].m_LgPoint[row][p], written[i].m_LgPoint[row][p]) << i;
    }
}

TEST(PageTemplateReader, ADrawnObjectSectionOfKeyAndMarkerOnlyReadsAsEmpty) {
    Image record = LeafRecord("************", PageViewType::HistoryChart, 1, 300, 200);
    // The record announces three objects and one pane, but the object section below consists of
    // its key and marker alone.
    record.i32(114, 0).i32(165, 3).i32(157, 1);
    Image panes(12 + 50 + 2);
    // The first marker closes the pane entry, the second the section.
    panes.text(0, "************").i16(12 + 48, 0x5555).i16(12 + 50, 0x5555);
    Image empty(14);
    empty.text(0, "************").i16(12, 0x5555);
    const std::string image =
        Header(12) + PageBlock(1) + record.bytes + TitleSection("************") + panes.bytes + empty.bytes;
    const std::unique_ptr<CTree> page = RestorePageContent(image, 12, EveryCodeKnown());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->DrawViewInfo()->m_lstGraph.empty());
    EXPECT_EQ(page->DrawViewInfo()->m_aPane.size(), 1u);
}

// Damaged images: each refused with a log line.
class DamagedTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder member exists before SetUp runs, so Log is created inside the test's own
        // install folder and LogText finds it there.
        platform::CreateFolders("Log");
        auto root = Leaf(PageViewType::Blank, 800, 600);
        Split(*root, 2, Leaf(PageViewType::Chart, 400, 600), Leaf(PageViewType::QuoteList, 400, 600));
        // One code gives the second record a code section, so damage to its code count has
        // something to act on.
        root->m_pFirstChild->m_CodeList = {"AU"};
        AssignNodeKeys(*root);
        good = Saved(*root);
    }
    std::string LogText() const { return LogFolderText(folder.Path()); }
    platform::ScopedInstallFolder folder;
    std::string good;
};

TEST_F(DamagedTemplate, EveryDamageIsRefusedWithALogLine) {
    // The second record starts at 875, and the root's title section starts behind the three
    // records at 1697.
    const size_t record1 = 464 + 411;
    const size_t sections = 464 + 3 * 411;
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;
        int version = 12;
    };
    // Numbers are stored low byte first: 30 75 is a node count of 30000, 47 is 71 title pairs and
    // thus one too many, and FF FF FF 7F is the largest 32-bit count. The last row leaves the
    // bytes alone and asks for version 13, since the version is passed in. Strings with zero bytes
    // need an explicit length.
    const Case cases[] = {
        {"page block marker", 462, std::string("\0\0", 2)},
        {"node count zero", 32, std::string("\0\0", 2)},
        {"node count negative", 32, "\xFF\xFF"},
        {"node count past the file", 32, std::string("\x30\x75", 2)},
        {"record marker", record1 + 409, std::string("\x55\0", 2)},
        {"title section key", sections, "X"},
        {"code count past the file", record1 + 50, std::string("\0\0\0\x10", 4)},
        {"code count negative past", record1 + 50, "\xFF\xFF\xFF\x7F"},
        {"title pairs above 70", 464 + 54, std::string("\x47\0\0\0", 4)},
        {"unknown version", 0, "", 13},
    };
    for (const Case& c : cases) {
        std::string image = good;
        // Overwrites as many bytes as it inserts, so the image keeps its length and the later
        // offsets stay right.
        image.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_FALSE(RestorePageContent(image, c.version, EveryCodeKnown())) << c.what;
    }
    // Looked up once after the loop, so it shows that refusals reach the log, not how many lines
    // they leave.
    EXPECT_NE(LogText().find("页面模板读取失败"), std::string::npos);
}

TEST_F(DamagedTemplate, EveryTruncationIsRefused) {
    // Proves first that the whole image is readable; otherwise refusing its beginnings would say
    // nothing.
    ASSERT_TRUE(RestorePageContent(good, 12, EveryCodeKnown()));
    // Tries every seventh length, from the empty image on, which keeps the run short and still
    // stops within every block, record and section.
    for (size_t length = 0; length < good.size(); length += 7)
        EXPECT_FALSE(RestorePageContent(std::string_view(good).substr(0, length), 12, EveryCodeKnown())) << length;
}

TEST(PageTemplateFile, AFailedWriteLeavesTheOldPageWhole) {
    platform::ScopedInstallFolder folder;
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    auto root = Leaf(PageViewType::Chart, 10, 10);
    AssignNodeKeys(*root);
    ASSERT_TRUE(WritePageTemplateFile("TPT\\CUSTOM_TPT\\A.TPT", *root, {}));
    const std::string before = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\A.TPT").value();
    EXPECT_EQ(before, Saved(*root));
    // The target folder was not created, so the write has to report failure.
    EXPECT_FALSE(WritePageTemplateFile("TPT\\MISSING\\A.TPT", *root, {}));
    // A page too big for its limits is refused before anything is written.
    auto big = Leaf(PageViewType::News, 10, 10);
    // A text of 200000 characters can't be saved, so the call fails while the existing file keeps
    // its content.
    big->m_NewsTemplate.assign(1, {1, std::string(200000, 'x'), "n", {}});
    EXPECT_FALSE(WritePageTemplateFile("TPT\\CUSTOM_TPT\\A.TPT", *big, {}));
    EXPECT_EQ(platform::ReadWholeFile("TPT\\CUSTOM_TPT\\A.TPT").value(), before);
    // A disk that fills half-way through the new page.
    platform::SetWriteLimitForTests([](const std::string&, size_t offset, size_t) -> size_t { return offset ? 0 : 9; });
    // The limit set above lets 9 bytes through at offset 0 and none after that, so this write
    // breaks off in the middle of the header.
    auto other = Leaf(PageViewType::RealTime, 10, 10);
    AssignNodeKeys(*other);
    EXPECT_FALSE(WritePageTemplateFile("TPT\\CUSTOM_TPT\\A.TPT", *other, {}));
    // The limit is global and would otherwise break the writes of later tests.
    platform::SetWriteLimitForTests(nullptr);
    EXPECT_EQ(platform::ReadWholeFile("TPT\\CUSTOM_TPT\\A.TPT").value(), before);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "TPT" / "CUSTOM_TPT"))
        names.insert(entry.path().filename().string());
    // With A.TPT as the sole entry, the broken write has left no partial file beside it.
    EXPECT_EQ(names, std::set<std::string>{"A.TPT"});
}

// What the fuzz target checks, over every single-byte damage of a deep page:
// each image is refused or reads into a tree that saves and reads back alike.
// NOTE: a text-and-categories news template without a selected category is
// saved as its text and "|", which reads back as every category; the second
// save is the one that stays.
TEST_F(DeepPage, EveryByteDamageIsRefusedOrReadsIntoAPageThatSavesAlike) {
    const std::string good = Saved(*root);
    int refused = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        std::string image = good;
        // The mask is not zero, so the byte always changes.
        image[at] = static_cast<char>(image[at] ^ 0xA5);
        const std::unique_ptr<CTree> read = RestorePageContent(image, 12, EveryCodeKnown());
        if (!read) {
            ++refused;
            continue;
        }
        std::optional<std::string> saved = SavePageTemplate(*read, {});
        // A damaged image may be readable and still give a tree that the writer refuses, so this
        // is not counted as an error.
        if (!saved) continue;
        const std::unique_ptr<CTree> again = RestorePageContent(*saved, 12, EveryCodeKnown());
        ASSERT_TRUE(again) << at;
        saved = SavePageTemplate(*again, {});
        const std::unique_ptr<CTree> third = RestorePageContent(saved.value(), 12, EveryCodeKnown());
        ASSERT_TRUE(third) << at;
        // The first save may still change on reading, so the second and third are compared. From
        // the second on, saving and reading must no longer alter the page.
        EXPECT_EQ(SavePageTemplate(*third, {}), saved) << at;
    }
    // Makes sure the damage was noticed at least somewhere and the loop didn't just accept each
    // image.
    EXPECT_GT(refused, 0);
}

// Every reader of a template reads it through one bound: a file up to the
// size the writer ever writes is read, a larger one, or one without an end,
// is refused without being read whole.
TEST(TemplateFileRead, AFileIsReadOnlyWithinTheWritersBound) {
    platform::ScopedInstallFolder folder;
    struct Case {
        const char* name;
        size_t size;
        bool read;
    };
    // The limit itself is still allowed and one byte more is not. An empty file is also read here,
    // as judging the content is left to RestorePageContent.
    const Case cases[] = {{"empty", 0, true}, {"at the bound", tpt::kImageLimit, true},
                          {"one byte past it", tpt::kImageLimit + 1, false}, {"ten times it", 10 * tpt::kImageLimit, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteWholeFile("PAGE.TPT", std::string(c.size, 'x'))) << c.name;
        std::string reason;
        const std::optional<std::string> image = ReadTemplateFile("PAGE.TPT", &reason);
        EXPECT_EQ(image.has_value(), c.read) << c.name;
        if (image) EXPECT_EQ(image->size(), c.size) << c.name;
        else EXPECT_EQ(reason, "文件过大") << c.name;
    }
    std::error_code error;
    // The device delivers zeros without end and reports no useful size. The limit must therefore
    // apply to the bytes actually read, since a check of the file size alone would let this one
    // through.
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "ENDLESS.TPT", error);
    ASSERT_FALSE(error);
    std::string reason;
    EXPECT_FALSE(ReadTemplateFile("ENDLESS.TPT", &reason).has_value());
    EXPECT_EQ(reason, "文件过大");
    // A file that can't be opened gives a different reason than one that is too large, and the new
    // text replaces the one left from the call before.
    EXPECT_FALSE(ReadTemplateFile("MISSING.TPT", &reason).has_value());
    EXPECT_EQ(reason, "文件不能读取");
}
