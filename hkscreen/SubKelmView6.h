#pragma once
// The Hong Kong screen's pane 6: the chart pane.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView6 : public CKelmPane {
public:
    void InitNode(CTree* node);
    void ChangeNode(CTree* node);
    void SetLevels(const char (*quantities)[7], char side);
    void Refresh();
};
