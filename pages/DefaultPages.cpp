#include "pages/DefaultPages.h"

#include <array>
#include <cstring>
#include <utility>

#include "chart/ChartCell.h"
#include "pages/PageViewType.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/DrawViewInfo.h"
#include "market/QuoteFieldTitles.h"
#include "market/Records.h"
#include "pages/NewsSettingsText.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "pages/QuoteListColumns.h"

namespace {

// The saved layout's size; opening a page fits it to the window.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

std::unique_ptr<CTree> Leaf(int viewType, int right, int bottom) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = viewType;
    node->m_rcPane = {0, 0, right, bottom};
    return node;
}

std::unique_ptr<CTree> Split(int type, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second, int right,
                             int bottom) {
    auto node = Leaf(PageViewType::Blank, right, bottom);
    AdoptChildren(*node, type, std::move(first), std::move(second));
    return node;
}

// A quote list of the codes with the list's usual columns.
std::unique_ptr<CTree> QuoteListLeaf(std::vector<std::string> codes, int right, int bottom) {
    auto node = Leaf(PageViewType::QuoteList, right, bottom);
    node->m_CodeList = std::move(codes);
    GiveUsualColumns(*node);
    return node;
}

std::unique_ptr<CTree> Finished(std::unique_ptr<CTree> root, CTree* active) {
    active->m_bActive = 1;
    AssignNodeKeys(*root);
    PlacePanes(*root);
    return root;
}

// A chart beside the list of the marquee's codes.
std::unique_ptr<CTree> QuotePage() {
    auto chart = ChartLeaf("00700", DATATYPE_DAY, 700, kHeight);
    CTree* active = chart.get();
    auto list = QuoteListLeaf({"00700", "000001", "000300", "000016"}, 300, kHeight);
    return Finished(Split(2, std::move(chart), std::move(list), kWidth, kHeight), active);
}

// A chart whose three panes show the given indicators, top to bottom.
std::unique_ptr<CTree> ChartLeafShowing(std::string_view code, int cycle, int right, int bottom,
                                        const std::array<int, 3>& ids) {
    auto node = ChartLeaf(code, cycle, right, bottom);
    std::vector<PANE>& panes = node->DrawViewInfo()->m_aPane;
    for (size_t i = 0; i < panes.size() && i < ids.size(); ++i) panes[i].m_nIndexId = ids[i];
    return node;
}

// Four charts, two above two; the upper two show oscillators and trend lines.
std::unique_ptr<CTree> ChartsPage() {
    auto topLeft = ChartLeafShowing("00700", DATATYPE_DAY, 500, 350, {INDICATOR_MA, INDICATOR_RSI, INDICATOR_KDJ});
    CTree* active = topLeft.get();
    auto topRight = ChartLeafShowing("000001", DATATYPE_DAY, 500, 350, {INDICATOR_SAR, INDICATOR_VOL, INDICATOR_DMI});
    auto top = Split(2, std::move(topLeft), std::move(topRight), kWidth, 350);
    auto bottom = Split(2, ChartLeaf("000300", DATATYPE_MIN30, 500, 350), ChartLeaf("000016", DATATYPE_MIN5, 500, 350),
                        kWidth, 350);
    return Finished(Split(1, std::move(top), std::move(bottom), kWidth, kHeight), active);
}

// The ticks of a code (their prices over their volumes) above its one-minute chart.
std::unique_ptr<CTree> TicksPage() {
    auto ticks = ChartLeaf("00700", DATATYPE_TICK, kWidth, 400);
    // NOTE: a tick chart turns every pane below the tick ids into ticks, so
    // the standard three panes would show one price line three times.
    std::vector<PANE>& panes = ticks->DrawViewInfo()->m_aPane;
    panes.resize(2);
    panes[0].m_nIndexId = INDICATOR_TIK;
    panes[0].m_rcAlloc.bottom = panes[1].m_rcAlloc.top = 380;
    panes[1].m_nIndexId = INDICATOR_TIK_VOLUME;
    panes[1].m_rcAlloc.bottom = 500;
    CTree* active = ticks.get();
    return Finished(Split(1, std::move(ticks), ChartLeaf("00700", DATATYPE_MIN1, kWidth, 300), kWidth, kHeight), active);
}

// The live-trading section's page: the real-time chart beside the community panel.
std::unique_ptr<CTree> LivePage() {
    auto page = ChartLeaf("00700", DATATYPE_DAY, kWidth, kHeight);
    page->m_nPageViewType = PageViewType::RealTime;
    CTree* active = page.get();
    return Finished(std::move(page), active);
}

// The Hong Kong stock screen of the fund 02800.
std::unique_ptr<CTree> HongKongPage() {
    auto page = ChartLeaf("02800", DATATYPE_MIN1, kWidth, kHeight);
    page->m_nPageViewType = PageViewType::HongKongScreen;
    CTree* active = page.get();
    return Finished(std::move(page), active);
}

// The Hong Kong teletext form of the fund 02800.
std::unique_ptr<CTree> TeletextPage() {
    auto page = ChartLeaf("02800", DATATYPE_MIN1, kWidth, kHeight);
    page->m_nPageViewType = PageViewType::TeletextForm;
    CTree* active = page.get();
    return Finished(std::move(page), active);
}

// The TQ screen: its time-sharing chart over its day chart, beside its
// code list and its web cell. The cells open on the first TQ code.
std::unique_ptr<CTree> TQPage() {
    constexpr int kChartsWidth = 500, kListWidth = 125, kWebWidth = kWidth - kChartsWidth - kListWidth;
    auto time = Leaf(PageViewType::TQTimeSharingChart, kChartsWidth, kHeight / 2);
    CTree* active = time.get();
    auto charts = Split(1, std::move(time), Leaf(PageViewType::TQDayChart, kChartsWidth, kHeight / 2), kChartsWidth, kHeight);
    auto side = Split(2, Leaf(PageViewType::TQCodeList, kListWidth, kHeight), Leaf(PageViewType::TQWeb, kWebWidth, kHeight), kListWidth + kWebWidth, kHeight);
    auto root = Split(2, std::move(charts), std::move(side), kWidth, kHeight);
    root->m_nPageViewType = PageViewType::TQRoot;
    return Finished(std::move(root), active);
}

// The information page's category pages, in the order of its panel's
// buttons, whose pictures name them; each lists the big categories of its
// letters (none: every one).
struct InformationCategory {
    const char* name;
    const char* letters;
};
constexpr InformationCategory kInformationCategories[] = {
    {"推荐关注", "AG"}, {"即时滚动", ""}, {"财经要闻", "A"}, {"贵金属", "D"},
    {"外汇", "C"},      {"环球股市", "E"}, {"国际商品", "BF"},
};

// The information page: the compact title list beside the article view,
// with a category page for each button of its panel.
std::unique_ptr<CTree> InformationPage(std::string_view newsTypesText) {
    auto page = Leaf(PageViewType::Information, kWidth, kHeight);
    const std::vector<tagBigNewsCategory> all = AllNewsCategories(newsTypesText);
    for (const InformationCategory& category : kInformationCategories) {
        tag_news_template news;
        news.m_nKind = 0;
        news.m_strName = category.name;
        const std::string_view letters(category.letters);
        for (const tagBigNewsCategory& big : all)
            if (letters.empty() || letters.find(big.m_cId) != std::string_view::npos) news.m_aBig.push_back(big);
        page->m_NewsTemplate.push_back(std::move(news));
    }
    CTree* active = page.get();
    return Finished(std::move(page), active);
}

// A full-page news layout beside the quote list; the layout's page number
// stands in the pane's code.
std::unique_ptr<CTree> FullPageNewsPage() {
    auto layout = Leaf(PageViewType::FullPageNews, 700, kHeight);
    std::memcpy(layout->m_szCode, "0780", 4);
    CTree* active = layout.get();
    auto list = QuoteListLeaf({"00700", "02800", "000001"}, 300, kHeight);
    return Finished(Split(2, std::move(layout), std::move(list), kWidth, kHeight), active);
}

std::unique_ptr<CTree> MinePage() {
    auto chart = ChartLeaf("000001", DATATYPE_DAY, kWidth, kHeight);
    CTree* active = chart.get();
    return Finished(std::move(chart), active);
}

// The web section's page: one web pane, which shows the address the
// section's command chose.
std::unique_ptr<CTree> WebPage() {
    auto web = Leaf(PageViewType::WebPage, kWidth, kHeight);
    CTree* active = web.get();
    return Finished(std::move(web), active);
}

// The metals (21) or oil (22) list; its rows come from the list's own file.
std::unique_ptr<CTree> CommodityListPage(int viewType) {
    auto list = QuoteListLeaf({}, kWidth, kHeight);
    list->m_nPageViewType = viewType;
    CTree* active = list.get();
    return Finished(std::move(list), active);
}

// A new page: one blank pane.
std::unique_ptr<CTree> NewPage() {
    auto blank = Leaf(PageViewType::Blank, kWidth, kHeight);
    CTree* active = blank.get();
    return Finished(std::move(blank), active);
}

std::string Image(const CTree& root) { return SavePageTemplate(root, {}).value(); }

// One template of all news per big category of the news-type file.
std::string NewsModel(std::string_view newsTypesText) {
    std::vector<tag_news_template> templates;
    for (tagBigNewsCategory& big : AllNewsCategories(newsTypesText)) {
        tag_news_template news;
        news.m_nKind = 0;
        news.m_strName = big.m_strName;
        news.m_aBig.push_back(std::move(big));
        templates.push_back(std::move(news));
    }
    CTree node;
    return NewsSettingsText(node, templates);
}

struct DefaultPage {
    const char* name;
    std::unique_ptr<CTree> (*make)();
};

constexpr DefaultPage kDefaultPages[] = {{"MAIN", QuotePage}, {"CHARTS", ChartsPage}, {"TICKS", TicksPage}};

}  // namespace

std::unique_ptr<CTree> ChartLeaf(std::string_view code, int cycle, int right, int bottom) {
    auto node = Leaf(PageViewType::HistoryChart, right, bottom);
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_strCode = std::string(code);
    info->m_nCycle = cycle;
    info->m_nView16 = 240;
    StandardChartPanes(info->m_aPane);
    info->m_nCurPane = 0;
    node->SetDrawViewInfo(std::move(info));
    std::memcpy(node->m_szCode, code.data(), std::min<size_t>(code.size(), 6));
    node->m_CodeList = {std::string(code)};
    node->m_lfFont.height = -12;
    return node;
}

std::vector<ShippedFile> ShippedPageFiles(std::string_view newsTypesText) {
    std::vector<ShippedFile> files;
    for (const DefaultPage& page : kDefaultPages) {
        const std::string image = Image(*page.make());
        files.push_back({std::string("TPT\\DEFAULT_TPT\\") + page.name + ".TPT", image});
        files.push_back({std::string("TPT\\DEFAULT\\") + page.name + ".TPT", image});
    }
    const std::string live = Image(*LivePage());
    files.push_back({"TPT\\DEFAULT_TPT\\LIVE.TPT", live});
    files.push_back({"TPT\\DEFAULT\\LIVE.TPT", live});
    const std::string hongKong = Image(*HongKongPage());
    files.push_back({"TPT\\DEFAULT_TPT\\HK.TPT", hongKong});
    files.push_back({"TPT\\DEFAULT\\HK.TPT", hongKong});
    const std::string teletext = Image(*TeletextPage());
    files.push_back({"TPT\\DEFAULT_TPT\\HKFORM.TPT", teletext});
    files.push_back({"TPT\\DEFAULT\\HKFORM.TPT", teletext});
    const std::string tq = Image(*TQPage());
    files.push_back({"TPT\\DEFAULT_TPT\\TQ.TPT", tq});
    files.push_back({"TPT\\DEFAULT\\TQ.TPT", tq});
    const std::string information = Image(*InformationPage(newsTypesText));
    files.push_back({"TPT\\DEFAULT_TPT\\INFO.TPT", information});
    files.push_back({"TPT\\DEFAULT\\INFO.TPT", information});
    const std::string fullPage = Image(*FullPageNewsPage());
    files.push_back({"TPT\\DEFAULT_TPT\\FPAGE.TPT", fullPage});
    files.push_back({"TPT\\DEFAULT\\FPAGE.TPT", fullPage});
    const std::string web = Image(*WebPage());
    files.push_back({"TPT\\DEFAULT_TPT\\WEB.TPT", web});
    files.push_back({"TPT\\DEFAULT\\WEB.TPT", web});
    for (const auto& [name, viewType] : {std::pair{"METAL", PageViewType::MetalList}, std::pair{"OIL", PageViewType::OilList}}) {
        const std::string list = Image(*CommodityListPage(viewType));
        files.push_back({std::string("TPT\\DEFAULT_TPT\\") + name + ".TPT", list});
        files.push_back({std::string("TPT\\DEFAULT\\") + name + ".TPT", list});
    }
    files.push_back({"TPT\\CUSTOM_TPT\\MINE.TPT", Image(*MinePage())});
    files.push_back({"TPT\\defaultPage.dat", Image(*NewPage())});
    files.push_back({"TPT\\NewsModel.ntpt", NewsModel(newsTypesText)});
    return files;
}

std::vector<ShippedSetting> ShippedPageSettings() {
    std::string names, defaults;
    for (const DefaultPage& page : kDefaultPages) {
        names += std::string(page.name) + ".TPT,";
        defaults += std::string(page.name) + ".TPT.D,";
    }
    return {
        {"TPT_CLASS", "Default", names},
        {"TPT_CLASS", "Class1", defaults},
        {"TPT_CLASS", "Class2", defaults},
        {"TPT_CLASS", "Class3", defaults},
        {"TPT_CLASS", "Class5", "MINE.TPT.C,"},
        // The web section (7).
        {"TPT_CLASS", "Class8", "WEB.TPT.D,"},
        {"TPT_CLASS", "Class11", defaults},
        // The metals section (12): the metal and the oil list.
        {"TPT_CLASS", "Class13", "METAL.TPT.D,OIL.TPT.D,"},
        // The live-trading section (15).
        {"TPT_CLASS", "Class16", "LIVE.TPT.D,"},
        {"DEFAULT_TPT", "Default", defaults},
        {"DEFAULT_TPT", "Custom", defaults},
    };
}
