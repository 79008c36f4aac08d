/*
 * Downloads a URL into a temporary file and moves it over the target only once the body has passed
 * its checks. HeldHeadWriter keeps the first bytes in memory until it can tell an HTML page from a
 * file, so a rejected page never reaches the disk. TransferFile feeds it from the session, closes
 * it, and then sorts the outcome in a fixed order. The target is touched by the final rename
 * alone.
 */
#include "account/FileTransfer.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "account/HttpSession.h"
#include "account/RemoteFileInfo.h"
#include "common/LogWriters.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {
constexpr size_t kPrefixLength = sizeof(kHtmlPagePrefix) - 1;
}  // namespace

HeldHeadWriter::HeldHeadWriter(std::string temporaryPath, size_t headLength, HeadTest accept)
    : path_(std::move(temporaryPath)), headLength_(headLength), accept_(std::move(accept)) {}

HeldHeadWriter::~HeldHeadWriter() { Close(); }

// Holds pieces back until headLength_ bytes are there, then lets Decide open the file and write
// them. After a false the caller must stop feeding it, since Write needs an open file.
bool HeldHeadWriter::Take(std::string_view piece) {
    received_ += piece.size();
    if (decided_) return Write(piece);
    head_.append(piece);
    if (head_.size() < headLength_) return true;
    return Decide();
}

bool HeldHeadWriter::Finish() {
    // A body shorter than the head is decided here. An empty one is never decided, so no file is
    // created and Written() stays 0.
    if (!decided_ && !head_.empty()) return Decide();
    return !failed_;
}

void HeldHeadWriter::Close() {
    // Buffered data may fail only now, so flush, fsync and fclose all count towards failed_. A
    // second call finds file_ null and does nothing.
    if (file_ && (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)) failed_ = true;
    if (file_ && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
}

bool HeldHeadWriter::Decide() {
    decided_ = true;
    accepted_ = accept_(head_);
    if (!accepted_) return false;
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) {
        failed_ = true;
        return false;
    }
    const std::string head = std::move(head_);
    return Write(head);
}

bool HeldHeadWriter::Write(std::string_view piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size()) {
        failed_ = true;
        return false;
    }
    written_ += piece.size();
    return true;
}

void LogRefusedDownload(const std::string& name, const TransferResult& result, const std::string& url) {
    WriteDownLoadLog("下载" + name + "未采用，保留原文件：" + result.problem + "：" + url + "\r\n");
}

namespace {

// Why a body that came whole may not replace the target; empty when it may.
std::string ProblemOfBody(const std::string& temporary, const BodyCheck& check) {
    if (!check.problem) return {};
    const std::optional<std::string> body = platform::ReadWholeFile(temporary);
    if (!body) return "the temporary file could not be read back";
    return check.problem(*body);
}

}  // namespace

TransferResult TransferFile(const CHttpSession& session, const std::string& url, const std::string& temporaryPath,
                            const std::string& targetPath, int64_t modifiedUtc, const BodyCheck& check) {
    const std::string temporary = platform::ResolvePath(temporaryPath).string();
    const std::string target = platform::ResolvePath(targetPath).string();
    // A head shorter than the prefix cannot equal it and is accepted, so tiny files get through.
    HeldHeadWriter writer(temporary, kPrefixLength, [](std::string_view head) {
        return head.compare(0, kPrefixLength, kHtmlPagePrefix) != 0;
    });
    const int64_t deadline = platform::TickCountMs() + check.maxMilliseconds;
    std::string refusal;
    const HttpReply reply = session.Get(url, [&](std::string_view piece) {
        // Tested before the piece is written: with a limit of 1000 and 900 received, 100 more pass
        // and 101 are refused. The deadline is looked at only when a piece arrives.
        if (writer.Received() + piece.size() > check.maxBytes)
            refusal = "larger than " + std::to_string(check.maxBytes) + " bytes";
        else if (platform::TickCountMs() > deadline)
            refusal = "not whole after " + std::to_string(check.maxMilliseconds / 1000) + " s";
        return refusal.empty() && writer.Take(piece);
    });
    TransferResult result;
    result.status = reply.status;
    result.error = reply.error;
    // Finish is skipped for a status other than 200, so a short error body is not written out.
    const bool finished = refusal.empty() && reply.status == 200 && writer.Finish();
    // Must come before Failed() is asked and before the file is read back or renamed: closing can
    // still fail, and it puts the last bytes on disk.
    writer.Close();
    std::error_code error;
    // The order matters: a refusal or a rejected head also ends the transfer early, and tested
    // later it would pass for a read failure.
    if (!refusal.empty()) {
        result.outcome = TransferOutcome::Refused;
        result.problem = refusal;
    } else if (writer.Decided() && !writer.Accepted()) {
        result.outcome = TransferOutcome::HtmlPage;
    } else if (writer.Failed()) {
        result.outcome = TransferOutcome::TempFileFailed;
    } else if (reply.status != 200) {
        result.outcome = writer.Received() > 0 ? TransferOutcome::ReadFailed : TransferOutcome::NotDelivered;
    } else if (!finished || writer.Written() == 0) {
        result.outcome = writer.Received() == 0 ? TransferOutcome::EmptyBody : TransferOutcome::ReadFailed;
    } else if (result.problem = ProblemOfBody(temporary, check); !result.problem.empty()) {
        result.outcome = TransferOutcome::Refused;
    } else {
        // Stamped before the rename, so the target has the server's time from the moment it
        // appears.
        SetFileModifiedTime(temporary, modifiedUtc);
        std::filesystem::rename(temporary, target, error);
        result.outcome = error ? TransferOutcome::ReplaceFailed : TransferOutcome::Written;
    }
    // Runs for each outcome; after a successful rename there is nothing left to remove. Reusing
    // error is harmless, as the outcome is already set.
    std::filesystem::remove(temporary, error);
    return result;
}
