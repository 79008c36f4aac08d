#pragma once
// A fresh install folder with one exchange of shown instruments loaded into
// a quote store that the global look-ups use, and a converter that counts
// as initialised: the world the benchmarks and the fuzz target feed.
#include <string>
#include <vector>

#include "feed/FeedConverter.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "platform/TestSupport.h"

class CConverterWorld {
public:
    // Instruments of commodity type 1 on exchange "SHFE" (id 1).
    explicit CConverterWorld(const std::vector<std::string>& codes);
    ~CConverterWorld();
    CConverterWorld(const CConverterWorld&) = delete;
    CConverterWorld& operator=(const CConverterWorld&) = delete;

    CManageHistoryData& Store() { return m_store; }
    CFeedConverter& Converter() { return m_converter; }

private:
    platform::ScopedInstallFolder m_folder;
    CManageHistoryData m_store;
    ScopedStoreForTests m_useStore{m_store};
    CFeedConverter m_converter;
};
