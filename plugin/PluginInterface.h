#pragma once
// What the host sees of the trading-panel plug-in: nine functions exported by
// name from libplugin.so (dlopen, dlsym) and the three callbacks the two
// sides exchange. Every result is an int the host may ignore.
//
// The host's order of calls: api_object, api_plugin_open (a slot holding
// null), api_plugin_set_logincode, api_plugin_theme_changed (the codes
// callback), api_plugin_set_close_nofity, api_plugin_get_quote_update, then
// api_plugin_hwnd polled until it gives the main window, then
// api_plugin_core_request_race_data; later api_plugin_close.
#include <cstdint>

#include "feed/PluginQuote.h"  // shared::Quote, PluginQuoteCallback

// The host's function the main trading window calls with the instrument
// codes the panel trades, joined by "," (no trailing comma), and the text's
// length in bytes. The host copies the text during the call.
using PluginCodesCallback = int (*)(const char* codes, int length);
// The host's function the main trading window calls once the user confirmed
// leaving the panel; the host starts its close sequence on a thread of its
// own and returns at once.
using PluginCloseCallback = int (*)();

extern "C" {
// Keeps the host's table word. Works in every state.
int api_object(const int* hostTable);
// Builds and starts the plug-in (windows, threads, business object); the log
// slot must be valid and may hold null. 0, or -1 when the plug-in refuses to
// open (its configuration cannot be read): nothing is left running then.
int api_plugin_open(void** logSlot);
// Stops and frees what api_plugin_open built. 0.
int api_plugin_close();
// The main window's handle (the window half's id of it), 0 until it exists.
intptr_t api_plugin_hwnd();
// Stores the login code (all 64 bits). 0, or -1 when not open.
int api_plugin_set_logincode(const int64_t* loginCode);
// Carries the codes callback. 0, or -1 when not open.
int api_plugin_theme_changed(const PluginCodesCallback* callback);
// Writes the plug-in's quote callback into the slot. 0, or -1 when not open.
int api_plugin_get_quote_update(PluginQuoteCallback* slot);
// Carries the close callback. 0, or -1 when not open.
int api_plugin_set_close_nofity(const PluginCloseCallback* callback);
// Queues the contest-data requests (races, quotes) on the plug-in's request
// thread and returns at once; their replies fill the panel as they come.
// 0, or -1 when not open.
int api_plugin_core_request_race_data();
}

// The names the host looks up, in the order above.
inline constexpr const char* kPluginExportNames[] = {
    "api_object",
    "api_plugin_open",
    "api_plugin_close",
    "api_plugin_hwnd",
    "api_plugin_set_logincode",
    "api_plugin_theme_changed",
    "api_plugin_get_quote_update",
    "api_plugin_set_close_nofity",
    "api_plugin_core_request_race_data",
};
