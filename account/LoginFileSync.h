#pragma once
// The files the login brings up to date from the code-file servers: the
// code book and the news categories before the agent login, the
// daylight-saving table and the allowed markets' code files after it.
#include <atomic>
#include <string>

class CHttpSession;
class ILoginView;

// How fetching one file from the server list ended.
enum class FetchOutcome {
    NoServerAnswered,
    LocalCurrent,
    AttemptsFailedLocalPresent,
    AttemptsFailedNoLocal,
    HtmlReceived,
    Written,  // or an empty body: nothing to write
};

struct LoginFile {
    std::string serverName;   // "codebook.dat"
    std::string localPath;    // "CODE\codebook.dat"
    std::string temporaryPath;
    std::string statusName;   // shown in "下载%s失败!"; empty: no status text
    std::string logName;      // in "下载%s失败：..."
    bool nextServerAfterFailedAttempts = false;
};

class CLoginFileSync {
public:
    CLoginFileSync(ILoginView& view, const std::atomic<bool>& cancelled);

    // Before the agent login; false stops the login (the dialog is then
    // ready for another try).
    bool SyncCodeFiles();
    // After it: true when the login may go on (LoginDoneEvent is the
    // caller's); false closes the agent connection.
    bool DownLoadAfterLogin();

    FetchOutcome Fetch(const CHttpSession& session, const LoginFile& file);

    static LoginFile CodeBook();
    static LoginFile NewsTypes();
    static LoginFile DaylightSaving();

private:
    // The file exists and is not UTF-8.
    static bool Check(const LoginFile& file);
    bool FailWithName(const std::string& name);
    void ReportFailedAttempt(const LoginFile& file, const std::string& url, long status);

    ILoginView& m_View;
    const std::atomic<bool>& m_Cancelled;
};
