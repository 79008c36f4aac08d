/*
 * Loads the plug-in library and keeps its export addresses by module and name. LoadPluginModule
 * gathers the addresses in a local map and records them together with the handle at the end.
 * Callers then look them up through GetPluginProc, where null stands for anything not recorded.
 */
#include "app/PluginTable.h"

#include <utility>

void* PluginTable::GetPluginProc(const std::string& module, const std::string& name) const {
    const auto found = m_exports.find(module);
    if (found == m_exports.end()) return nullptr;
    const auto function = found->second.find(name);
    return function == found->second.end() ? nullptr : function->second;
}

void PluginTable::Record(const std::string& module, platform::LibraryHandle handle,
                         std::map<std::string, void*> exports) {
    m_exports.emplace(module, std::move(exports));
    m_handles.emplace(module, handle);
}

bool LoadPluginModule(PluginTable& table, PluginTable** hostTable, const std::string& path, std::string* error) {
    platform::LibraryHandle library = platform::LoadLibraryFile(path, error);
    if (library == nullptr) return false;
    std::map<std::string, void*> exports;
    for (const char* name : kPluginExportNames) {
        void* function = platform::LibraryExport(library, name);
        // A missing export does not fail the load; it is left out, and its later lookup gives
        // null.
        if (function == nullptr) continue;
        exports.emplace(name, function);
        // NOTE: the plug-in keeps the word and never reads it; the address of
        // the table pointer is handed over as its host word.
        if (name == kPluginExportNames[0])
            reinterpret_cast<PluginObjectFunction>(function)(reinterpret_cast<const int*>(hostTable));
    }
    table.Record(kPluginModuleName, library, std::move(exports));
    return true;
}
