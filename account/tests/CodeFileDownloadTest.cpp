/*
 * Runs the code-file download against two local HTTP servers and checks how names are shared among
 * threads, which server's answer counts and when a local copy is replaced. SetUp starts the
 * servers and puts both addresses into LoginSettings.codeFileServers, whose order is the search
 * order. A test then publishes bytes with a known time, calls the download and looks at two sides:
 * the files left in CODE and the HEAD and GET requests the servers counted. The counts show that a
 * server was passed over, which the files alone could not.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "account/CodeFileDownload.h"
#include "account/MultiThdDownload.h"
#include "account/RemoteFileInfo.h"
#include "account/tests/LoginTestWorld.h"
#include "testing/CodeFileServerPeer.h"

namespace {

constexpr int64_t kServerTime = 1767225600;  // 2026-01-01 08:00 in Shanghai

// Two code-file servers, each serving a folder of its own, and the CODE
// folder of the install folder as the local side.
class CodeFileServers : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        for (int i = 0; i < 2; ++i) {
            folders[i] = install_.Path() / ("server" + std::to_string(i));
            std::filesystem::create_directories(folders[i]);
        }
        first = std::make_unique<CCodeFileServerPeer>(folders[0]);
        second = std::make_unique<CCodeFileServerPeer>(folders[1]);
        ASSERT_TRUE(first->Start());
        ASSERT_TRUE(second->Start());
        // The second entry gets an added slash while the first is used as it is, so the tests run
        // with both spellings of a server entry.
        LoginSettings.codeFileServers = {first->BaseAddress(), second->BaseAddress() + "/"};
    }
    void Publish(int server, const std::string& name, const std::string& bytes) {
        // The server reports kServerTime and not the moment the file was written, so a test can
        // place a local copy exactly before, at or after it.
        platform::WriteWholeFile((folders[server] / name).string(), bytes);
        (server == 0 ? *first : *second).SetModified(name, kServerTime);
    }
    static int64_t LocalModified(const std::string& path) {
        struct stat status {};
        ::stat(platform::ResolvePath(path).c_str(), &status);
        return status.st_mtime;
    }

    std::filesystem::path folders[2];
    std::unique_ptr<CCodeFileServerPeer> first;
    std::unique_ptr<CCodeFileServerPeer> second;
};

}  // namespace

TEST(CodeFileLists, NamesAreDealtToFiveListsAndOneThreadRunsForEachUpToTheFirstEmpty) {
    CMultiThdDownload seven;
    // The index modulo five picks the list: names 0 and 5 share list 0, names 1 and 6 share list
    // 1, and name 4 is alone in list 4.
    for (int i = 0; i < 7; ++i) seven.AddFile("M" + std::to_string(i) + ".dat", i);
    EXPECT_EQ(seven.ListText(0), "M0.dat;M5.dat;");
    EXPECT_EQ(seven.ListText(1), "M1.dat;M6.dat;");
    EXPECT_EQ(seven.ListText(4), "M4.dat;");
    CMultiThdDownload three;
    for (int i = 0; i < 3; ++i) three.AddFile("M" + std::to_string(i) + ".dat", i);
    EXPECT_EQ(three.ListText(3), "");
    CMultiThdDownload none;
    EXPECT_TRUE(none.DownLoadAll());
    EXPECT_EQ(none.StartedThreads(), 0);
    CMultiThdDownload full;
    // Indexes 0 and 5 go to the same list. The first name takes 1021 characters with its
    // semicolon; "dropped.dat;" would bring the list to 1033.
    full.AddFile(std::string(1020, 'x'), 0);
    full.AddFile("dropped.dat", 5);
    EXPECT_EQ(full.ListText(0).find("dropped"), std::string::npos) << "a name that does not fit is dropped";
}

TEST(CodeFileNames, AServerEntryWithOrWithoutASlashGivesOneAddressAndUnsafeNamesAreRefused) {
    EXPECT_EQ(FileAddress("http://h/code", "SHFE.dat"), "http://h/code/SHFE.dat");
    EXPECT_EQ(FileAddress("http://h/code/", "SHFE.dat"), "http://h/code/SHFE.dat");
    for (const char* name : {"SHFE.dat", "HK EX.dat", "上海.dat", "a-b_c.DAT"}) EXPECT_TRUE(IsSafeFileName(name)) << name;
    // Both kinds of slash, a colon, the empty name and a leading ".." are refused, even in
    // "..dat", which leads to no other folder.
    for (const char* name : {"", "..", "../setup.ini", "a/b.dat", "a\\b.dat", "..dat", "x:y"})
        EXPECT_FALSE(IsSafeFileName(name)) << name;
}

TEST_F(CodeFileServers, AFileComesFromTheFirstServerThatAnswersAndTakesItsTime) {
    // The search order is now a closed port, the first server, which has no SHFE.dat, and the
    // second, which has it. Both earlier entries have to be passed over.
    LoginSettings.codeFileServers.insert(LoginSettings.codeFileServers.begin(), "http://" + ClosedAddress() + "/code");
    Publish(1, "SHFE.dat", "shfe codes");
    EXPECT_TRUE(DownLoadCodeFile("SHFE.dat"));
    EXPECT_EQ(Read("CODE/SHFE.dat"), "shfe codes");
    EXPECT_EQ(LocalModified("CODE/SHFE.dat"), kServerTime);
    EXPECT_FALSE(platform::FileExists("CODE/SHFE.dat.bak"));
    // False also means that nothing had to be fetched: size and time now match the server's, so
    // the GET count below stays at one.
    EXPECT_FALSE(DownLoadCodeFile("SHFE.dat")) << "now current";
    EXPECT_EQ(second->Count("GET", "SHFE.dat"), 1);
}

TEST_F(CodeFileServers, TheFirstAnsweringServerThatShowsTheCopyCurrentEndsTheSearch) {
    // The three texts are ten bytes long, so size gives no reason to fetch, and the local copy is
    // 60 seconds newer. The first server settles it and the second is not even asked by HEAD.
    Publish(0, "DCE.dat", "same size!");
    Publish(1, "DCE.dat", "other copy");
    Write("CODE/DCE.dat", "local copy");
    SetFileModifiedTime("CODE/DCE.dat", kServerTime + 60);
    EXPECT_FALSE(DownLoadCodeFile("DCE.dat"));
    EXPECT_EQ(Read("CODE/DCE.dat"), "local copy");
    EXPECT_EQ(second->Count("HEAD", "DCE.dat"), 0);
}

TEST_F(CodeFileServers, ALocalCopyIsReplacedWhenOlderOrOfAnotherSize) {
    struct Case {
        const char* local;
        int64_t localTime;
        bool replaced;
    };
    // Same size but 60 seconds older is replaced; same size and time is kept; five bytes against
    // ten is replaced although the local copy is an hour newer.
    for (const Case& c : std::vector<Case>{{"0123456789", kServerTime - 60, true},
                                           {"0123456789", kServerTime, false},
                                           {"short", kServerTime + 3600, true}}) {
        Publish(0, "CZCE.dat", "new codes!");
        Write("CODE/CZCE.dat", c.local);
        SetFileModifiedTime("CODE/CZCE.dat", c.localTime);
        EXPECT_EQ(DownLoadCodeFile("CZCE.dat"), c.replaced) << c.local << " " << c.localTime;
        EXPECT_EQ(Read("CODE/CZCE.dat"), c.replaced ? "new codes!" : c.local);
    }
}

TEST_F(CodeFileServers, AFailedOrWrongAnswerLeavesTheLocalFileAsItWas) {
    struct Case {
        CCodeFileServerPeer::Behaviour behaviour;
        bool result;
        int gets;
        const char* name;
    };
    // A 404 on GET is tried a second time, an HTML page is not. An empty body returns true
    // although the old file stays, so true does not prove that the file was replaced. In the last
    // two cases no GET is sent at all.
    for (const Case& c : std::vector<Case>{{CCodeFileServerPeer::Behaviour::NotFoundOnGet, false, 2, "404 twice"},
                                           {CCodeFileServerPeer::Behaviour::HtmlPage, false, 1, "an HTML page"},
                                           {CCodeFileServerPeer::Behaviour::EmptyBody, true, 1, "an empty body"},
                                           {CCodeFileServerPeer::Behaviour::CloseAtOnce, false, 0, "a closed answer"},
                                           {CCodeFileServerPeer::Behaviour::Silent, false, 0, "a silent server"}}) {
        // A new server for each case starts its counts at zero, and as the sole entry in the list
        // it leaves no other server to supply the file.
        CCodeFileServerPeer server(folders[0], "/" + std::string(c.name).substr(0, 2));
        ASSERT_TRUE(server.Start());
        LoginSettings.codeFileServers = {server.BaseAddress()};
        platform::WriteWholeFile((folders[0] / "GJS.dat").string(), "server copy");
        server.SetBehaviour("GJS.dat", c.behaviour);
        // Three bytes against the server's eleven: the sizes differ, so a download is wanted
        // whatever the times are.
        Write("CODE/GJS.dat", "old");
        EXPECT_EQ(DownLoadCodeFile("GJS.dat"), c.result) << c.name;
        EXPECT_EQ(Read("CODE/GJS.dat"), "old") << c.name;
        EXPECT_EQ(server.Count("GET", "GJS.dat"), c.gets) << c.name;
        EXPECT_FALSE(platform::FileExists("CODE/GJS.dat.bak")) << c.name;
    }
}

TEST_F(CodeFileServers, AnUnsafeNameIsNeverRequested) {
    EXPECT_FALSE(DownLoadCodeFile("../setup.ini"));
    EXPECT_EQ(first->Count("HEAD", "../setup.ini"), 0);
}

TEST_F(CodeFileServers, TheThreadsFetchOnlyTheFilesThatAreMissing) {
    for (const char* name : {"A1.dat", "A2.dat", "A3.dat", "A4.dat", "A5.dat", "A6.dat"}) Publish(0, name, name);
    Write("CODE/A2.dat", "kept, however old");
    // By size and age DownLoadCodeFile would replace this copy. The threads go by its presence
    // alone, so no HEAD is sent for it.
    SetFileModifiedTime("CODE/A2.dat", 0);
    CMultiThdDownload download;
    int index = 0;
    // A1 to A5 open the five lists and A6 joins A1 in list 0. The list holding just A2 still gets
    // its thread, hence five threads for five fetched files.
    for (const char* name : {"A1.dat", "A2.dat", "A3.dat", "A4.dat", "A5.dat", "A6.dat"}) download.AddFile(name, index++);
    EXPECT_TRUE(download.DownLoadAll());
    EXPECT_EQ(download.StartedThreads(), 5);
    EXPECT_EQ(Read("CODE/A1.dat"), "A1.dat");
    EXPECT_EQ(Read("CODE/A6.dat"), "A6.dat");
    EXPECT_EQ(Read("CODE/A2.dat"), "kept, however old");
    EXPECT_EQ(first->Count("HEAD", "A2.dat"), 0);
}
