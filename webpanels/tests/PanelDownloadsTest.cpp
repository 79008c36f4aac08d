/*
 * Checks how panel data files are fetched from news servers and when a fetched copy may replace
 * the local one. The first tests take the pieces alone: comparing stamps, building the paths and
 * reading the stamp at a file's head. The fixture then joins them: an HTTP peer plays the servers,
 * a map from path to body decides what it answers, and DownloadPanelFileFrom walks a server list
 * against it. Bodies and the local file have to be in place before the fetch, because the two
 * stamps decide the outcome.
 */
#include "webpanels/PanelDownloads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "account/LoginSettings.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "testing/HttpPeer.h"

namespace {

using namespace std::string_literals;

TEST(PanelDownloadsTest, AStampIsNewerOnlyByItsFirstEightBytesUpToAZero) {
    // The s suffix keeps the bytes after a zero; without it the string would end there and the row
    // would test nothing. "\0" stands apart from "2026010" because "\020" in one literal is a
    // single octal escape.
    const struct {
        std::string local, remote;
        bool newer;
    } cases[] = {
        {"", "20260101", true},            // a missing local file takes any stamp
        {"20260101", "20260101", false},   // equal
        {"20260101", "20260102", true},
        {"20260102", "20260101", false},   // older
        {"", "\0" "2026010"s, false},      // an empty remote stamp
        {"2026010a", "2026010\xE0", true}, // bytes compare unsigned
        {"abc\0zzzz"s, "abc\0aaaa"s, false},  // the stamp ends at the zero
        {"abcdefgh1", "abcdefgh2", false},    // only eight bytes count
        {"abc", "abcd", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerStamp(c.local, c.remote), c.newer) << "'" << c.local << "' against '" << c.remote << "'";
}

TEST(PanelDownloadsTest, PathsComeFromTheViewsOwnDateAndCodeOnly) {
    const auto day = DayFileOf("20191115", "dex");
    ASSERT_TRUE(day);
    // The year folder is the first four digits of the date. It exists only on the remote side; the
    // local path is flat.
    EXPECT_EQ(day->remotePath, "ECONOMY/2019/20191115.dex");
    EXPECT_EQ(day->localPath, "ECONOMY\\20191115.dex");
    const auto levels = LevelsFileOf("XAU", 2026);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->remotePath, "HOLD/2026/XAU.DAT");
    EXPECT_EQ(levels->localPath, "S&R\\XAU.dat");
    // One fault per row: seven digits, a letter in the date, then extensions that are empty, hold
    // a path character or run to four letters. A slash or dots let through would change the folder
    // the file lands in.
    const std::pair<const char*, const char*> badDays[] = {
        {"2019111", "dex"}, {"2019111x", "dex"}, {"20191115", ""}, {"20191115", "de/"}, {"20191115", "..\\a"}, {"20191115", "dexx"}};
    for (const auto& [date, extension] : badDays) EXPECT_FALSE(DayFileOf(date, extension)) << date << " " << extension;
    for (const char* code : {"eur", "EURO", "..", "E/R", ""}) EXPECT_FALSE(LevelsFileOf(code, 2026)) << code;
    EXPECT_FALSE(LevelsFileOf("EUR", 0));
}

TEST(PanelDownloadsTest, TheLocalStampIsTheFileHeadOrEmpty) {
    platform::ScopedInstallFolder folder;
    ASSERT_TRUE(platform::CreateFolders("S&R"));
    EXPECT_EQ(ReadVersionStamp("S&R\\EUR.dat"), "");
    ASSERT_TRUE(platform::WriteWholeFile("S&R\\EUR.dat", "20260102rest of it"));
    EXPECT_EQ(ReadVersionStamp("S&R\\EUR.dat"), "20260102");
    ASSERT_TRUE(platform::WriteWholeFile("S&R\\EUR.dat", "2026"));
    // A file shorter than eight bytes gives what it has, here four bytes, rather than an error.
    EXPECT_EQ(ReadVersionStamp("S&R\\EUR.dat"), "2026");
}

// Two news servers on one peer ("/a/" and "/b/"), each answering the files
// it is given and 404 for the rest.
class PanelFetchTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without its peer
    // or folder.
    void SetUp() override {
        ASSERT_TRUE(peer_.Start());
        ASSERT_TRUE(platform::CreateFolders("S&R"));
    }
    std::string Server(const char* name) const { return peer_.BaseUrl() + "/" + name + "/"; }
    // The key must equal the request path exactly, such as "/a/HOLD/2026/EUR.DAT" for Server("a"),
    // or the peer answers 404. The lock is the one the peer's handler takes.
    void Serve(const std::string& path, std::string body) {
        const std::lock_guard<std::mutex> lock(lock_);
        files_[path] = std::move(body);
    }
    std::string Local() const { return platform::ReadWholeFile(file_.localPath).value_or("<none>"); }
    // Whether a fetch left a temporary beside the local file.
    bool TemporaryLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(platform::ResolvePath("S&R")))
            if (entry.path().extension() == ".tmp") return true;
        return false;
    }

    platform::ScopedInstallFolder folder_;
    // Dereferenced unchecked, so the code and year must be ones LevelsFileOf accepts: three
    // capitals and a year other than 0.
    const PanelFile file_ = *LevelsFileOf("EUR", 2026);
    std::mutex lock_;
    std::map<std::string, std::string> files_;
    bool brokenOff_ = false;
    int dripGapMs_ = 0;
    // Declared last on purpose: members are destroyed in reverse order, so the lock, map and
    // switches that the handler reaches through this outlive the peer.
    CHttpPeer peer_{[this](const HttpPeerRequest& request) {
        const std::lock_guard<std::mutex> lock(lock_);
        HttpPeerResponse response;
        const auto found = files_.find(request.path);
        if (found == files_.end()) response.status = 404;
        else response.body = found->second;
        // A reply that breaks off: it promises more than it sends.
        if (brokenOff_) response.headers.emplace_back("Content-Length", std::to_string(response.body.size() + 100));
        response.dripGapMs = dripGapMs_;
        return response;
    }};
};

TEST_F(PanelFetchTest, TheFirstServerAnswering200IsTheSourceAndANewerCopyReplacesTheLocalFile) {
    ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, "20260101old"));
    Serve("/b/HOLD/2026/EUR.DAT", "20260102new body");
    // The newest stamp sits on the last server to show that the walk takes the first 200 and does
    // not look for the newest copy.
    Serve("/c/HOLD/2026/EUR.DAT", "20260109later server");
    EXPECT_TRUE(DownloadPanelFileFrom({"", Server("a"), Server("b"), Server("c")}, false, file_));
    EXPECT_EQ(Local(), "20260102new body");
    EXPECT_FALSE(TemporaryLeft());
    const size_t asked = peer_.Requests().size();
    EXPECT_EQ(asked, 2u);  // the empty entry and the third server are not asked
}

TEST_F(PanelFetchTest, ACopyThatIsNotNewerLeavesTheLocalFile) {
    const struct {
        const char* name;
        std::string local, served, expected;
    } cases[] = {
        {"same stamp, other body", "20260102local", "20260102served", "20260102local"},
        {"older stamp", "20260102local", "20260101served", "20260102local"},
        {"empty remote stamp", "20260102local", "\0served"s, "20260102local"},
        {"empty reply", "20260102local", "", "20260102local"},
        {"missing local file", "", "20260101served", "20260101served"},
    };
    for (const auto& c : cases) {
        // Clears what the row before left; otherwise "missing local file" would find 20260102local
        // and refuse the older 20260101served. On the first round there is nothing to remove,
        // which is no error.
        std::filesystem::remove(platform::ResolvePath(file_.localPath));
        if (!c.local.empty()) {
            ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, c.local));
        }
        Serve("/a/HOLD/2026/EUR.DAT", c.served);
        // The return value tells whether the local file was replaced, so it is true just where the
        // expected content differs from the starting one.
        EXPECT_EQ(DownloadPanelFileFrom({Server("a")}, false, file_), c.local != c.expected) << c.name;
        EXPECT_EQ(Local(), c.expected) << c.name;
        EXPECT_FALSE(TemporaryLeft()) << c.name;
    }
}

TEST_F(PanelFetchTest, AReplyThatBreaksOffLeavesTheLocalFileAndEndsTheWalk) {
    ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, "20260101old"));
    // The stamp is newer than the local one, so only the missing bytes can stop the replacement:
    // 17 are sent and 117 promised.
    Serve("/a/HOLD/2026/EUR.DAT", "20260102cut short");
    Serve("/b/HOLD/2026/EUR.DAT", "20260103whole");
    brokenOff_ = true;
    EXPECT_FALSE(DownloadPanelFileFrom({Server("a"), Server("b")}, false, file_));
    EXPECT_EQ(Local(), "20260101old");
    EXPECT_FALSE(TemporaryLeft());
    EXPECT_EQ(peer_.Requests().size(), 1u) << "the server that answered was the source";
}

TEST_F(PanelFetchTest, AReplyPastTheTimeOrSizeBoundLeavesTheLocalFile) {
    ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, "20260101old"));
    // Each row leaves the other bound out of reach. At 50 ms a byte, 100008 bytes need over an
    // hour against 300 ms, yet fit in 1 << 20; 5008 bytes pass the limit of 1000 long before 20000
    // ms.
    const struct {
        const char* name;
        int dripGapMs;
        size_t bodyBytes;
        PanelFetchBounds bounds;
    } cases[] = {
        // A byte every 50 ms keeps any speed floor happy; only the whole time ends it.
        {"dripped past the time bound", 50, 100000, {300, 1 << 20, nullptr}},
        {"longer than the size bound", 0, 5000, {20000, 1000, nullptr}},
    };
    for (const auto& c : cases) {
        dripGapMs_ = c.dripGapMs;
        Serve("/a/HOLD/2026/EUR.DAT", "20260102" + std::string(c.bodyBytes, 'x'));
        EXPECT_FALSE(DownloadPanelFileFrom({Server("a")}, false, file_, c.bounds)) << c.name;
        EXPECT_EQ(Local(), "20260101old") << c.name;
        EXPECT_FALSE(TemporaryLeft()) << c.name;
    }
}

TEST_F(PanelFetchTest, NoAnsweringServerLeavesTheLocalFile) {
    ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, "20260101old"));
    // One server answers 404 and the other address is expected to refuse the connection; both
    // count as no answer.
    EXPECT_FALSE(DownloadPanelFileFrom({Server("a"), "http://127.0.0.1:1/"}, false, file_));
    EXPECT_FALSE(DownloadPanelFileFrom({}, false, file_));
    EXPECT_EQ(Local(), "20260101old");
}

TEST_F(PanelFetchTest, TheCalendarsDayFileIsFetchedUnderItsOwnYear) {
    // SetUp makes only the S&R folder.
    ASSERT_TRUE(platform::CreateFolders("ECONOMY"));
    Serve("/a/ECONOMY/2012/20120229.hld", "20120229day");
    const PanelFile day = *DayFileOf("20120229", "hld");
    EXPECT_TRUE(DownloadPanelFileFrom({Server("a")}, false, day));
    EXPECT_EQ(platform::ReadWholeFile("ECONOMY\\20120229.hld").value_or(""), "20120229day");
}

// With the proxy switched on the peer is the proxy: it sees the whole URL.
TEST_F(PanelFetchTest, ThroughTheProxyTheFirstSuccessEndsTheWalkWithoutTheStampRule) {
    LoginSettings.useHttpProxy = 1;
    LoginSettings.httpProxyAddress = "127.0.0.1";
    LoginSettings.httpProxyPort = peer_.Port();
    ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, "20260109newer local"));
    // Older than the local 20260109, so a direct fetch would refuse it; through the proxy it still
    // replaces the file. Names under .invalid never resolve, so a reply can only come by way of
    // the proxy.
    Serve("http://two.invalid/HOLD/2026/EUR.DAT", "20260101older served");
    Serve("http://three.invalid/HOLD/2026/EUR.DAT", "20260102third");
    LoginSettings.newsServers = {"http://one.invalid/", "", "http://two.invalid/", "http://three.invalid/"};
    EXPECT_TRUE(DownloadPanelFile(file_));
    EXPECT_EQ(Local(), "20260101older served");
    // One request for one.invalid, answered 404, and one for two.invalid; the empty entry costs
    // none.
    EXPECT_EQ(peer_.Requests().size(), 2u);
}

// A proxy that drips its reply, a byte every 50 ms, is given up at the same
// time bound as a server asked directly; the local file stays.
TEST_F(PanelFetchTest, ThroughTheProxyAReplyDrippedPastTheTimeBoundLeavesTheLocalFile) {
    LoginSettings.useHttpProxy = 1;
    LoginSettings.httpProxyAddress = "127.0.0.1";
    LoginSettings.httpProxyPort = peer_.Port();
    ASSERT_TRUE(platform::WriteWholeFile(file_.localPath, "20260101old"));
    dripGapMs_ = 50;
    Serve("http://one.invalid/HOLD/2026/EUR.DAT", "20260102" + std::string(200, 'x'));
    EXPECT_FALSE(DownloadPanelFileFrom({"http://one.invalid/"}, true, file_, {300, 1 << 20, nullptr}));
    EXPECT_EQ(Local(), "20260101old");
    // The whole reply is 208 bytes, over ten seconds of dripping, while 300 ms allow about six. A
    // count under 100 shows that the transfer itself stopped, not just that the call returned
    // false.
    EXPECT_LT(peer_.BytesDripped(), 100) << "the download went on past its bound";
}

}  // namespace
