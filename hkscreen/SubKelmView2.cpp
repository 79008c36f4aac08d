#include "hkscreen/SubKelmView2.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView2::SetTreeNode(CTree*) { }
int CSubKelmView2::SetLevelQuantities(const char (*)[7], char) { return 0; }
int CSubKelmView2::SetLevelCounts(const char (*)[5], char) { return 0; }
