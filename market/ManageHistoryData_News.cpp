#include "market/ManageHistoryData.h"

// The store keeps the news job's titles; the list does the work and guards
// itself, since a full fetch and a refresh may run on different workers.

int CManageHistoryData::SetNewsTitles(const NEWS_TITLE* records, int count) {
    return m_NewsTitles.SetNewsTitles(records, count);
}

int CManageHistoryData::RequestNewsOnTimer(const NEWS_TITLE* records, int count, int position) {
    return m_NewsTitles.RequestNewsOnTimer(records, count, position);
}

int CManageHistoryData::WriteNewsTitleFile(CNewsTitleStore& titleStore) {
    return m_NewsTitles.WriteNewsTitleFile(titleStore);
}

void CManageHistoryData::ClearNewsTitles() { m_NewsTitles.ClearNewsTitles(); }

bool CManageHistoryData::AddNewsId(std::string_view id) { return m_NewsTitles.AddNewsId(id); }

int CManageHistoryData::FindNewsId(std::string_view id, int* insertPosition) const {
    return m_NewsTitles.FindNewsId(id, insertPosition);
}
