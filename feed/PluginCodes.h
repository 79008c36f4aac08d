#pragma once
// The plug-in tells the host the codes it trades as one comma-joined text;
// a short-lived thread marks those instruments active, keeps them in
// PluginCodeList, subscribes them and asks the history tool for their
// snapshots.
#include <functional>
#include <string>
#include <vector>

// What the thread asks of the layers above.
struct PluginCodesLinks {
    std::function<bool()> hasMainWindow;
    // The subscription with a copy of the current quote codes (the plug-in
    // codes are merged in by the request itself).
    std::function<void(std::vector<std::string> quoteCodes)> subscribe;
    // One history job of quote snapshots for the codes, each a 7-byte
    // blank-padded text, and the history manager woken.
    std::function<void(std::vector<std::string> codes)> queueSnapshotJob;
};
void SetPluginCodesLinks(PluginCodesLinks links);
PluginCodesLinks RegisteredPluginCodesLinks();

// The codes callback given to the plug-in: a non-empty text is copied and
// handled on a thread of its own. Returns 0.
int OnPluginCodes(const char* codes, int length);
// The thread's work on its own copy of the text.
void PluginCodesThread(std::string codes);
