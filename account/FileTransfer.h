#pragma once
// One download of a file over a local copy. The body goes to a temporary
// file first; only a complete, non-empty body that is not an HTML page
// replaces the target (by a rename, so the target is never half written),
// and the target then takes the server's modification time.
#include <cstdint>
#include <string>

class CHttpSession;

enum class TransferOutcome {
    NotDelivered,    // no answer or a status other than 200
    Written,         // the target was replaced
    EmptyBody,       // nothing written
    HtmlPage,        // "<!DOC": nothing written
    ReadFailed,      // the body broke off: the target is as it was
    TempFileFailed,  // the temporary file could not be made
    ReplaceFailed,   // the target could not be replaced
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::NotDelivered;
    long status = 0;
    std::string error;
};

TransferResult TransferFile(const CHttpSession& session, const std::string& url, const std::string& temporaryPath,
                            const std::string& targetPath, int64_t modifiedUtc);

// The prefix by which an HTML page is told from a file.
inline constexpr char kHtmlPagePrefix[] = "<!DOC";
