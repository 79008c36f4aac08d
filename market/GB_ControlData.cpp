/*
 * Builds the process's one control object on first use and sends the global look-ups to its quote
 * store, or to a test's store while one is in place. InitControlData hands the store to the
 * attached history client before loading it, so a client attached later is not wired. Null codes
 * and records are stopped here.
 */
#include "market/GB_ControlData.h"

#include <cstring>

#include "common/QX_TOOL.h"

std::atomic<uint8_t> HistoryRequestVersion{1};

namespace {

std::atomic<CManageHistoryData*> g_storeForTests{nullptr};

std::string CodeShortName(std::string_view code) {
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return {};
    // The length stops at the field's end, so a name without a closing zero is not read past it.
    return std::string(info->m_szShortName, strnlen(info->m_szShortName, sizeof info->m_szShortName));
}

}  // namespace

CGB_ControlData::CGB_ControlData() { HistoryRequestVersion = 2; }

void CGB_ControlData::InitControlData() {
    if (m_pToolOfServer) {
        m_pToolOfServer->SetManageMemory(&m_ManageHistoryData);
        if (m_pViewCodeSets) m_pToolOfServer->SetViewOfCode(m_pViewCodeSets);
        m_pToolOfServer->SetHistoryServer();
    }
    m_nLastLoadResult = m_ManageHistoryData.InitNewTik();
    CQX_TOOL::SetCodeNameLookup(CodeShortName);
}

CGB_ControlData& ControlData() {
    static CGB_ControlData controlData;
    return controlData;
}

CManageHistoryData& TheStore() {
    // Tested first, so a look-up on a test's store does not build the control object, which would
    // set HistoryRequestVersion to 2.
    if (auto* store = g_storeForTests.load()) return *store;
    return ControlData().m_ManageHistoryData;
}

ScopedStoreForTests::ScopedStoreForTests(CManageHistoryData& store) : m_pPrevious(g_storeForTests.exchange(&store)) {}

// Nested scopes must end in reverse order, or a store already gone comes back.
ScopedStoreForTests::~ScopedStoreForTests() { g_storeForTests = m_pPrevious; }

tagALL_CODE_INFO* FindCodeInfo(std::string_view code) { return TheStore().FindCodeInfo(code); }

tagALL_CODE_INFO* GetCodeInfoAt(int index) { return TheStore().GetCodeInfoAt(index); }

int FindCodeIndex(const char* code) { return code ? TheStore().FindCode(code) : -1; }

tagEXCHANGE_SORT_INFO* FindExchangeById(uint8_t id) { return TheStore().FindExchange(id); }

int GetExchangeIndexById(uint8_t id) { return TheStore().GetExchangeIndex(id); }

tagCODE_SORT_INFO* FindExchangeCodeEntry(const tagEXCHANGE_SORT_INFO* exchange, const char* code) {
    if (!exchange || !code) return nullptr;
    return TheStore().FindExchangeCode(exchange, code);
}

std::string GetMarketOfCode(const char* code) { return code ? TheStore().GetExchangeCodeOfCode(code) : std::string(); }

void FormatCodeCells(tagALL_CODE_INFO* info, int commodityType) {
    if (info) TheStore().InitStock_QX(info, commodityType);
}
