#pragma once
// The Hong Kong screen's pane 4: the broker queue pane.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView4 : public CKelmPane {
public:
    void SetTreeNode(CTree* node);
    void ChangeNode(CTree* node);
    void SetBrokerList(const char* code, char side, int count, const char* list);
};
