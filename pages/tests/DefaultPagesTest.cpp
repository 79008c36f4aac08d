#include <gtest/gtest.h>

#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

// The tests run in the pages folder; the shipped files are the source tree's.
namespace {
const char* const kInstall = "../install/";
}

TEST(ShippedPages, TheInstalledFilesAreWhatTheWriterMakesOfTheDefaultPages) {
    const std::string newsTypes = platform::ReadWholeFile(std::string(kInstall) + "newstype.dat").value_or("");
    ASSERT_FALSE(newsTypes.empty());
    for (const ShippedFile& file : ShippedPageFiles(newsTypes)) {
        const auto shipped = platform::ReadWholeFile(kInstall + file.path);
        ASSERT_TRUE(shipped) << file.path << ": run tptgen on install/";
        EXPECT_EQ(*shipped, file.bytes) << file.path << ": run tptgen on install/";
    }
    for (const ShippedSetting& setting : ShippedPageSettings())
        EXPECT_EQ(platform::ProfileGetString(std::string(kInstall) + "setup.ini", setting.section, setting.key, ""),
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
            EXPECT_TRUE(node.m_nPageViewType == 1 || node.m_nPageViewType == 2 || node.m_nPageViewType == 6)
                << file.path;
            if (node.m_nPageViewType == 6) {
                EXPECT_TRUE(node.DrawViewInfo()) << file.path;
            }
        });
    }
}
