#include "account/FileTransfer.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "account/HttpSession.h"
#include "account/RemoteFileInfo.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kPrefixLength = sizeof(kHtmlPagePrefix) - 1;

// Holds the first bytes back until it knows whether the body is a page.
class BodyWriter {
public:
    explicit BodyWriter(std::string temporaryPath) : path_(std::move(temporaryPath)) {}
    ~BodyWriter() { Close(); }

    bool Take(std::string_view piece) {
        received_ += piece.size();
        if (!decided_) {
            head_.append(piece);
            if (head_.size() < kPrefixLength) return true;
            return Decide();
        }
        return Write(piece);
    }
    // At the end of the body: decides a body shorter than the prefix.
    bool Finish() {
        if (!decided_ && !head_.empty()) return Decide();
        return !failed_;
    }
    // The bytes reach the disk before the temporary file is renamed over the
    // target, so a crash leaves the old file or the whole new one.
    void Close() {
        if (file_ && (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)) failed_ = true;
        if (file_ && std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    }
    bool IsHtml() const { return html_; }
    bool Failed() const { return failed_; }
    size_t Received() const { return received_; }
    size_t Written() const { return written_; }

private:
    bool Decide() {
        decided_ = true;
        if (head_.compare(0, kPrefixLength, kHtmlPagePrefix) == 0) {
            html_ = true;
            return false;
        }
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_) {
            failed_ = true;
            return false;
        }
        const std::string head = std::move(head_);
        return Write(head);
    }
    bool Write(std::string_view piece) {
        if (std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size()) {
            failed_ = true;
            return false;
        }
        written_ += piece.size();
        return true;
    }

    std::string path_;
    std::string head_;
    std::FILE* file_ = nullptr;
    bool decided_ = false;
    bool html_ = false;
    bool failed_ = false;
    size_t received_ = 0;
    size_t written_ = 0;
};

}  // namespace

TransferResult TransferFile(const CHttpSession& session, const std::string& url, const std::string& temporaryPath,
                            const std::string& targetPath, int64_t modifiedUtc) {
    const std::string temporary = platform::ResolvePath(temporaryPath).string();
    const std::string target = platform::ResolvePath(targetPath).string();
    BodyWriter writer(temporary);
    const HttpReply reply = session.Get(url, [&writer](std::string_view piece) { return writer.Take(piece); });
    TransferResult result;
    result.status = reply.status;
    result.error = reply.error;
    const bool finished = reply.status == 200 && writer.Finish();
    writer.Close();
    std::error_code error;
    if (writer.IsHtml()) {
        result.outcome = TransferOutcome::HtmlPage;
    } else if (writer.Failed()) {
        result.outcome = TransferOutcome::TempFileFailed;
    } else if (reply.status != 200) {
        result.outcome = writer.Received() > 0 ? TransferOutcome::ReadFailed : TransferOutcome::NotDelivered;
    } else if (!finished || writer.Written() == 0) {
        result.outcome = writer.Received() == 0 ? TransferOutcome::EmptyBody : TransferOutcome::ReadFailed;
    } else {
        SetFileModifiedTime(temporary, modifiedUtc);
        std::filesystem::rename(temporary, target, error);
        result.outcome = error ? TransferOutcome::ReplaceFailed : TransferOutcome::Written;
    }
    std::filesystem::remove(temporary, error);
    return result;
}
