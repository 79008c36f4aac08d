#pragma once
// The Hong Kong screen's pane 7: the linked-code grid.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView7 : public CKelmPane {
public:
    void SetTreeNode(CTree* node, platform::ui::Window* owner);
    void SetCodeList(const char* text, int count);
};
