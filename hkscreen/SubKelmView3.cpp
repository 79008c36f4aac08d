#include "hkscreen/SubKelmView3.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView3::SetTreeNode(CTree*) { }
void CSubKelmView3::AddTick(const char*, char, float, int32_t) { }
