/*
 * Fetches panel data files from a list of news servers into files under the install directory. A
 * caller first builds the pair of remote and local paths from checked parts, then starts the fetch
 * directly or as a worker job that carries its own copy of the login settings. Through a proxy the
 * first successful download ends the search. A direct fetch writes to a temporary file and swaps
 * it in when the reply is complete and its leading stamp is newer than the local one.
 */
#include "webpanels/PanelDownloads.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "account/FileTransfer.h"
#include "account/HttpGetFile.h"
#include "account/HttpSession.h"
#include "account/LoginSettings.h"
#include "common/FieldText.h"
#include "common/LogWriters.h"
#include "platform/Paths.h"

namespace {

// Both the stamp comparison and the head that the writer holds back use this length, so they have
// to stay equal.
constexpr size_t kStampBytes = 8;

bool AllOf(std::string_view text, int (*test)(int)) {
    // The cast matters because the character tests are undefined for negative values. An empty
    // text passes, so callers check the length too.
    return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::string_view StampOf(std::string_view bytes) {
    return FixedFieldText(bytes.substr(0, kStampBytes));
}

// The session polls the cancel flag through a pointer, which therefore has to outlive it.
HttpSessionOptions DirectOptions(const PanelFetchBounds& bounds) {
    HttpSessionOptions options;
    options.connectTimeoutMs = 1000;
    options.receiveTimeoutMs = 1000;
    options.totalTimeoutMs = bounds.totalMs;
    options.connectRetries = 3;
    options.cancelled = bounds.cancelled;
    return options;
}

// Each fetch writes a temporary of its own: two panes may fetch one file.
std::string TemporaryOf(const PanelFile& file) {
    // Atomic because fetches run on several worker threads. The first one for S&R\ABC.dat writes
    // S&R\ABC.dat.1.tmp, beside its target.
    static std::atomic<unsigned> next{0};
    return platform::ResolvePath(file.localPath + "." + std::to_string(++next) + ".tmp").string();
}

// Success means that a server delivered the file; no stamps are compared here.
bool ProxyFetch(const std::vector<std::string>& servers, const PanelFile& file, const PanelFetchBounds& bounds) {
    for (const std::string& server : servers)
        if (!server.empty() && HttpGetFile(server + file.remotePath, file.localPath, bounds.totalMs, bounds.cancelled))
            return true;
    return false;
}

// The first server that answers 200 is the source; its copy replaces the
// local file only when it is whole and its stamp is newer.
bool DirectFetch(const std::vector<std::string>& servers, const PanelFile& file, const PanelFetchBounds& bounds) {
    const CHttpSession session(DirectOptions(bounds));
    const std::string localStamp = ReadVersionStamp(file.localPath);
    const std::string temporary = TemporaryOf(file);
    for (const std::string& server : servers) {
        if (server.empty()) continue;
        // The predicate judges the reply by its first bytes, so an old file can be refused before
        // the rest is written.
        HeldHeadWriter writer(temporary, kStampBytes,
                              [&localStamp](std::string_view head) { return IsNewerStamp(localStamp, head); });
        size_t received = 0;
        bool tooLong = false;
        const HttpReply reply = session.Get(server + file.remotePath, [&](std::string_view piece) {
            received += piece.size();
            // Sets the flag and returns false, which stops the transfer. A reply of exactly
            // maxBytes still passes.
            if (received > bounds.maxBytes) return !(tooLong = true);
            return writer.Take(piece);
        });
        if (tooLong) WriteLogString("面板文件过大，未采用: " + server + file.remotePath);
        // NOTE: a reply that broke off after its first bytes still was the source.
        if (reply.status != 200 && writer.Received() == 0) continue;
        // tooLong is tested before stoppedBySink, since that stop comes from the sink as well. Any
        // other stop by the sink needs no Finish(); Accepted() decides below.
        const bool whole = reply.status == 200 && !tooLong && (reply.stoppedBySink || writer.Finish());
        // Closed before the rename, because Windows may refuse to move an open file.
        writer.Close();
        std::error_code error;
        bool replaced = false;
        if (whole && writer.Accepted() && !writer.Failed()) {
            // Replaces an existing file; on failure the error code is set and the old file stays.
            std::filesystem::rename(temporary, platform::ResolvePath(file.localPath), error);
            replaced = !error;
        }
        // Cleans up after a refused or failed fetch; after a successful rename there is nothing
        // left to remove.
        std::filesystem::remove(temporary, error);
        return replaced;
    }
    return false;
}

}  // namespace

// The date is checked for digits, not against the calendar: 12345678 with txt gives
// ECONOMY/1234/12345678.txt. Neither part can bring a path separator along.
std::optional<PanelFile> DayFileOf(std::string_view date, std::string_view extension) {
    if (date.size() != 8 || !AllOf(date, isdigit)) return std::nullopt;
    if (extension.empty() || extension.size() > 3 || !AllOf(extension, isalnum)) return std::nullopt;
    const std::string name = std::string(date) + "." + std::string(extension);
    return PanelFile{"ECONOMY/" + std::string(date.substr(0, 4)) + "/" + name, "ECONOMY\\" + name};
}

// The year appears in the remote path alone, so files of different years share one local file.
std::optional<PanelFile> LevelsFileOf(std::string_view code, int year) {
    if (code.size() != 3 || !AllOf(code, isupper) || year < 1 || year > 9999) return std::nullopt;
    const std::string name(code);
    return PanelFile{"HOLD/" + std::to_string(year) + "/" + name + ".DAT", "S&R\\" + name + ".dat"};
}

std::string ReadVersionStamp(const std::string& localPath) {
    std::ifstream in(platform::ResolvePath(localPath), std::ios::binary);
    char bytes[kStampBytes] = {};
    // A file shorter than 8 bytes fails the read but still yields the bytes it has.
    if (!in.read(bytes, kStampBytes) && in.gcount() == 0) return {};
    return std::string(StampOf(std::string_view(bytes, static_cast<size_t>(in.gcount()))));
}

// Equal stamps are not newer. An empty local stamp, as from a missing file, is older than any
// stamp that is not empty.
bool IsNewerStamp(std::string_view local, std::string_view remote) {
    // char_traits<char> compares bytes as unsigned, as memcmp does.
    return StampOf(local) < StampOf(remote);
}

bool DownloadPanelFileFrom(const std::vector<std::string>& servers, bool useHttpProxy, const PanelFile& file,
                           const PanelFetchBounds& bounds) {
    return useHttpProxy ? ProxyFetch(servers, file, bounds) : DirectFetch(servers, file, bounds);
}

bool DownloadPanelFile(const PanelFile& file) {
    return DownloadPanelFileFrom(LoginSettings.newsServers, LoginSettings.useHttpProxy != 0, file);
}

CWindowWorker::Job PanelFileJob(const PanelFile& file) {
    // Servers and proxy switch are copied into the job, so the worker does not read LoginSettings
    // while it runs.
    return [file, servers = LoginSettings.newsServers, proxy = LoginSettings.useHttpProxy != 0](
               const std::atomic<bool>& cancelled) {
        PanelFetchBounds bounds;
        bounds.cancelled = &cancelled;
        return CWindowWorker::Result{DownloadPanelFileFrom(servers, proxy, file, bounds) ? 1u : 0u, {}};
    };
}
