// Article files fetched from the news servers: the server that answers
// moves to the head of the list, a failure leaves nothing under NEWS\, and
// only a well-formed name is ever asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "account/LoginSettings.h"
#include "news/NewsArticleDownload.h"
#include "news/NewsArticlePage.h"
#include "news/NewsTitleRules.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFilePeer.h"

namespace {

// A valid name is the 17 digits of a title id, here 15 December 2026 09:30:01.123, followed by
// ".N".
constexpr char kName[] = "20261215093001123.N";

// Two news servers: the first serves nothing, the second the article.
class NewsArticleDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LoginSettings is global. It is kept here and put back in TearDown, so the server lists
        // set by these tests do not reach others.
        saved = LoginSettings;
        // Both peers are started before any test asks for their Entry(), which is the address put
        // into the server list.
        ASSERT_TRUE(empty.Start());
        ASSERT_TRUE(serving.Start());
        serving.Serve(std::string("NEWS/") + kName, StoredArticleFile("金价上涨", {"正文第一段。"}));
        // With the proxy off, the requests go straight to the local peers.
        LoginSettings.useHttpProxy = 0;
        // Each test starts without the NEWS folder, so a file found there later can only come from
        // the download, which has to make the folder itself.
        std::filesystem::remove_all(platform::ResolvePath("NEWS"));
    }
    void TearDown() override { LoginSettings = saved; }

    static bool InNews(const std::string& name) { return platform::FileExists(ArticleLocalPath(name)); }
    static std::string Log() {
        std::string all;
        std::error_code error;
        // With the error code passed in, a missing Log folder gives an empty loop instead of an
        // exception, and Log() returns an empty text.
        for (const auto& file : std::filesystem::directory_iterator(platform::ResolvePath("Log"), error))
            all += platform::ReadWholeFile(file.path().string()).value_or("");
        return all;
    }

    // Members are destroyed in reverse order, so the install folder, declared first, outlasts both
    // peers.
    platform::ScopedInstallFolder install;
    LoginSettingsRecord saved;
    CNewsFilePeer empty;
    CNewsFilePeer serving;
};

TEST_F(NewsArticleDownloadTest, TheServerThatAnswersMovesToTheHeadAndIsAskedFirstNextTime) {
    CNewsServerList servers;
    // The list object is built before the settings are filled. The download is therefore expected
    // to take the servers from LoginSettings when it runs, not when `servers` is constructed.
    LoginSettings.newsServers = {empty.Entry(), serving.Entry()};
    ASSERT_TRUE(DownloadNewsCont(kName, servers));
    EXPECT_TRUE(InNews(kName));
    // The ".tmp" name must be gone after a success as well as after a failure, so that no partial
    // file stays beside the articles.
    EXPECT_FALSE(InNews(std::string(kName) + ".tmp"));
    EXPECT_EQ(servers.Bases().front(), serving.Entry());
    // The failed attempt is logged with the HTTP status and the full address asked for, even
    // though the download as a whole succeeded.
    EXPECT_NE(Log().find("CNewsView::DownloadNewsCont下载新闻失败：404," + empty.Entry() + "NEWS/" + kName),
              std::string::npos);
    // The first download has already asked this server once, so the count is compared with its
    // value now and not with zero.
    const size_t asked = empty.Requests().size();
    ASSERT_TRUE(DownloadNewsCont(kName, servers));
    EXPECT_EQ(empty.Requests().size(), asked) << "the head answers before the first server is asked";
    const std::vector<std::string> lines = ArticleLines(platform::ReadWholeFile(ArticleLocalPath(kName)).value());
    // One line is the title and the other is the single paragraph served in SetUp.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("正文第一段。"), std::string::npos);
}

TEST_F(NewsArticleDownloadTest, ADownloadNoServerAnswersLeavesNothingBehind) {
    CNewsServerList servers;
    LoginSettings.newsServers = {empty.Entry(), ""};
    EXPECT_FALSE(DownloadNewsCont(kName, servers));
    EXPECT_FALSE(InNews(kName));
    EXPECT_FALSE(InNews(std::string(kName) + ".tmp"));
    LoginSettings.newsServers = {};
    EXPECT_FALSE(DownloadNewsCont(kName, servers)) << "an empty list";
}

TEST_F(NewsArticleDownloadTest, AServerThatLiesIsRefusedWithALogLineAndTheNextServerIsAsked) {
    struct Case {
        const char* what;
        std::string body;
        const char* logged;
    } cases[] = {
        {"an article of 100 MB", OversizedArticleFile(100u << 20), "CNewsView::DownloadNewsCont新闻超过长度上限："},
        {"bytes that are no article", GarbageArticleFile(4000), "CNewsView::DownloadNewsCont新闻不是新闻文件的格式："},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh peer, first as the only server, to show that its answer is
        // refused, and then ahead of the good one, to show that the refusal leads on to the next
        // server.
        CNewsFilePeer lying;
        ASSERT_TRUE(lying.Start());
        lying.Serve(std::string("NEWS/") + kName, c.body);
        // The previous case ended with a good article stored under the same name. Left in place,
        // it would make the InNews check below fail.
        std::filesystem::remove_all(platform::ResolvePath("NEWS"));
        CNewsServerList servers;
        LoginSettings.newsServers = {lying.Entry()};
        EXPECT_FALSE(DownloadNewsCont(kName, servers)) << c.what;
        EXPECT_FALSE(InNews(kName)) << c.what;
        EXPECT_FALSE(InNews(std::string(kName) + ".tmp")) << c.what;
        // The log keeps growing over the cases, but each case expects a different message, so a
        // line from the first cannot satisfy the second.
        EXPECT_NE(Log().find(c.logged + lying.Entry() + "NEWS/" + kName), std::string::npos) << c.what;
        LoginSettings.newsServers = {lying.Entry(), serving.Entry()};
        EXPECT_TRUE(DownloadNewsCont(kName, servers)) << c.what << ": the next server's article is taken";
        EXPECT_EQ(servers.Bases().front(), serving.Entry()) << c.what;
    }
}

TEST_F(NewsArticleDownloadTest, ANameNotMadeFromATitleIdIsNeverAskedFor) {
    CNewsServerList servers;
    LoginSettings.newsServers = {serving.Entry()};
    // The names fail in different ways: a path that climbs out of the folder, 16 digits instead of
    // 17, another extension, and no extension at all.
    for (const char* name : {"../server.ini", "2026121509300112.N", "20261215093001123.X", "20261215093001123"})
        EXPECT_FALSE(DownloadNewsCont(name, servers)) << name;
    // The server does hold a good article, so the empty request list shows that the names are
    // turned down before anything is sent.
    EXPECT_TRUE(serving.Requests().empty());
}

TEST_F(NewsArticleDownloadTest, TheFetcherTellsTheUserInterfaceThreadOnce) {
    platform::ui::EnsureTestApplication();
    CNewsServerList servers;
    LoginSettings.newsServers = {serving.Entry()};
    // The fetcher is given the list declared above it and is destroyed first, so the list is there
    // for as long as the fetcher is.
    CArticleFetcher fetcher(servers);
    int told = 0;
    bool stored = false;
    fetcher.Request(kName, [&](const std::string&, bool ok) {
        ++told;
        stored = ok;
    });
    // This second request is made before any event is processed, while the first is still pending.
    // Its callback raises the same counter, so a total of 1 means that it was dropped.
    fetcher.Request(kName, [&](const std::string&, bool) { ++told; });
    ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] { return told > 0; }, 10000));
    // The wait above ends at the first call. Running the remaining events gives a wrongly queued
    // second call its chance to be counted.
    platform::ui::ProcessPendingEvents();
    EXPECT_EQ(told, 1) << "a file asked for twice is fetched once";
    EXPECT_TRUE(stored);
    EXPECT_FALSE(fetcher.IsPending(kName));
}

TEST(NewsArticlePage, ParagraphsGoIntoTheTemplateMarks) {
    // The title line is the 17-digit id, two category letters, the time and the title. The TIME
    // mark becomes "2026-12-15 09:30", which takes its date from the id.
    const std::string line = "20261215093001123AA09:30      金价上涨";
    struct Case {
        std::vector<std::string> lines;
        std::string pageTemplate;
        std::string html;
    } cases[] = {
        {{"        Title\r", "Body one\r", "Body two"}, "[~~TITLE~~|~~TIME~~|~~TEXT~~]",
         "[        Title\r|2026-12-15 09:30|<p>Body one\rBody two]"},
        // No control character: one paragraph, the title, and an empty body.
        {{"just one line"}, "~~TITLE~~/~~TEXT~~", "just one line/<p>"},
        // A line ending in "..." closes its paragraph.
        {{"Title...", "Body"}, "~~TITLE~~~~TEXT~~", "Title...</p><p>\r\n<p>Body"},
        {{"x"}, "<BODY>\r\n~~~~</BODY>\r\n", "<BODY>\r\n~~~~</BODY>\r\n"},
    };
    for (const Case& c : cases) {
        const NewsArticlePage page = BuildArticlePage(c.lines, c.pageTemplate, line, "C:\\IMAGE\\bg.png");
        EXPECT_EQ(page.html, c.html) << c.pageTemplate;
        // In the "..." case the page itself gets "</p><p>" after the title, so the title kept
        // beside it has to be free of those marks.
        EXPECT_EQ(page.title.find("<p>"), std::string::npos) << "the kept title has no paragraph marks";
    }
    // The picture mark ends in three tildes, and all of them are replaced. The backslashes of the
    // path become forward slashes in the page.
    EXPECT_EQ(BuildArticlePage({}, "~~bkpicture~~~", line, "C:\\IMAGE\\bg.png").html, "C:/IMAGE/bg.png");
}

TEST(NewsArticlePage, TheSourceAddressTemplateIsChosenByTheBigLetter) {
    const auto urls = [](const std::string& key) { return "http://" + key + "/[DATE]/[ID]/[DATE]"; };
    struct Case {
        char letter;
        std::string address;
    } cases[] = {
        {'A', "http://TENVAR/20261215/20261215093001123/20261215"},
        {'E', "http://TENVAR/20261215/20261215093001123/20261215"},
        {'C', "http://TOLBE/20261215/20261215093001123/20261215"},
        {'H', "http://OVREL/20261215/20261215093001123/20261215"},
        {'F', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewsSourceAddress(std::string("20261215093001123") + c.letter + "A09:30  t", urls), c.address) << c.letter;
    // The text before the letters is exactly 17 characters long, so a check of the length alone
    // would let it through. It has to be refused for not being digits.
    EXPECT_EQ(NewsSourceAddress("../../x/y/z/a/b/cAA09:30  t", urls), "") << "only a title id goes into an address";
}

}  // namespace
