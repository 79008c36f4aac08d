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
    // Of a run of equal neighbouring data types only the first is kept.
    int AddCode(const VIEW_CODE& entry);
    // 0 when the list was empty; otherwise 1, whether or not the code was held.
    int RemoveCode(const VIEW_CODE& entry);
    int GetCount() const;
    // The first entry; an empty entry for an empty list (a view whose code
    // was refused still asks for its first entry).
    VIEW_CODE GetFirst() const;
    bool HoldsCode(const std::string& code) const;
    // A copy of every entry in order, taken under the lock.
    std::vector<VIEW_CODE> Codes() const;

private:
    std::vector<VIEW_CODE> m_codes;
    mutable platform::CriticalSection m_cs;
};
