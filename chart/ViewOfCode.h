#pragma once
// The codes one view shows, with the data types it needs of each. The view
// fills it on the user-interface thread; the document reads it while it
// routes updates, so every member takes the list's lock.
#include <string>
#include <vector>

#include "feed/CurrentViewOfCode.h"
#include "platform/Threads.h"

class CViewOfCode {
public:
    void RemoveAll();
    // 1 when added; 0, changing nothing, for a code the store does not know
    // or one the list holds already.
    int AddCode(const VIEW_CODE& entry);
    bool HoldsCode(const std::string& code) const;
    std::vector<VIEW_CODE> Codes() const;

private:
    std::vector<VIEW_CODE> m_codes;
    mutable platform::CriticalSection m_cs;
};
