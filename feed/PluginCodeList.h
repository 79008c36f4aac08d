#pragma once
// The codes the trading-panel plug-in trades: kept subscribed, and their
// quotes pushed to the plug-in. Filled on a short-lived thread, read by the
// data thread and the subscription, so every member takes the list's lock.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Threads.h"

class CPluginCodeList {
public:
    void Clear();
    void Add(const std::string& code);
    // Codes compared with trailing blanks removed.
    bool Contains(std::string_view code) const;
    bool Empty() const;
    std::vector<std::string> Codes() const;
    // Appends each code the list lacks.
    void MergeInto(std::vector<std::string>& codes) const;

private:
    std::vector<std::string> m_Codes;
    mutable platform::CriticalSection m_cs;
};

extern CPluginCodeList PluginCodeList;
