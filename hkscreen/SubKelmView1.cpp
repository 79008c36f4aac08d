#include "hkscreen/SubKelmView1.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView1::SetTreeNode(CTree*) { }
void CSubKelmView1::SetShareData(const HK_SHARE_BLOCK&) { }
void CSubKelmView1::SetWarrantData(const HK_WARRANT_BLOCK&) { }
void CSubKelmView1::SetExtraText(const char*) { }
void CSubKelmView1::SetExtraText2(const char*) { }
void CSubKelmView1::SetTradingUnit(int) { }
void CSubKelmView1::SetWarrantText(const char*) { }
