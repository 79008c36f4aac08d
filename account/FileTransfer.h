#pragma once
// One download of a file over a local copy. The body goes to a temporary
// file first; only a complete, non-empty body that is not an HTML page and
// passes the file's check (a size bound, a time bound, its format) replaces
// the target (by a rename, so the target is never half written), and the
// target then takes the server's modification time.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "account/LoginTimeouts.h"

class CHttpSession;

enum class TransferOutcome {
    NotDelivered,    // no answer or a status other than 200
    Written,         // the target was replaced
    EmptyBody,       // nothing written
    HtmlPage,        // "<!DOC": nothing written
    ReadFailed,      // the body broke off: the target is as it was
    TempFileFailed,  // the temporary file could not be made
    ReplaceFailed,   // the target could not be replaced
    Refused,         // larger than its bound, not whole in its time, or not of its format: nothing written
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::NotDelivered;
    long status = 0;
    std::string error;
    std::string problem;  // why a body was refused, for the log
};

// What a downloaded body must be to replace the target.
struct BodyCheck {
    // NOTE: a code file is a small text; a body past the bound is stopped
    // as it comes, so that a server cannot fill the disk.
    static constexpr size_t kDefaultMaxBytes = 16 * 1024 * 1024;
    size_t maxBytes = kDefaultMaxBytes;
    int64_t maxMilliseconds = g_LoginTimeouts.codeFileWholeMs;
    // Why the whole body would not read as its file; empty when it does. No
    // test: any body.
    std::function<std::string(std::string_view body)> problem;
};

TransferResult TransferFile(const CHttpSession& session, const std::string& url, const std::string& temporaryPath,
                            const std::string& targetPath, int64_t modifiedUtc, const BodyCheck& check = {});

// The log line of a refused body: the file, why, and where from.
void LogRefusedDownload(const std::string& name, const TransferResult& result, const std::string& url);

// The prefix by which an HTML page is told from a file.
inline constexpr char kHtmlPagePrefix[] = "<!DOC";

// A body written to a temporary file once its first bytes pass a test: the
// head is held back until `headLength` bytes (or the whole body) are known.
class HeldHeadWriter {
public:
    using HeadTest = std::function<bool(std::string_view head)>;
    HeldHeadWriter(std::string temporaryPath, size_t headLength, HeadTest accept);
    ~HeldHeadWriter();
    HeldHeadWriter(const HeldHeadWriter&) = delete;
    HeldHeadWriter& operator=(const HeldHeadWriter&) = delete;

    // False stops the transfer: a refused head or a failed write.
    bool Take(std::string_view piece);
    // At the end of the body: decides a body shorter than the head.
    bool Finish();
    // The bytes reach the disk before the temporary file is renamed over the
    // target, so a crash leaves the old file or the whole new one.
    void Close();
    bool Decided() const { return decided_; }
    bool Accepted() const { return accepted_; }
    bool Failed() const { return failed_; }
    size_t Received() const { return received_; }
    size_t Written() const { return written_; }

private:
    bool Decide();
    bool Write(std::string_view piece);

    std::string path_;
    size_t headLength_;
    HeadTest accept_;
    std::string head_;
    std::FILE* file_ = nullptr;
    bool decided_ = false;
    bool accepted_ = false;
    bool failed_ = false;
    size_t received_ = 0;
    size_t written_ = 0;
};
