#pragma once
// The process-wide control object: the quote store, and the places where the
// history client and the view-code sets (higher layers) attach at start-up.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "market/ManageHistoryData.h"

// The version byte of every history request: 1 before the control object
// exists, 2 afterwards.
extern std::atomic<uint8_t> HistoryRequestVersion;

// What the control object's start-up wiring asks of the history client.
class HistoryClientWiring {
public:
    virtual ~HistoryClientWiring() = default;
    virtual void SetManageMemory(void* store) = 0;
    virtual void SetViewOfCode(void* codeSets) = 0;
    virtual void SetHistoryServer() = 0;
};

class CGB_ControlData {
public:
    CGB_ControlData();
    virtual ~CGB_ControlData() = default;

    // The history client and the shown-code sets belong to the layers above
    // and attach themselves before the start-up wiring runs.
    void AttachHistoryClient(HistoryClientWiring* client) { m_pToolOfServer = client; }
    void AttachViewCodeSets(void* codeSets) { m_pViewCodeSets = codeSets; }

    // The start-up wiring, then the store's load.
    void InitControlData();
    int LastLoadResult() const { return m_nLastLoadResult; }

    CManageHistoryData m_ManageHistoryData;

private:
    void* m_pViewCodeSets = nullptr;               // Not owned.
    HistoryClientWiring* m_pToolOfServer = nullptr;  // Not owned.
    int m_nLastLoadResult = 0;
};

// The one control object of the process.
CGB_ControlData& ControlData();
// The store the global look-ups work on: the control object's, unless a test
// put its own in place.
CManageHistoryData& TheStore();

// Tests: the global look-ups use `store` while the object lives.
class ScopedStoreForTests {
public:
    explicit ScopedStoreForTests(CManageHistoryData& store);
    ~ScopedStoreForTests();
    ScopedStoreForTests(const ScopedStoreForTests&) = delete;
    ScopedStoreForTests& operator=(const ScopedStoreForTests&) = delete;

private:
    CManageHistoryData* m_pPrevious;
};

// Global look-ups on the one store.
tagALL_CODE_INFO* FindCodeInfo(std::string_view code);
tagALL_CODE_INFO* GetCodeInfoAt(int index);
int FindCodeIndex(const char* code);
tagEXCHANGE_SORT_INFO* FindExchangeById(uint8_t id);
int GetExchangeIndexById(uint8_t id);
tagCODE_SORT_INFO* FindExchangeCodeEntry(const tagEXCHANGE_SORT_INFO* exchange, const char* code);
// The exchange code of an instrument code; empty for a null or unknown code.
std::string GetMarketOfCode(const char* code);
void FormatCodeCells(tagALL_CODE_INFO* info, int commodityType);
