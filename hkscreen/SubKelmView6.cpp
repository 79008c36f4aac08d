#include "hkscreen/SubKelmView6.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView6::InitNode(CTree*) { }
void CSubKelmView6::ChangeNode(CTree*) { }
void CSubKelmView6::SetLevels(const char (*)[7], char) { }
void CSubKelmView6::Refresh() { }
