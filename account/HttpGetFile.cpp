#include "account/HttpGetFile.h"

#include "account/CodeFileDownload.h"
#include "account/HttpSession.h"
#include "platform/Files.h"

namespace {
// NOTE: the body is held in one buffer of this size; a longer body is a
// failure rather than a cut file.
constexpr size_t kBodyLimit = 320000;
}  // namespace

bool HttpGetFile(const std::string& url, const std::string& localPath) {
    HttpSessionOptions options;
    options.userAgent = "DeDuva";
    CHttpSession session(options);
    if (!ApplyHttpProxy(session)) return false;
    std::string body;
    bool tooLarge = false;
    const HttpReply reply = session.Get(url, [&body, &tooLarge](std::string_view piece) {
        if (body.size() + piece.size() > kBodyLimit) {
            tooLarge = true;
            return false;
        }
        body.append(piece);
        return true;
    });
    if (reply.status != 200 || tooLarge) return false;
    // NOTE: the whole-file write goes by a temporary file and a rename.
    return platform::WriteWholeFile(localPath, body);
}
