#include <gtest/gtest.h>

#include <cstdlib>

#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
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

TEST(ShippedPages, EveryShippedTemplateReadsIntoAPageWhoseViewsCanBeBuilt) {
    TptReadContext context;
    context.knownCode = [](std::string_view) { return true; };
    for (const ShippedFile& file : ShippedPageFiles("")) {
        if (file.path.ends_with(".ntpt")) continue;
        const std::unique_ptr<CTree> root = RestorePageContent(file.bytes, TemplateVersion(file.bytes), context);
        ASSERT_TRUE(root) << file.path;
        EXPECT_TRUE(SearchActive(root.get())) << file.path;
        ForEachNode(root.get(), [&](CTree& node) {
            if (!node.IsLeaf()) return;
            // The live section's real-time page (5) holds a chart too; the
            // Hong Kong screen (17) and teletext form (9) keep their codes in chart data.
            EXPECT_TRUE(node.m_nPageViewType == 1 || node.m_nPageViewType == 2 || node.m_nPageViewType == 5 ||
                        node.m_nPageViewType == 6 || node.m_nPageViewType == 9 || node.m_nPageViewType == 17)
                << file.path;
            if (node.m_nPageViewType == 5 || node.m_nPageViewType == 6 || node.m_nPageViewType == 9 ||
                node.m_nPageViewType == 17) {
                EXPECT_TRUE(node.DrawViewInfo()) << file.path;
            }
        });
    }
}
