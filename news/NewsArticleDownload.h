#pragma once
// The download of article files NEWS\<id>.N from the news servers. A base
// that answers moves to the head of the process-wide server list, so the
// next download asks it first. Downloads run on the fetcher's worker; the
// user-interface thread only hears the outcome.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The news servers in the order downloads try them: filled from the login's
// list, reordered by the downloads; every member takes its lock.
class CNewsServerList {
public:
    std::vector<std::string> Bases();
    // The base moves to the head (nothing when it is not in the list).
    void MoveToHead(const std::string& base);

private:
    void FollowLogin();

    std::mutex m_Lock;
    std::vector<std::string> m_Bases;
    std::vector<std::string> m_LoginBases;  // the login's list the order was made from
};
CNewsServerList& NewsServerList();

// What the user is told where an article would show when its download failed.
inline constexpr const char* kArticleDownloadFailed = "资讯下载失败";

// Fetches base + "NEWS/" + fileName into NEWS\<fileName> from the first base
// that answers 200: the body goes to NEWS\<fileName>.tmp and replaces the
// article only when whole. Through the login's HTTP proxy when it is on.
// Every failure of a base is logged; false when no base delivered.
bool DownloadNewsCont(const std::string& fileName, CNewsServerList& servers);

// One worker that downloads the articles asked for in turn and tells the
// asker on the user-interface thread. A fetcher that is destroyed tells no
// one and waits for the download under way.
class CArticleFetcher {
public:
    using Done = std::function<void(const std::string& fileName, bool stored)>;

    explicit CArticleFetcher(CNewsServerList& servers = NewsServerList());
    ~CArticleFetcher();
    CArticleFetcher(const CArticleFetcher&) = delete;
    CArticleFetcher& operator=(const CArticleFetcher&) = delete;

    // A file already asked for and not yet done is not asked again.
    void Request(const std::string& fileName, Done done);
    bool IsPending(const std::string& fileName);

private:
    struct Job {
        std::string fileName;
        Done done;
    };
    void Run();

    CNewsServerList& m_Servers;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<Job> m_Jobs;
    std::string m_Current;
    bool m_bStopping = false;
    std::shared_ptr<std::atomic<bool>> m_pAlive = std::make_shared<std::atomic<bool>>(true);
    std::thread m_Worker;
};
