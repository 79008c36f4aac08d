/*
 * Keeps one list of chart requests, each identified by code and data type and carrying the views
 * that wait for it. Queueing a request already listed merges its waiters into the existing entry.
 * The list is sorted by code after a request is queued or a waiter removed. There is no locking,
 * so all callers must stay on one thread.
 */
#include "history/DownLoadData.h"

#include <algorithm>
#include <cstring>

CDownLoadData::CDownLoadData(const std::string& text, int32_t type) : datatype(type) {
    // Copies at most six characters into the zeroed array, so the text stays terminated; "1234567"
    // becomes "123456".
    std::memcpy(code, text.data(), std::min<size_t>(text.size(), sizeof code - 1));
}

void CDownLoadData::AddWaiter(const void* view, int32_t flag) {
    const bool waiting = std::any_of(waiters.begin(), waiters.end(), [&](const Waiter& w) { return w.view == view; });
    // A view that already waits keeps its first flag; the new one is dropped.
    if (!waiting) waiters.push_back({view, flag});
}

bool CDownLoadData::RemoveWaiter(const void* view) {
    const auto found = std::find_if(waiters.begin(), waiters.end(), [&](const Waiter& w) { return w.view == view; });
    if (found == waiters.end()) return false;
    waiters.erase(found);
    return true;
}

// Waiters take no part, so a request without any finds the entry that has them.
bool CDownLoadData::operator==(const CDownLoadData& other) const {
    return std::strncmp(code, other.code, sizeof code) == 0 && datatype == other.datatype;
}

bool CDownLoadData::SortsBefore(const CDownLoadData& other) const {
    // strncmp compares as unsigned char.
    return std::strncmp(code, other.code, sizeof code) < 0;
}

std::vector<CDownLoadData>& DownLoadRequests() {
    static std::vector<CDownLoadData> requests;
    return requests;
}

namespace {

void SortRequests() {
    // The stable sort keeps entries of one code but different data types in their existing order.
    std::stable_sort(DownLoadRequests().begin(), DownLoadRequests().end(),
                     [](const CDownLoadData& a, const CDownLoadData& b) { return a.SortsBefore(b); });
}

std::vector<CDownLoadData>::iterator FindRequest(const CDownLoadData& request) {
    return std::find(DownLoadRequests().begin(), DownLoadRequests().end(), request);
}

}  // namespace

int QueueDownLoadRequest(CDownLoadData request) {
    const auto found = FindRequest(request);
    if (found == DownLoadRequests().end()) DownLoadRequests().push_back(std::move(request));
    else
        for (const auto& waiter : request.waiters) found->AddWaiter(waiter.view, waiter.flag);
    SortRequests();
    return 0;
}

int RemoveDownLoadRequest(CDownLoadData request) {
    const auto found = FindRequest(request);
    if (found == DownLoadRequests().end()) return 0;
    DownLoadRequests().erase(found);
    return 1;
}

// Removing the last waiter leaves the entry listed without waiters; RemoveDownLoadRequest takes
// the entry itself out.
int RemoveDownLoadWaiter(CDownLoadData request, const void* view) {
    const auto found = FindRequest(request);
    if (found == DownLoadRequests().end() || !found->RemoveWaiter(view)) return 0;
    SortRequests();
    return 1;
}
