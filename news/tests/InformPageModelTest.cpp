// The information page takes its categories from the news model file when
// its page holds none; the file is read within the bound every template
// path reads within, so a huge one is refused before it is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pages/PageViewType.h"
#include "news/InformPage.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Two categories in the shipped model's form.
const char* const kModel = "363|/0/0/8|0++财经要闻+1|财经要闻+65+1+1|市场综述+65+1+0++期货市场+1|期货市场+66+1+1|"
                           "期货行情+65+1+/";

// Every line the run's logs hold.
std::string LogText() {
    std::string text;
    const std::filesystem::path folder = platform::InstallPath("Log");
    if (!std::filesystem::exists(folder)) return text;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        text += platform::ReadWholeFile(entry.path().string()).value_or("");
    return text;
}

TEST(InformPageModel, TheModelFileGivesTheCategoriesOnlyWithinTheTemplateBound) {
    EnsureTestApplication();
    const struct {
        const char* what;
        size_t padding;  // blanks after the model
        bool read;
    } cases[] = {
        {"the model as shipped", 0, true},
        {"the model past the bound", tpt::kImageLimit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScopedInstallFolder install;
        ASSERT_TRUE(platform::CreateFolders("TPT"));
        ASSERT_TRUE(platform::WriteWholeFile("TPT\\NewsModel.ntpt", kModel + std::string(c.padding, ' ')));
        CTree root;
        root.m_nPageViewType = PageViewType::Information;
        Window host;
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1200, 600}, WS_POPUP));
        EXPECT_NE(CreateInformWnd(root, nullptr, &host, Rect{0, 0, 1200, 600}), nullptr) << "the page is made";
        EXPECT_EQ(!root.m_NewsTemplate.empty(), c.read);
        EXPECT_EQ(LogText().find("文件过大") != std::string::npos, !c.read);
        host.Destroy();
    }
}

}  // namespace
