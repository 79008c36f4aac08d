#pragma once
// The chart history request registry: for each code and data type a page
// pane waits for, the views that wait. Used on the user-interface thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "market/Records.h"

class CDownLoadData {
public:
    struct Waiter {
        const void* view;  // Not owned.
        int32_t flag;
    };

    CDownLoadData() = default;
    CDownLoadData(const std::string& code, int32_t datatype);
    virtual ~CDownLoadData() = default;

    // Appends the view unless it already waits.
    void AddWaiter(const void* view, int32_t flag);
    bool RemoveWaiter(const void* view);

    bool operator==(const CDownLoadData& other) const;
    // By code text only, bytes compared unsigned.
    bool SortsBefore(const CDownLoadData& other) const;

    char code[7] = {};
    int32_t datatype = DATATYPE_DAY;
    std::vector<Waiter> waiters;
};

std::vector<CDownLoadData>& DownLoadRequests();

int QueueDownLoadRequest(CDownLoadData request);
int RemoveDownLoadRequest(CDownLoadData request);
int RemoveDownLoadWaiter(CDownLoadData request, const void* view);
