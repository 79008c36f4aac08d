#include <gtest/gtest.h>

#include <cstdlib>

#include "pages/PageViewType.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

// The shipped files are the source tree's, named absolutely: a relative path
// would resolve against whatever install folder an earlier test left set.
namespace {
std::string Shipped(const std::string& path) { return std::string(std::getenv("DEVA_SOURCE_DIR")) + "/install/" + path; }
}

TEST(ShippedPages, TheInstalledFilesAreWhatTheWriterMakesOfTheDefaultPages) {
    const std::string newsTypes = platform::ReadWholeFile(Shipped("newstype.dat")).value_or("");
    ASSERT_FALSE(newsTypes.empty());
    for (const ShippedFile& file : ShippedPageFiles(newsTypes)) {
        const auto shipped = platform::ReadWholeFile(Shipped(file.path));
        ASSERT_TRUE(shipped) << file.path << ": run tptgen on install/";
        EXPECT_EQ(*shipped, file.bytes) << file.path << ": run tptgen on install/";
    }
    for (const ShippedSetting& setting : ShippedPageSettings())
        EXPECT_EQ(platform::ProfileGetString(Shipped("setup.ini"), setting.section, setting.key, ""),
                  setting.value)
            << setting.key;
}

namespace {
// Every shipped page template as the reader rebuilds it; null for one it refuses.
std::vector<std::pair<std::string, std::unique_ptr<CTree>>> ShippedTemplates() {
    // A page that carries category pages is read against the shipped news types.
    const std::string newsTypes = platform::ReadWholeFile(Shipped("newstype.dat")).value_or("");
    TptReadContext context;
    context.knownCode = [](std::string_view) { return true; };
    context.newsTypes = [newsTypes] { return std::optional<std::string>(newsTypes); };
    std::vector<std::pair<std::string, std::unique_ptr<CTree>>> read;
    for (const ShippedFile& file : ShippedPageFiles(newsTypes))
        if (!file.path.ends_with(".ntpt"))
            read.emplace_back(file.path, RestorePageContent(file.bytes, TemplateVersion(file.bytes), context));
    return read;
}
}  // namespace

TEST(ShippedPages, EveryShippedTemplateReadsIntoAPageWhoseViewsCanBeBuilt) {
    for (const auto& [path, root] : ShippedTemplates()) {
        const std::string where = path;  // a lambda captures no structured binding
        ASSERT_TRUE(root) << where;
        EXPECT_TRUE(SearchActive(root.get())) << where;
        ForEachNode(root.get(), [&](CTree& node) {
            if (!node.IsLeaf()) return;
            // The live section's real-time page (5) holds a chart too; the
            // Hong Kong screen (17) and teletext form (9) keep their codes in chart data; the
            // web section's page is one web pane (12); the metals section holds
            // the metal (21) and oil (22) lists; the information page is one
            // pane of its own type (20), a full-page news pane (10) names
            // its layout in its code, and the TQ screen's cells (25 to 28)
            // stand under its root of type 24.
            const bool tqCell = node.m_nPageViewType >= PageViewType::TQTimeSharingChart && node.m_nPageViewType <= PageViewType::TQWeb;
            EXPECT_TRUE(node.m_nPageViewType == PageViewType::Blank || node.m_nPageViewType == PageViewType::QuoteList || node.m_nPageViewType == PageViewType::RealTime ||
                        node.m_nPageViewType == PageViewType::HistoryChart || node.m_nPageViewType == PageViewType::TeletextForm || node.m_nPageViewType == PageViewType::FullPageNews ||
                        node.m_nPageViewType == PageViewType::WebPage || node.m_nPageViewType == PageViewType::HongKongScreen || node.m_nPageViewType == PageViewType::Information ||
                        node.m_nPageViewType == PageViewType::MetalList || node.m_nPageViewType == PageViewType::OilList ||
                        (tqCell && root->m_nPageViewType == PageViewType::TQRoot))
                << where;
            if (node.m_nPageViewType == PageViewType::FullPageNews) EXPECT_STRNE(node.m_szCode, "") << where;
            if (node.m_nPageViewType == PageViewType::RealTime || node.m_nPageViewType == PageViewType::HistoryChart || node.m_nPageViewType == PageViewType::TeletextForm ||
                node.m_nPageViewType == PageViewType::HongKongScreen) {
                EXPECT_TRUE(node.DrawViewInfo()) << where;
            }
        });
    }
}

TEST(ShippedPages, EveryShippedTemplatesPanesLieWhereTheirSplittersPutThem) {
    for (const auto& [path, root] : ShippedTemplates()) {
        ASSERT_TRUE(root) << path;
        EXPECT_EQ(PaneLayoutFault(*root), "") << path;
    }
}
