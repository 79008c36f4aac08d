#include "hkscreen/SubKelmView4.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView4::SetTreeNode(CTree*) { }
void CSubKelmView4::ChangeNode(CTree*) { }
void CSubKelmView4::SetBrokerList(const char*, char, int, const char*) { }
