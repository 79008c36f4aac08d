/*
 * Checks the files a login fetches in two steps: the code book and the news categories before
 * connecting, the daylight-saving table and the market files after it. The fixture publishes them
 * on one local server, and each test changes a body, the server's behaviour or the local copy,
 * runs a step and compares the result, the files and the calls recorded by the view. The rule
 * running through the tests is that a failed or refused download leaves the local copy in place,
 * and that this copy then decides whether the login can go on.
 */
#include <gtest/gtest.h>

#include "account/LoginFileSync.h"
#include "account/RemoteFileInfo.h"
#include "account/tests/LoginTestWorld.h"
#include "testing/CodeFileServerPeer.h"

namespace {

constexpr int64_t kServerTime = 1767225600;
constexpr char kCodeBook[] = "SHFE 上海期货 001\r\n";
constexpr char kNewsTypes[] = "[A 要闻]\r\n";
constexpr char kDaylightSaving[] = "Z,0308-1101\r\n";

// One code-file server publishing the three login files, and the install
// folder's local copies.
class LoginFiles : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        folder = install_.Path() / "published";
        std::filesystem::create_directories(folder);
        Publish("codebook.dat", kCodeBook);
        Publish("news.dat", kNewsTypes);
        Publish("DST.TXT", kDaylightSaving);
        server = std::make_unique<CCodeFileServerPeer>(folder);
        ASSERT_TRUE(server->Start());
        // The times are fixed after the files are written, so the age the server reports does not
        // depend on when the test runs.
        for (const char* name : {"codebook.dat", "news.dat", "DST.TXT"}) server->SetModified(name, kServerTime);
        LoginSettings.codeFileServers = {server->BaseAddress()};
    }
    void Publish(const std::string& name, const std::string& bytes) {
        platform::WriteWholeFile((folder / name).string(), bytes);
    }
    // Each call builds a new CLoginFileSync, so two calls share the files on disk, the view and
    // the cancel flag, but nothing the object itself collects. Tests that need the refused files
    // of both steps keep one object instead.
    bool Sync() { return CLoginFileSync(view, cancelled).SyncCodeFiles(); }
    bool AfterLogin() { return CLoginFileSync(view, cancelled).DownLoadAfterLogin(); }
    void NoServerAnswers() { LoginSettings.codeFileServers = {"http://" + ClosedAddress() + "/code"}; }

    std::filesystem::path folder;
    std::unique_ptr<CCodeFileServerPeer> server;
    RecordingView view;
    std::atomic<bool> cancelled{false};
};

}  // namespace

TEST_F(LoginFiles, BeforeTheLoginTheCodeBookAndTheNewsCategoriesAreFetched) {
    EXPECT_TRUE(Sync());
    EXPECT_EQ(Read("CODE/codebook.dat"), kCodeBook);
    // The served name and the local one differ here: news.dat is stored as newsType.dat in the
    // install folder itself, not under CODE.
    EXPECT_EQ(Read("newsType.dat"), kNewsTypes);
    EXPECT_FALSE(platform::FileExists("codebook.dat.bak"));
    EXPECT_TRUE(Sync()) << "the second time both are current";
    EXPECT_EQ(server->Count("GET", "codebook.dat"), 1);
    EXPECT_EQ(server->Count("GET", "news.dat"), 1);
}

TEST_F(LoginFiles, ACodeBookDeliveredInUtf8StopsTheLoginBeforeConnecting) {
    Publish("codebook.dat", "SHFE \xE4\xB8\x8A\xE6\xB5\xB7   001\r\n");
    EXPECT_FALSE(Sync());
    EXPECT_EQ(view.Last("status:"), "status:下载codebook.dat失败!");
    EXPECT_TRUE(view.Saw("confirm on"));
    // The code book comes first and its refusal ends the step, so the news categories are not even
    // asked for.
    EXPECT_EQ(server->Count("HEAD", "news.dat"), 0);
}

TEST_F(LoginFiles, AnHtmlPageForTheNewsCategoriesStopsTheLoginAndKeepsTheLocalFile) {
    Write("newsType.dat", "[B old]\r\n");
    server->SetBehaviour("news.dat", CCodeFileServerPeer::Behaviour::HtmlPage);
    EXPECT_FALSE(Sync());
    EXPECT_EQ(view.Last("status:"), "status:下载newstype.dat失败!");
    EXPECT_TRUE(view.Saw("confirm on"));
    EXPECT_EQ(Read("newsType.dat"), "[B old]\r\n");
}

TEST_F(LoginFiles, WithoutAnAnsweringServerTheLocalFilesDecide) {
    struct Case {
        const char* codeBook;  // nullptr: none
        bool result;
    };
    // The local copy has to pass the same check as a download: the UTF-8 bytes are refused just
    // like a missing file. No newsType.dat is written here, yet the first case succeeds, so
    // missing news categories do not stop the login when no server answers.
    for (const Case& c : std::vector<Case>{{kCodeBook, true}, {nullptr, false}, {"\xE4\xB8\x8A\xE6\xB5\xB7", false}}) {
        // Without this the copy written by the previous case would still be there for the case
        // that needs none.
        platform::RemoveFile("CODE/codebook.dat");
        if (c.codeBook) Write("CODE/codebook.dat", c.codeBook);
        NoServerAnswers();
        EXPECT_EQ(Sync(), c.result) << (c.codeBook ? c.codeBook : "no code book");
    }
}

TEST_F(LoginFiles, ACodeBookTheServersCannotDeliverNeedsALocalCopy) {
    server->SetBehaviour("codebook.dat", CCodeFileServerPeer::Behaviour::NotFoundOnGet);
    EXPECT_FALSE(Sync()) << "no local copy";
    // One Sync asks twice for a file whose GET answers 404 before it gives up.
    EXPECT_EQ(server->Count("GET", "codebook.dat"), 2);
    Write("CODE/codebook.dat", kCodeBook);
    EXPECT_TRUE(Sync()) << "the local copy is used";
    // The failure is still shown although Sync returned true; the status text alone does not tell
    // whether the login stops.
    EXPECT_EQ(view.Last("status:"), "status:下载codebook.dat失败!");
}

TEST_F(LoginFiles, ASilentServerEndsInADefinedResult) {
    // A server that accepts and says nothing counts like one that cannot be reached: false without
    // a local copy, true with one.
    server->SetBehaviour("codebook.dat", CCodeFileServerPeer::Behaviour::Silent);
    EXPECT_FALSE(Sync());
    Write("CODE/codebook.dat", kCodeBook);
    EXPECT_TRUE(Sync());
}

TEST_F(LoginFiles, AfterTheLoginTheDaylightSavingTableFollowsItsOwnRules) {
    struct Case {
        CCodeFileServerPeer::Behaviour behaviour;
        bool localCopy;
        bool result;
        const char* name;
    };
    // A table that cannot be fetched needs a local copy, whether the GET fails or the server does
    // not have the file. An HTML page is different: the step succeeds even with no copy on disk.
    for (const Case& c : std::vector<Case>{
             {CCodeFileServerPeer::Behaviour::Serve, false, true, "fetched"},
             {CCodeFileServerPeer::Behaviour::NotFoundOnGet, true, true, "404 twice, local copy"},
             {CCodeFileServerPeer::Behaviour::NotFoundOnGet, false, false, "404 twice, no copy"},
             {CCodeFileServerPeer::Behaviour::HtmlPage, false, true, "an HTML page"},
             {CCodeFileServerPeer::Behaviour::NotFound, true, true, "no server, local copy"},
             {CCodeFileServerPeer::Behaviour::NotFound, false, false, "no server, no copy"}}) {
        platform::RemoveFile("CODE/DST.TXT");
        if (c.localCopy) Write("CODE/DST.TXT", "Z,0309-1102\r\n");
        server->SetBehaviour("DST.TXT", c.behaviour);
        // The checks below also ask for calls that must be absent, so a view shared between cases
        // would carry over the progress of an earlier one.
        RecordingView fresh;
        EXPECT_EQ(CLoginFileSync(fresh, cancelled).DownLoadAfterLogin(), c.result) << c.name;
        EXPECT_EQ(fresh.Saw("progress:1"), !c.result) << c.name;
        EXPECT_EQ(fresh.Saw("progress:300"), c.result) << c.name;
        EXPECT_FALSE(fresh.Saw("confirm on") && c.result) << c.name << ": no second login while files arrive";
    }
}

TEST_F(LoginFiles, AnAccountWithoutMarketRightsFetchesNoMarketFile) {
    // The file is on the server, so its absence afterwards comes from the missing market right and
    // not from a failed fetch.
    Publish("SHFE.dat", "codes");
    EXPECT_TRUE(AfterLogin());
    EXPECT_FALSE(platform::FileExists("CODE/SHFE.dat"));
    EXPECT_TRUE(view.Saw("cancel off"));
}

// A body that is garbage, zeros, a web page, larger than its file's bound,
// cut or dripped never replaces the kept file: the login goes on with it,
// the log says why, and the person is told once for the whole login.
// Before, each of these replaced the file and the terminal started with
// empty lists and no word.
TEST_F(LoginFiles, ADamagedDownloadNeverReplacesTheKeptFileAndThePersonIsToldOnce) {
    struct File {
        const char* served;
        const char* local;
        const char* kept;
        const char* sound;  // what the server publishes
    };
    // Each kept text differs from the sound one, so replacement by any of the bodies, even the
    // correct bytes sent slowly, would show in the comparison.
    const File files[] = {{"codebook.dat", "CODE/codebook.dat", "; kept\r\nHKEX 香港证券 023\r\n", kCodeBook},
                          {"news.dat", "newsType.dat", "[B 期货]\r\nBA,铜,\r\n", kNewsTypes},
                          {"DST.TXT", "CODE/DST.TXT", "; kept\r\nA,0314-1106\r\n", kDaylightSaving}};
    struct Body {
        const char* name;
        std::string bytes;
        bool drip = false;
    };
    // The large body is 300 * 1024 semicolons and a line end, 307,202 bytes. The cut one ends
    // inside a line with no line end. The dripped one leaves its bytes empty because the loop
    // below sends the file's own sound text, so that slowness is the sole reason to refuse it.
    const Body bodies[] = {
        {"garbage", "\x8f\x13\xa7kq\x01\xfe\r\n\x99\x02zz\r\n"},
        {"zeros", std::string(2000, '\0')},
        {"a web page", "<html><head><title>502</title></head><body>Bad Gateway</body></html>\r\n"},
        {"larger than the file's bound", std::string(300 * 1024, ';') + "\r\n"},
        {"other files' lines, cut", "SHFE 上海期货 006\r\n[A 要闻]\r\nA,0314-11"},
        {"its own sound bytes dripped", "", true},
    };
    // The limit covers a whole file, so the dripped body runs out of time after a tenth of a
    // second instead of holding up the test.
    g_LoginTimeouts.codeFileWholeMs = 100;
    for (const Body& body : bodies) {
        for (const File& file : files) {
            Write(file.local, file.kept);
            server->SetBody(file.served, body.drip ? file.sound : body.bytes);
            server->SetBehaviour(file.served, body.drip ? CCodeFileServerPeer::Behaviour::Drip
                                                        : CCodeFileServerPeer::Behaviour::Serve);
        }
        // The log grows over the whole test. Searching from its present length finds this body's
        // lines; searching from the start would be satisfied by those of an earlier body.
        const size_t logged = TodaysDownloadLog().size();
        RecordingView seen;
        // One object runs both steps, because the names it refuses before and after the login are
        // told together in one notice.
        CLoginFileSync sync(seen, cancelled);
        EXPECT_TRUE(sync.SyncCodeFiles()) << body.name << ": the login goes on with the kept files";
        EXPECT_TRUE(sync.DownLoadAfterLogin()) << body.name;
        sync.TellRefusedFiles();
        // The second call must add nothing; the list of notices below would otherwise hold two
        // entries.
        sync.TellRefusedFiles();
        for (const File& file : files) {
            EXPECT_EQ(Read(file.local), file.kept) << body.name << ": " << file.served;
            EXPECT_NE(TodaysDownloadLog().find("下载" + std::string(file.served) + "未采用", logged), std::string::npos)
                << body.name << ": " << file.served;
        }
        std::vector<std::string> notices;
        for (const std::string& call : seen.Calls())
            if (call.rfind("notice:", 0) == 0) notices.push_back(call);
        EXPECT_EQ(notices, std::vector<std::string>{"notice:下载的codebook.dat、newstype.dat、DST.TXT不完整或格式不对，已保留原文件。"})
            << body.name;
    }
}

// A sound body replaces the kept file, and nothing is told.
TEST_F(LoginFiles, ASoundDownloadReplacesTheKeptFileWithoutANotice) {
    // There is no local newsType.dat in this test, so it covers a first fetch beside two
    // replacements.
    Write("CODE/codebook.dat", "; kept\r\nHKEX 香港证券 023\r\n");
    Write("CODE/DST.TXT", "; kept\r\nA,0314-1106\r\n");
    CLoginFileSync sync(view, cancelled);
    EXPECT_TRUE(sync.SyncCodeFiles());
    EXPECT_TRUE(sync.DownLoadAfterLogin());
    // The call is needed for the last check: without it, the absence of a notice would prove
    // nothing.
    sync.TellRefusedFiles();
    EXPECT_EQ(Read("CODE/codebook.dat"), kCodeBook);
    EXPECT_EQ(Read("newsType.dat"), kNewsTypes);
    EXPECT_EQ(Read("CODE/DST.TXT"), kDaylightSaving);
    EXPECT_EQ(view.Last("notice:"), "");
}
