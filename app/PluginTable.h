#pragma once
// The host's table of loaded plug-in modules and their exports. Only the
// trading panel's module is ever recorded; the library is never unloaded,
// so an address stays valid after the table is gone.
#include <cstdint>
#include <map>
#include <string>

#include "platform/DynamicLibrary.h"
#include "plugin/PluginInterface.h"

// The name the table keys the trading panel's module by.
inline constexpr const char* kPluginModuleName = "plugin.dll";

// The exports' types, as the plug-in declares them.
using PluginObjectFunction = decltype(&api_object);
using PluginOpenFunction = decltype(&api_plugin_open);
using PluginNoArgumentFunction = decltype(&api_plugin_close);
using PluginWindowFunction = decltype(&api_plugin_hwnd);
using PluginLoginCodeFunction = decltype(&api_plugin_set_logincode);
using PluginCodesCallbackFunction = decltype(&api_plugin_theme_changed);
using PluginQuoteSlotFunction = decltype(&api_plugin_get_quote_update);
using PluginCloseCallbackFunction = decltype(&api_plugin_set_close_nofity);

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
