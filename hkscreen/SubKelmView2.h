#pragma once
// The Hong Kong screen's pane 2: the five-level pane.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView2 : public CKelmPane {
public:
    void SetTreeNode(CTree* node);
    int SetLevelQuantities(const char (*quantities)[7], char side);
    int SetLevelCounts(const char (*counts)[5], char side);
};
