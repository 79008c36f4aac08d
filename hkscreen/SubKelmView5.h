#pragma once
// The Hong Kong screen's pane 5: the value pane.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView5 : public CKelmPane {
public:
    void ShowCodes(const char* shownCode, const char* secondCode);
    void Clear();
};
