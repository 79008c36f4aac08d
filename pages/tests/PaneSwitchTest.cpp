// The settings a pane takes when it is switched to another view in place.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pages/PageViewType.h"
#include "pages/NewsSettingsText.h"
#include "pages/PaneSwitch.h"

namespace {

// Gives a template without news categories, so templates made here differ by name alone; the
// category tests fill the last field themselves.
tag_news_template Template(const char* name) { return tag_news_template{1, "text", name, {}}; }

// A news model text of the templates.
std::string Model(const std::vector<tag_news_template>& templates) {
    CTree holder;
    return NewsSettingsText(holder, templates);
}

}  // namespace

// Runs each target through PreparedSwitch and compares the returned fields. The news rows decide
// between the pane's own templates and the model's: a split pane takes the model even when it has
// templates, while a single or zoomed pane falls back to the model when it has none.
TEST(PaneSwitch, EachTargetGivesItsTypeAndSettingsByThePanesPlace) {
    const std::vector<tag_news_template> model{Template("M1"), Template("M2")};
    const std::vector<tag_news_template> own{Template("OWN")};
    // The country is 1 in the support-resistance and calendar rows and 0 for news and web. The
    // html index is -1 except for the web page, although each row passes index 3 to the switch.
    struct Case {
        int target;
        PanePlacement placement;
        bool hasTemplates;
        int type, country, html;
        std::vector<tag_news_template> templates;
        // True for the zoomed news rows, which expect news type 0 where the other rows, the zoomed
        // calendar included, keep the node's 4.
        bool newsReset;
    };
    const Case cases[] = {
        {PageViewType::News, PanePlacement::Split, true, PageViewType::News, 0, -1, model, false},  // always from the model
        {PageViewType::News, PanePlacement::Single, true, PageViewType::News, 0, -1, own, false},   // kept
        {PageViewType::News, PanePlacement::Single, false, PageViewType::News, 0, -1, model, false},
        {PageViewType::News, PanePlacement::Zoomed, true, PageViewType::News, 0, -1, own, true},
        {PageViewType::News, PanePlacement::Zoomed, false, PageViewType::News, 0, -1, model, true},
        {PageViewType::SupportResistance, PanePlacement::Split, true, PageViewType::SupportResistance, 1, -1, own, false},
        {PageViewType::EconomicCalendar, PanePlacement::Zoomed, false, PageViewType::EconomicCalendar, 1, -1, {}, false},
        {PageViewType::WebPage, PanePlacement::Single, false, PageViewType::WebPage, 0, 3, {}, false},
    };
    for (const Case& c : cases) {
        CTree node;
        node.m_nPageViewType = PageViewType::HistoryChart;
        node.m_nNewsType = 4;
        node.m_strNewsKey = "key";
        if (c.hasTemplates) node.m_NewsTemplate = own;
        const auto fields = PreparedSwitch(node, c.target, 3, c.placement, Model(model));
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->viewType, c.type);
        EXPECT_EQ(fields->country, c.country);
        EXPECT_EQ(fields->htmlIndex, c.html);
        EXPECT_EQ(fields->templates, c.templates) << c.type << " " << static_cast<int>(c.placement);
        EXPECT_EQ(fields->newsType, c.newsReset ? 0 : 4);
        EXPECT_EQ(fields->newsKey, c.newsReset ? "" : "key");
        EXPECT_EQ(node.m_nPageViewType, PageViewType::HistoryChart) << "the node itself is not touched";
    }
}

// On a split pane a news switch takes its templates from the model text, so without one it gives
// an empty optional rather than fields without templates.
TEST(PaneSwitch, ANewsSwitchThatNeedsTheModelHasNoneWithoutIt) {
    CTree node;
    for (const std::optional<std::string>& model : {std::optional<std::string>{}, std::optional<std::string>{""}})
        EXPECT_FALSE(PreparedSwitch(node, PageViewType::News, -1, PanePlacement::Split, model).has_value());
    node.m_NewsTemplate = {Template("OWN")};
    EXPECT_TRUE(PreparedSwitch(node, PageViewType::News, -1, PanePlacement::Single, std::nullopt).has_value())
        << "a single pane with templates keeps them and needs no model";
}

// The codes and the titles of a quote list leave together. The news and web rows drop them on a
// split or single pane; the calendar drops them when zoomed and keeps them when split, and
// support-resistance keeps them on a single pane.
TEST(PaneSwitch, AQuoteListGivesUpItsCodesToNewsAndWebAndOnAnEnlargedPage) {
    struct Case {
        int target;
        PanePlacement placement;
        bool emptied;
    };
    const Case cases[] = {{PageViewType::News, PanePlacement::Split, true},
                          {PageViewType::WebPage, PanePlacement::Single, true},
                          {PageViewType::EconomicCalendar, PanePlacement::Zoomed, true},
                          {PageViewType::EconomicCalendar, PanePlacement::Split, false},
                          {PageViewType::SupportResistance, PanePlacement::Single, false}};
    for (const Case& c : cases) {
        CTree list;
        list.m_nPageViewType = PageViewType::QuoteList;
        list.m_CodeList = {"00700"};
        list.m_TitleList = {"最新"};
        const auto fields = PreparedSwitch(list, c.target, 0, c.placement, Model({Template("M")}));
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->codes.empty(), c.emptied);
        EXPECT_EQ(fields->titles.empty(), c.emptied);
    }
}

// Of reads back from a node what ApplyTo has written, so comparing a prepared switch with Of(node)
// tells whether it would change anything. Once web page 2 has been applied, preparing it again
// gives equal fields.
TEST(PaneSwitch, ASecondIdenticalSwitchChangesNoField) {
    CTree node;
    node.m_nPageViewType = PageViewType::HistoryChart;
    const auto first = PreparedSwitch(node, PageViewType::WebPage, 2, PanePlacement::Split, std::nullopt);
    ASSERT_TRUE(first.has_value());
    first->ApplyTo(node);
    const auto second = PreparedSwitch(node, PageViewType::WebPage, 2, PanePlacement::Split, std::nullopt);
    EXPECT_EQ(*second, PaneSwitchFields::Of(node));
    // Index 5 in place of 2 has to compare unequal, which shows that the html index takes part in
    // the comparison.
    EXPECT_NE(*PreparedSwitch(node, PageViewType::WebPage, 5, PanePlacement::Split, std::nullopt),
              PaneSwitchFields::Of(node));
}

// TemplateSelectionText takes the number after the ',' of each "name,index" choice and writes it
// with a closing ',', in the order chosen. A choice without a ',' counts as index 0. It stops
// before the piece that would overflow the field: six pieces such as "10," make 18 characters, and
// a seventh would make 21.
TEST(PaneSwitch, ACompactNewsPaneKeepsTheChosenIndexesThatFitItsField) {
    struct Case {
        std::vector<std::string> choice;
        std::string text;
    };
    const Case cases[] = {
        {{"要闻,0", "期货,2"}, "0,2,"},
        {{"期货,2", "要闻,0"}, "2,0,"},
        {{}, ""},
        {{"no index"}, "0,"},
        // 19 characters and a closing zero: "10," would not fit after these 9 pieces.
        {{"a,1", "b,2", "c,3", "d,4", "e,5", "f,6", "g,7", "h,8", "i,9", "j,10"}, "1,2,3,4,5,6,7,8,9,"},
        {{"a,10", "b,11", "c,12", "d,13", "e,14", "f,15", "g,16"}, "10,11,12,13,14,15,"},
    };
    for (const Case& c : cases) {
        const std::string text = TemplateSelectionText(c.choice);
        EXPECT_EQ(text, c.text);
        // Strictly less, because the field also holds the closing zero. sizeof does not evaluate
        // its operand, so no tree is built here.
        EXPECT_LT(text.size(), sizeof(CTree{}.m_szNewsTemplateSel));
    }
    // Applied to a node, the text is the node's and the rest of the field zero.
    CTree list;
    list.m_nPageViewType = PageViewType::QuoteList;
    list.m_CodeList = {"AU"};
    // Filling the field with 'x' makes any byte that ApplyTo leaves alone show up in the
    // comparison below.
    std::memset(list.m_szNewsTemplateSel, 'x', sizeof list.m_szNewsTemplateSel);
    const std::optional<PaneSwitchFields> fields = PreparedCompactNews(
        list, PanePlacement::Split, Model({Template("M1"), Template("M2"), Template("M3")}), {"M1,0", "M3,2"}, {});
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->viewType, PageViewType::CompactNews);
    EXPECT_EQ(fields->templates.size(), 3u);
    EXPECT_TRUE(fields->codes.empty()) << "a quote list gives its codes up to the news pane";
    fields->ApplyTo(list);
    // Built with an explicit length, the string covers the field past its first zero: 4 characters
    // and 16 zeros are its 20 bytes.
    EXPECT_EQ(std::string(list.m_szNewsTemplateSel, sizeof list.m_szNewsTemplateSel), std::string("0,2,") + std::string(16, '\0'));
    EXPECT_FALSE(PreparedCompactNews(list, PanePlacement::Split, std::nullopt, {"M1,0"}, {}).has_value())
        << "no model, no switch";
}

// MergeTemplateCategories goes through the chosen template and the pane side by side: the entry at
// a position sets the flag of the pane's entry at the same position when their ids agree and it is
// selected. Sub-categories follow the same rule under a big category that matched. Entries without
// a partner are skipped.
TEST(PaneSwitch, APickedTemplateSelectsOnlyWhatPairsWithThePanesCategories) {
    auto big = [](char id, int selected, std::vector<std::pair<char, int>> subs) {
        tagBigNewsCategory made{id, selected, std::string(1, id), {}};
        for (auto [sub, on] : subs) made.m_aSub.push_back({sub, on, std::string(1, sub)});
        return made;
    };
    const std::vector<tagBigNewsCategory> pane = {big('A', 0, {{'A', 0}, {'B', 0}}), big('B', 0, {{'A', 0}, {'B', 0}})};
    // Flags of A, AA, AB, B, BA, BB.
    struct Case {
        const char* what;
        std::vector<tagBigNewsCategory> chosen;
        int index;
        std::string flags;
    };
    // In the row of sub ids, big categories A and B line up and are selected, but B's subs come as
    // B, A against the pane's A, B, so neither is set. That leaves "100" for A and "100" for B.
    const Case cases[] = {
        {"selected big and subs", {big('A', 1, {{'A', 1}, {'B', 0}})}, 0, "110000"},
        {"an unselected big adds nothing", {big('A', 0, {{'A', 1}})}, 0, "000000"},
        {"letters paired by position", {big('B', 1, {{'A', 1}}), big('A', 1, {{'B', 1}})}, 0, "000000"},
        {"sub ids paired by position", {big('A', 1, {}), big('B', 1, {{'B', 1}, {'A', 1}})}, 0, "100100"},
        {"more categories than the pane", {big('A', 1, {{'A', 1}}), big('B', 1, {}), big('C', 1, {{'A', 1}})}, 0,
         "110100"},
        {"fewer sub-categories than the pane", {big('A', 1, {}), big('B', 1, {{'A', 1}})}, 0, "100110"},
        {"no such template", {big('A', 1, {{'A', 1}})}, 1, "000000"},
        {"a negative index", {big('A', 1, {{'A', 1}})}, -1, "000000"},
    };
    for (const Case& c : cases) {
        // Each row starts from a copy, since the merge changes the list in place and flags of one
        // row would show in the next.
        std::vector<tagBigNewsCategory> categories = pane;
        MergeTemplateCategories(categories, {tag_news_template{0, "", "t", c.chosen}}, c.index);
        std::string flags;
        for (const tagBigNewsCategory& each : categories) {
            flags += std::to_string(each.m_nSelected);
            for (const tagNewsCategory& sub : each.m_aSub) flags += std::to_string(sub.m_nSelected);
        }
        EXPECT_EQ(flags, c.flags) << c.what;
    }
    // A pane built from its page merges the templates its text names, up to the last ','.
    CTree node;
    node.m_NewsTemplate = {tag_news_template{0, "", "a", {big('A', 1, {{'A', 1}})}},
                           tag_news_template{0, "", "b", {big('A', 1, {}), big('B', 1, {{'A', 0}, {'B', 1}})}}};
    // Index 1 names template "b", 9 lies past the two templates and adds nothing, and the last 0
    // has no ',' after it. So "b" alone is merged, which selects A, B and B's second sub-category.
    std::strcpy(node.m_szNewsTemplateSel, "1,9,0");
    BindCompactNewsCategories(node, pane);
    ASSERT_EQ(node.m_BigNewsCategory.size(), 2u);
    EXPECT_EQ(node.m_BigNewsCategory[0].m_aSub[0].m_nSelected, 0) << "\"0\" after the last ',' is not read";
    EXPECT_EQ(node.m_BigNewsCategory[1].m_aSub[1].m_nSelected, 1);
    EXPECT_EQ(node.m_BigNewsCategory[0].m_nSelected, 1);
}

// A template matches when its name contains the word, so "金融财经快讯" is found by "金融财经". The first
// match swaps with the front entry; when the front entry matches already, or none does, the order
// stays.
TEST(PaneSwitch, TheFirstTemplateNamingTheWordTradesPlacesWithTheFirst) {
    struct Case {
        const char* what;
        std::vector<const char*> names;
        const char* word;
        std::vector<const char*> after;
    } cases[] = {
        {"only the second names it", {"要闻", "金融财经快讯", "期货"}, "金融财经", {"金融财经快讯", "要闻", "期货"}},
        {"the first names it", {"金融财经", "金融财经二", "期货"}, "金融财经", {"金融财经", "金融财经二", "期货"}},
        {"none names it", {"要闻", "期货"}, "外汇", {"要闻", "期货"}},
        {"the first of two that name it", {"要闻", "外汇一", "外汇二"}, "外汇", {"外汇一", "要闻", "外汇二"}},
    };
    for (const Case& c : cases) {
        std::vector<tag_news_template> templates;
        for (const char* name : c.names) templates.push_back(Template(name));
        MoveWordTemplateToFront(templates, c.word);
        std::vector<std::string> names;
        for (const tag_news_template& each : templates) names.push_back(each.m_strName);
        EXPECT_EQ(names, std::vector<std::string>(c.after.begin(), c.after.end())) << c.what;
    }
}

// The place decides the source of the templates as in a plain news switch, and then the word's
// template goes to the front of the list that was taken. The single pane with templates thus ends
// with "OWN 外汇市场" before "OWN", both from its own list.
TEST(PaneSwitch, NewsOnAWordTakesTheModelExceptOnASinglePaneWithTemplatesAndPutsTheWordFirst) {
    const std::string model = Model({Template("要闻"), Template("外汇市场")});
    struct Case {
        PanePlacement placement;
        bool hasTemplates;
        std::vector<std::string> names;
        bool newsReset;
    } cases[] = {
        {PanePlacement::Split, true, {"外汇市场", "要闻"}, false},
        {PanePlacement::Zoomed, true, {"外汇市场", "要闻"}, true},
        {PanePlacement::Single, true, {"OWN 外汇市场", "OWN"}, false},
        {PanePlacement::Single, false, {"外汇市场", "要闻"}, false},
    };
    for (const Case& c : cases) {
        CTree node;
        node.m_nPageViewType = PageViewType::QuoteList;
        node.m_CodeList = {"00700"};
        node.m_nNewsType = 5;
        if (c.hasTemplates) node.m_NewsTemplate = {Template("OWN"), Template("OWN 外汇市场")};
        const std::optional<PaneSwitchFields> fields = PreparedWordNews(node, c.placement, model, "外汇市场");
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->viewType, PageViewType::News);
        EXPECT_TRUE(fields->codes.empty()) << "a quote list gives its codes up";
        std::vector<std::string> names;
        for (const tag_news_template& each : fields->templates) names.push_back(each.m_strName);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(fields->newsType, c.newsReset ? 0 : 5);
    }
    CTree bare;
    EXPECT_FALSE(PreparedWordNews(bare, PanePlacement::Single, std::nullopt, "外汇市场")) << "no model, no templates";
}
