// A stand-in for the trading-panel plug-in in the host's unit tests: each
// export writes its name and argument into a trail the test reads back.
// Built three times: whole, without its contest-data export, and refusing to open.
#include <cstdint>
#include <mutex>
#include <string>

#include "feed/PluginQuote.h"

namespace {

// Calls from the host append entries ending in ";" to one shared string, while quote callbacks
// only raise a counter. One mutex guards the string and both counters, so exports and callbacks
// may run on different threads. State lasts across open and close until the reset export clears
// it.
std::mutex trailLock;
std::string trail;
int windowPolls = 0;
int quotes = 0;

// Takes trailLock itself, and std::mutex is not recursive: a caller already holding it must append
// directly, as api_plugin_hwnd does.
void Note(const std::string& entry) {
    std::lock_guard lock(trailLock);
    trail += entry + ";";
}

int OnQuote(int, const shared::Quote*) {
    std::lock_guard lock(trailLock);
    ++quotes;
    return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* fake_plugin_trail() {
    // Static, so the returned pointer outlives the call; the next call overwrites the text, so
    // callers copy what they want to keep.
    static std::string copy;
    std::lock_guard lock(trailLock);
    copy = trail;
    return copy.c_str();
}
__attribute__((visibility("default"))) void fake_plugin_reset() {
    std::lock_guard lock(trailLock);
    trail.clear();
    windowPolls = 0;
    quotes = 0;
}
__attribute__((visibility("default"))) int fake_plugin_quotes() {
    std::lock_guard lock(trailLock);
    return quotes;
}

__attribute__((visibility("default"))) int api_object(int* table) {
    Note(std::string("object:") + (table ? "set" : "null"));
    return 0;
}
__attribute__((visibility("default"))) int api_plugin_open(void** slot) {
    // "bad-slot" covers both a null slot and one that already holds a pointer.
    Note(std::string("open:") + (slot && *slot == nullptr ? "null-slot" : "bad-slot"));
#ifdef FAKE_PLUGIN_REFUSES
    // The refusal follows the note, so the attempt still shows in the trail.
    return -1;
#else
    return 0;
#endif
}
__attribute__((visibility("default"))) int api_plugin_close() {
    Note("close");
    return 0;
}
// The window appears at the third poll.
__attribute__((visibility("default"))) intptr_t api_plugin_hwnd() {
    std::lock_guard lock(trailLock);
    ++windowPolls;
    if (windowPolls < 3) return 0;
    // Polls one and two leave no entry; the third adds "hwnd:3;", a fourth "hwnd:4;".
    trail += "hwnd:" + std::to_string(windowPolls) + ";";
    return 0x5eed;
}
__attribute__((visibility("default"))) int api_plugin_set_logincode(const int64_t* code) {
    Note("logincode:" + std::to_string(*code));
    return 0;
}
__attribute__((visibility("default"))) int api_plugin_theme_changed(int (**callback)(const char*, int)) {
    Note(std::string("codes:") + (callback && *callback ? "set" : "null"));
    return 0;
}
__attribute__((visibility("default"))) int api_plugin_get_quote_update(PluginQuoteCallback* slot) {
    *slot = OnQuote;
    Note("quote-slot");
    return 0;
}
__attribute__((visibility("default"))) int api_plugin_set_close_nofity(int (**callback)()) {
    // The callback is only tested for presence, not called.
    Note(std::string("close-notify:") + (callback && *callback ? "set" : "null"));
    return 0;
}
#ifndef FAKE_PLUGIN_WITHOUT_RACE_DATA
__attribute__((visibility("default"))) int api_plugin_core_request_race_data() {
    Note("race-data");
    return 0;
}
#endif
}
