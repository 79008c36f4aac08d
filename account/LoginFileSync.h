#pragma once
// The files the login brings up to date from the code-file servers: the
// code book and the news categories before the agent login, the
// daylight-saving table and the allowed markets' code files after it.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CHttpSession;
class ILoginView;

// How fetching one file from the server list ended.
enum class FetchOutcome {
    NoServerAnswered,
    LocalCurrent,
    AttemptsFailedLocalPresent,
    AttemptsFailedNoLocal,
    HtmlReceived,
    Refused,  // every body that came was refused; the local file stays
    Written,  // or an empty body: nothing to write
};

struct LoginFile {
    std::string serverName;   // "codebook.dat"
    std::string localPath;    // "CODE\codebook.dat"
    std::string temporaryPath;
    std::string statusName;   // shown in "下载%s失败!"; empty: no status text
    std::string logName;      // in "下载%s失败：..."
    bool nextServerAfterFailedAttempts = false;
    // Why a downloaded body would not read as the file; empty when it does.
    std::string (*problem)(std::string_view body) = nullptr;
    size_t maxBytes = 0;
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
    // Tells the person once, in one notice, of the files whose downloads
    // were refused; nothing when none was.
    void TellRefusedFiles();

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
    std::vector<std::string> m_RefusedFiles;  // shown names
};
