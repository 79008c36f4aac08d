/*
 * Takes the plug-in's comma-joined codes from its callback to a detached thread, which rebuilds
 * PluginCodeList and then calls the registered links to subscribe and to queue snapshots. The
 * links must be set before the callback arrives, since the thread copies them once at its start.
 */
#include "feed/PluginCodes.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "common/LogWriters.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/PluginCodeList.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"

namespace {

std::mutex linksLock;
PluginCodesLinks registeredLinks;

// Returns a copy, so no link is ever called with linksLock held.
PluginCodesLinks Links() {
    std::lock_guard guard(linksLock);
    return registeredLinks;
}

}  // namespace

void SetPluginCodesLinks(PluginCodesLinks links) {
    std::lock_guard guard(linksLock);
    registeredLinks = std::move(links);
}

PluginCodesLinks RegisteredPluginCodesLinks() { return Links(); }

int OnPluginCodes(const char* codes, int length) {
    if (codes == nullptr || length <= 0) return 0;
    std::string text(codes, strnlen(codes, static_cast<size_t>(length)));
    if (text.empty()) return 0;
    std::thread([text = std::move(text)]() mutable {
        try {
            PluginCodesThread(std::move(text));
        } catch (const std::exception& error) {
            // A short-lived thread ends with its line in the log.
            WriteDroppedError("PluginCodesThread", error);
        }
    }).detach();
    return 0;
}

void PluginCodesThread(std::string codes) {
    const PluginCodesLinks links = Links();
    // The added comma ends the last code, so the loop needs no tail case: "A,B" becomes "A,B," and
    // gives A and B.
    codes += ",";
    if (!links.hasMainWindow || !links.hasMainWindow()) return;
    PluginCodeList.Clear();
    size_t at = 0;
    for (size_t comma = codes.find(','); comma != std::string::npos; comma = codes.find(',', at)) {
        const std::string code = codes.substr(at, comma - at);
        at = comma + 1;
        tagALL_CODE_INFO* info = code.empty() ? nullptr : FindCodeInfo(code);
        if (info == nullptr) continue;
        info->m_nActive = 1;
        PluginCodeList.Add(code);
    }
    // Runs after the list is filled, because the request merges the list in.
    if (links.subscribe) links.subscribe(g_CurrentViewOfCode.QuoteCodes());
    if (PluginCodeList.Empty() || !links.queueSnapshotJob) return;
    std::vector<std::string> padded;
    for (std::string code : PluginCodeList.Codes()) {
        // A six-character code gains one blank; a longer one is cut to seven.
        code.resize(7, ' ');
        padded.push_back(code);
    }
    links.queueSnapshotJob(std::move(padded));
}
