#pragma once
// The Hong Kong screen's pane 1: the quote panel.
#include <cstdint>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

class CSubKelmView1 : public CKelmPane {
public:
    void SetTreeNode(CTree* node);
    void SetShareData(const HK_SHARE_BLOCK& share);
    void SetWarrantData(const HK_WARRANT_BLOCK& warrant);
    void SetExtraText(const char* text);
    void SetExtraText2(const char* text);
    void SetTradingUnit(int unit);
    void SetWarrantText(const char* text);
};
