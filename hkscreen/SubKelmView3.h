#pragma once
// The Hong Kong screen's pane 3: the tick pane.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView3 : public CKelmPane {
public:
    void SetTreeNode(CTree* node);
    void AddTick(const char* time, char flag, float price, int32_t volume);
};
