#pragma once
// The host's table of loaded plug-in modules and their exports. Only the
// trading panel's module is ever recorded; the library is never unloaded,
// so an address stays valid after the table is gone.
#include <cstdint>
#include <map>
#include <string>

#include "feed/PluginQuote.h"
#include "platform/DynamicLibrary.h"

// The host's callbacks the plug-in is given.
using PluginCodesCallback = int (*)(const char* codes, int length);
using PluginCloseCallback = int (*)();

// The name the table keys the trading panel's module by.
inline constexpr const char* kPluginModuleName = "plugin.dll";

// The nine exports, in the order they are looked up.
inline constexpr const char* kPluginExports[] = {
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

// Their types.
using PluginObjectFunction = int (*)(int* hostTable);
using PluginOpenFunction = int (*)(void** logSlot);
using PluginNoArgumentFunction = int (*)();
using PluginWindowFunction = uint64_t (*)();
using PluginLoginCodeFunction = int (*)(const int64_t* loginCode);
using PluginCodesCallbackFunction = int (*)(PluginCodesCallback* callback);
using PluginQuoteSlotFunction = int (*)(PluginQuoteCallback* slot);
using PluginCloseCallbackFunction = int (*)(PluginCloseCallback* callback);

class PluginTable {
public:
    // The recorded address, or null when the module or the export is not recorded.
    void* GetPluginProc(const std::string& module, const std::string& name) const;
    template <typename Function>
    Function Proc(const char* name) const {
        return reinterpret_cast<Function>(GetPluginProc(kPluginModuleName, name));
    }
    bool HasModule(const std::string& module) const { return m_handles.count(module) != 0; }

    // Records a module's handle and exports; a module recorded before keeps
    // its earlier entries.
    void Record(const std::string& module, platform::LibraryHandle handle, std::map<std::string, void*> exports);

private:
    std::map<std::string, platform::LibraryHandle> m_handles;
    std::map<std::string, std::map<std::string, void*>> m_exports;
};

// Loads the library at `path` and records its exports under "plugin.dll";
// `api_object` is called at once with the address of `hostTable`. False,
// with nothing recorded, when the library cannot be loaded (`error` says why).
bool LoadPluginModule(PluginTable& table, PluginTable** hostTable, const std::string& path, std::string* error);
